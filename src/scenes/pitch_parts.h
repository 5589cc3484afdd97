// The pieces the run and the tutorial build alike: camera, sun, scrolling pitch, record line, the runner
// pair with its ball and line-up.
#pragma once

#include "platform/engine.h"
#include "play/colisiones_pelota.h"
#include "play/controlador_personajes.h"
#include "play/pelota_animator_script.h"
#include "play/pelotica.h"
#include "play/personaje.h"
#include "run/runtexture.h"

namespace zintaro::pitch_parts {

engine::MeshRenderer& mesh(engine::GameObject& o, engine::Mesh shape, engine::Color color);
engine::GameObject& box(engine::World& w, const char* name, engine::GameObject* parent, engine::Vec3 position,
                        engine::Vec3 scale, engine::Color color);

// "Main Camera" behind and above the pair looking up the pitch (the pose the home scene's fly-in ends
// on), with the scene's listener.
engine::GameObject& matchCamera(engine::World& w);
void sun(engine::World& w);
// "Campo": a long plane whose texture scrolls toward the runners.
runtexture& pitch(engine::World& w);
// "linea": the controller places it at x = 1.593582, so its stripe is shifted back across the pitch.
engine::GameObject& recordLine(engine::World& w);

struct Runners {
    Personaje& left;   // "personajeIzq"
    Personaje& right;  // "personajeDer"
};
// Kinematic bodies with a solid capsule, each the other's team-mate. Made before the pair's controller
// and the run controller, so their set-up comes first.
Runners runners(engine::World& w);

struct Ball {
    engine::GameObject& object;
    PelotaAnimatorScript& animation;
    pelotica& driver;
    colisionesPelota& deflection;
};
// "Pelota" at the right runner's feet, with a wider trigger volume through which obstacles deflect it.
Ball ball(engine::World& w, const Runners& runners);

// "ControladorPersonajes": the fall sound, the line-up loader that dresses the runners as the stored
// characters when the scene is created (before the runners look for their animators), and the pair.
ControladorPersonajes& runnerPair(engine::World& w, const Runners& runners, const Ball& ball);

}  // namespace zintaro::pitch_parts
