// The run's short cues: a whoosh when a runner left a lane just before an obstacle came down it (a near
// miss), a rising chime at each level-up, a bell every 100 m and a fanfare when the run passes the best
// distance. All worked out on fixed steps from the run's own state, so a replay plays the same cues.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace zintaro {

class ControladorEnem;
class ControladorJuego;
class Personaje;

class RunCues : public engine::ComponentOf<RunCues> {
public:
    static constexpr const char* kTypeName = "RunCues";
    // The pool's copies followed for near misses; the spawner makes 15.
    static constexpr std::size_t kMostFollowed = 32;

    engine::Ref<ControladorJuego> juego;
    engine::Ref<Personaje> personajeD;
    engine::Ref<Personaje> personajeI;
    engine::Ref<ControladorEnem> enemigos;
    engine::Ref<engine::AudioSource> fuente;
    std::string clipCasi = "casi";
    std::string clipNivel = "subida";
    std::string clipCien = "cien";
    std::string clipRecord = "fanfarria";
    // A lane left at most this many fixed steps before an obstacle passes down it is a near miss.
    int pasosCasi = 25;

    // State.
    bool empezado = false;
    int pasos = 0;
    float nivelOido = 0.0f;
    int cienesOidos = 0;
    bool recordOido = false;
    int casiOidos = 0;

    void onFixedStep() override;
    void listFields(engine::Fields& f) const override;

private:
    void begin(const ControladorJuego& game);
    bool nearMiss();
    void play(const std::string& clip);

    // The step at which a runner last stood in each lane, and where each copy was one step ago.
    std::array<int, 3> enCarril_{-1000, -1000, -1000};
    std::array<float, kMostFollowed> zAntes_{};
};

}  // namespace zintaro
