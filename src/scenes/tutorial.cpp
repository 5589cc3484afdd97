// The scene "Tutorial": the run's pitch, runners and ball, the tutorial's spawner and controller, the two
// tap hints, and the end panel with its share buttons.
#include "scenes/tutorial.h"

#include <initializer_list>

#include "characters/personajes_en_juego.h"
#include "characters/roster_models.h"
#include "localisation/i18n.h"
#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/colisiones_pelota.h"
#include "play/controlador_personajes.h"
#include "play/pelota_animator_script.h"
#include "play/pelotica.h"
#include "play/personaje.h"
#include "run/runtexture.h"
#include "scenes/gameplay.h"
#include "tutorial/controlador_enem1.h"
#include "tutorial/controlador_juego1.h"
#include "tutorial/pulso_tap.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

const Color kAmarillo(0.98f, 0.78f, 0.12f, 1.0f);
const Color kBlanco(1.0f);

engine::MeshRenderer& malla(GameObject& o, engine::Mesh mesh, Color color) {
    engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material.color = color;
    return r;
}

GameObject& caja(World& w, const char* name, GameObject* parent, Vec3 position, Vec3 scale, Color color) {
    GameObject& o = w.create(name, parent);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    malla(o, engine::Mesh::Box, color);
    return o;
}

// --- UI helpers: an element is an object with a placement inside its parent's rectangle ---------------

GameObject& elementoUI(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    GameObject& o = w.create(name, &parent);
    engine::UIRect& rect = o.add<engine::UIRect>();
    rect.anchor = anchor;
    rect.size = size;
    o.setLocalPosition(Vec3(offset, 0.0f));
    return o;
}

engine::Label& etiqueta(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 offset, const char* text,
                        float fontSize, Color color = kBlanco) {
    GameObject& o = elementoUI(w, name, parent, anchor, Vec2(700.0f, fontSize * 1.4f), offset);
    engine::Label& l = o.add<engine::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    l.bold = true;
    return l;
}

// A fixed text: its object is named after its translation key, which its label component looks up.
engine::Label& textoFijo(World& w, const char* key, GameObject& parent, const char* english, float fontSize,
                         Vec2 offset = {}, Color color = kBlanco) {
    engine::Label& l = etiqueta(w, key, parent, Vec2(0.5f, 0.5f), offset, english, fontSize, color);
    l.object().add<I18N>();
    return l;
}

engine::Image& imagen(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset, Color color) {
    GameObject& o = elementoUI(w, name, parent, anchor, size, offset);
    engine::Image& i = o.add<engine::Image>();
    i.color = color;
    i.cornerRadius = 14.0f;
    return i;
}

engine::Button& boton(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                      engine::Component& target, const char* operation, const char* key, const char* english,
                      Color color = kAmarillo) {
    engine::Image& face = imagen(w, name, parent, anchor, size, offset, color);
    engine::Button& b = face.object().add<engine::Button>();
    b.bind(target, operation);
    textoFijo(w, key, face.object(), english, 32.0f, {}, Color(0.1f, 0.1f, 0.12f, 1.0f));
    return b;
}

// A tap hint: a pill at the bottom of its half of the screen, pulsing while its animator says so. Its
// home is low enough that 200 units below it (where the script leaves the last hint) nothing shows, and
// high enough that 95 below it (where each slide in starts) half of it does.
engine::Image& pistaTap(World& w, const char* name, GameObject& canvas, float anchorX) {
    engine::Image& hint =
        imagen(w, name, canvas, Vec2(anchorX, 0.0f), Vec2(300.0f, 120.0f), Vec2(0.0f, 90.0f), Color(1, 1, 1, 0.35f));
    hint.cornerRadius = 60.0f;
    hint.object().add<engine::Animator>().setController(controladorTap());
    hint.object().add<PulsoTap>();
    engine::Image& ring = imagen(w, "anilloTap", hint.object(), Vec2(0.5f), Vec2(284.0f, 104.0f), {}, Color(1, 1, 1, 0.45f));
    ring.cornerRadius = 52.0f;
    textoFijo(w, "tapHintText", hint.object(), "Tap here", 38.0f, {}, Color(0.08f, 0.2f, 0.12f, 1.0f));
    return hint;
}

// --- the runners ---------------------------------------------------------------------------------------

// As in the run: a runner's glide covers most of a lane in a quarter of a second.
constexpr float kVelDesplazamiento = 10.0f;
constexpr float kVelGiro = 8.0f;

Personaje& corredor(World& w, const char* name) {
    GameObject& o = w.create(name);
    engine::Rigidbody& body = o.add<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    engine::CapsuleCollider& capsule = o.add<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = Vec3(0.0f, 0.4f, 0.0f);
    Personaje& p = o.add<Personaje>();
    p.velDesplazamiento = kVelDesplazamiento;
    p.velGiro = kVelGiro;
    return p;
}

void construirTutorial(World& w) {
    // The run's camera pose, so the tutorial looks like the game it teaches. Its listener is the one the
    // controller switches off.
    GameObject& camera = w.create("Main Camera");
    camera.setTag("MainCamera");
    camera.setLocalPosition(Vec3(0.0f, 5.17f, -5.92f));
    camera.setLocalRotation(engine::eulerDegrees(19.49f, 0.0f, 0.0f));
    camera.add<engine::Camera>().fieldOfView = 60.0f;
    engine::AudioListener& listener = camera.add<engine::AudioListener>();

    GameObject& sun = w.create("Directional Light");
    sun.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    sun.add<engine::Light>();

    // The pitch; the tutorial never sets its scale factor, so this designer value is what it scrolls by.
    GameObject& pitch = w.create("Campo");
    pitch.setLocalPosition(Vec3(0.0f, 0.0f, 40.0f));
    pitch.setLocalScale(Vec3(14.0f, 1.0f, 110.0f));
    engine::MeshRenderer& grass = malla(pitch, engine::Mesh::Plane, kBlanco);
    grass.material.texture = "pitch";
    grass.material.textureScale = Vec2(1.0f, 10.0f);
    runtexture& scroll = pitch.add<runtexture>();
    scroll.Escala_velocidad = 0.17f;

    // The record line, placed by the controller at x = 1.593582; the stripe is shifted back across the pitch.
    GameObject& line = w.create("linea");
    caja(w, "lineaRecord", &line, Vec3(-1.593582f, 0.0f, 0.0f), Vec3(6.0f, 0.02f, 0.15f), Color(1.0f, 0.95f, 0.2f, 1.0f));

    // Stands along the touchlines; the tutorial raises no scenery, so they simply stand there.
    const Color stand(0.5f, 0.5f, 0.56f, 1.0f);
    caja(w, "gradaIzquierda", nullptr, Vec3(-15.0f, 1.5f, 30.0f), Vec3(6.0f, 3.0f, 90.0f), stand);
    caja(w, "gradaDerecha", nullptr, Vec3(15.0f, 1.5f, 30.0f), Vec3(6.0f, 3.0f, 90.0f), stand);

    // Runners first: their set-up comes before the pair's and the controller's.
    Personaje& left = corredor(w, "personajeIzq");
    Personaje& right = corredor(w, "personajeDer");
    left.companero = right;
    right.companero = left;

    // The ball at the right runner's feet; the script never passes it, but a defender can knock it across.
    GameObject& ball = w.create("Pelota");
    ball.setLocalPosition(Vec3(1.5f, 0.2f, 0.6f));
    ball.setLocalScale(Vec3(0.4f));
    engine::Rigidbody& ballBody = ball.add<engine::Rigidbody>();
    ballBody.isKinematic = true;
    ballBody.useGravity = false;
    ball.add<engine::SphereCollider>().isTrigger = true;
    malla(ball, engine::Mesh::Sphere, kBlanco);
    PelotaAnimatorScript& ballAnimation = ball.add<PelotaAnimatorScript>();
    pelotica& ballDriver = ball.add<pelotica>();
    GameObject& ballModel = w.create("animacionPelota", &ball);
    ballModel.add<engine::Animator>().setController(controladores::pelota());
    GameObject& detector = w.create("detectorPelota", &ball);
    detector.setLocalScale(Vec3(2.5f));
    detector.add<engine::BoxCollider>().isTrigger = true;
    colisionesPelota& deflection = detector.add<colisionesPelota>();
    deflection.pelota = ball;
    ballDriver.jugadorDerecha = right;
    ballDriver.jugadorIzquierda = left;

    // The line-up dresses the runners as the stored characters before they look for their animators.
    GameObject& pairObject = w.create("ControladorPersonajes");
    engine::AudioSource& fall = pairObject.add<engine::AudioSource>();
    fall.clip = "caida";
    PersonajesEnJuego& lineUp = pairObject.add<PersonajesEnJuego>();
    lineUp._Jugador_Izq = left.object();
    lineUp._Jugador_Der = right.object();
    lineUp._Animator_Controler = controladores::corredor();
    lineUp._Personajes = characterModels();
    ControladorPersonajes& pair = pairObject.add<ControladorPersonajes>();
    pair.persIzq = left;
    pair.persDer = right;
    pair.pelota = ballAnimation;
    pair.caida = fall;

    // No input reader: the script makes every move, and a tap of the player's would put the pair out of
    // step with it.

    // The spawner before the controller, so that the controller's first speed change comes after the
    // spawner's own start values and wins.
    GameObject& spawnerObject = w.create("ControladorEnemigos");
    ControladorEnem1& spawner = spawnerObject.add<ControladorEnem1>();
    spawner.ACTIVADO = true;
    spawner.tiposEnemigos = {&plantillaEnem1(), &plantillaConoPrefab()};
    spawner.tiempoOleada = 1.0f;

    // Named as the run's controller object: the obstacles and the pair look that name up, find no run
    // controller on it, and so never slide in or wait for a first tap.
    GameObject& controllerObject = w.create("ControladorJuegoo");
    ballDriver.controlJuego = controllerObject;

    // --- the interface --------------------------------------------------------------------------------
    GameObject& canvas = w.create("Canvas");
    canvas.add<engine::Canvas>().referenceSize = Vec2(1280.0f, 720.0f);

    engine::Image& banner = imagen(w, "cabecera", canvas, Vec2(0.5f, 1.0f), Vec2(460.0f, 110.0f), Vec2(0.0f, -65.0f),
                                   Color(0.0f, 0.0f, 0.0f, 0.35f));
    banner.cornerRadius = 20.0f;
    textoFijo(w, "tutorialText", banner.object(), "Tutorial", 32.0f, Vec2(0.0f, 26.0f), kAmarillo);
    engine::Label& score = etiqueta(w, "marcador", banner.object(), Vec2(0.5f, 0.5f), Vec2(0.0f, -16.0f), "", 44.0f);

    engine::Image& tapLeft = pistaTap(w, "tapIzquierdo", canvas, 0.25f);
    engine::Image& tapRight = pistaTap(w, "tapDerecho", canvas, 0.75f);

    ControladorJuego1& game = controllerObject.add<ControladorJuego1>();

    const Vec2 corner(180.0f, 80.0f);
    boton(w, "salir", canvas, Vec2(0.0f, 1.0f), corner, Vec2(110.0f, -60.0f), game, "salir", "exitText", "Exit",
          Color(0.92f, 0.92f, 0.95f, 1.0f));
    boton(w, "saltar", canvas, Vec2(1.0f, 1.0f), corner, Vec2(-110.0f, -60.0f), game, "Retry", "skipText", "Skip",
          Color(0.92f, 0.92f, 0.95f, 1.0f));

    // The end panel, between the header and the hints: the card carries the final score in its middle,
    // the other lines and the buttons sit on the card.
    engine::Image& card = imagen(w, "puntuacionFinal", canvas, Vec2(0.5f, 0.52f), Vec2(760.0f, 430.0f), {},
                                 Color(0.06f, 0.22f, 0.12f, 0.94f));
    card.cornerRadius = 28.0f;
    engine::Label& finalScore = card.object().add<engine::Label>();
    finalScore.fontSize = 54.0f;
    finalScore.bold = true;
    textoFijo(w, "tackledText", card.object(), "Tackled!", 60.0f, Vec2(0.0f, 150.0f), kAmarillo);
    engine::Label& previous =
        etiqueta(w, "puntuacionAnterior", card.object(), Vec2(0.5f), Vec2(0.0f, -58.0f), "", 34.0f);
    engine::Label& best = etiqueta(w, "recordActual", card.object(), Vec2(0.5f), Vec2(0.0f, -102.0f), "", 34.0f);
    engine::Label& newRecord =
        textoFijo(w, "newRecordText", card.object(), "New record!", 40.0f, Vec2(0.0f, -102.0f), kAmarillo);

    const Vec2 panel(0.5f, 0.52f);
    const Vec2 filaBotones(0.0f, -165.0f);
    engine::Button& retry = boton(w, "botonRetry", canvas, panel, Vec2(260.0f, 80.0f), filaBotones, game,
                                  "Retry", "playGameText", "Play");
    const Vec2 share(220.0f, 80.0f);
    const Color shareColour(0.55f, 0.8f, 0.98f, 1.0f);
    engine::Button& microblog = boton(w, "tweet", canvas, panel, share, filaBotones + Vec2(-250.0f, 0.0f), game,
                                      "ShareToMicroblog", "tweetText", "Tweet", shareColour);
    engine::Button& feed = boton(w, "Face", canvas, panel, share, filaBotones + Vec2(250.0f, 0.0f), game,
                                 "CompartirEnRedSocial", "shareText", "Share", shareColour);

    // Everything of the run's end starts hidden; the controller shows it when a runner goes down.
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{&card, &previous, &best, &newRecord, &retry, &microblog, &feed})
        c->object().setActive(false);

    // --- the controller's scene values ----------------------------------------------------------------
    game.controlEnem = spawner;
    game.jugador = pair;
    game.personajeD = right;
    game.personajeI = left;
    game.controEnem = spawner;
    game.marcador = score;
    game.botonRetry = retry;
    game.terreno = scroll;
    game.puntuacionFinal = finalScore;
    game.puntuacionAnterior = previous;
    game.nuevoRecord = newRecord;
    game.tweet = microblog;
    game.Face = feed;
    game.recordActual = best;
    game.linea = line;
    game.tapIzquierdo = tapLeft;
    game.tapDerecho = tapRight;
    game.receptorAudio = listener;
}

}  // namespace

void registerTutorialScene(World& world) { world.registerScene("Tutorial", construirTutorial); }

}  // namespace zintaro
