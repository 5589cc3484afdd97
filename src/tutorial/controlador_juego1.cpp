// The tutorial's set-up, its script by fixed steps, its end panel and its share links.
#include "tutorial/controlador_juego1.h"

#include "common/stored_keys.h"
#include "localisation/number_lines.h"
#include "platform/core/number_text.h"
#include "platform/kits/kit_config.h"
#include "play/controlador_personajes.h"
#include "play/personaje.h"
#include "run/record_line.h"
#include "run/runtexture.h"
#include "tutorial/controlador_enem1.h"

namespace zintaro {

namespace {
constexpr float kEscalaTiempoTutorial = 1.5f;
// The only moving level: subirNivel turns it into game speed 8 and runner speed 1.5.
constexpr int kNivelEnMarcha = 3;
// Far enough below its home that no hint shows before the script brings it in.
constexpr int kFueraDeVista = 500;
// A hint slides 5 units a step; sliding in it starts this far below home and reaches it in 20 steps.
constexpr int kPasoDeslizamiento = 5;
constexpr int kRecorridoEntrada = 100;
constexpr const char* kPulso = "playable";

void ponerTexto(const engine::Ref<engine::Label>& ref, const std::string& text) {
    if (engine::Label* l = ref.get()) l->text = text;
}

// As the labels print a number: 8 for 8, 0.5 for 0.5.
std::string enDecimal(float value) { return engine::shortestDecimal(value); }

// Places the hint from its home rather than from where it stands, so repeated steps add no drift:
// 500 puts it 500 units lower, 0 exactly at home, and a negative value above it.
void colocarBajoCasa(engine::Image& tap, const engine::Vec3& home, int below) {
    tap.object().setLocalPosition(home - engine::Vec3(0.0f, static_cast<float>(below), 0.0f));
}

// Does nothing when the hint is gone or its object has no animator.
void pulso(const engine::Ref<engine::Image>& tap, bool on) {
    if (engine::Image* image = tap.get())
        if (engine::Animator* a = image->object().get<engine::Animator>()) a->setBool(kPulso, on);
}

void cambiarDer(const engine::Ref<Personaje>& runner) {
    if (Personaje* p = runner.get()) p->cambiarCarrilDer();
}

void cambiarIzq(const engine::Ref<Personaje>& runner) {
    if (Personaje* p = runner.get()) p->cambiarCarrilIzq();
}
}  // namespace

// Adds to the score and rewrites its label. The script never calls it; points arrive through the
// operation of the same name.
void ControladorJuego1::addMarcador(int pnt) {
    puntos += pnt;
    ponerTexto(marcador, withNumber(numberLine("tutorialScoreText", "Metros: {0}"), puntos));
}

void ControladorJuego1::mostrarNivelYVelocidad() {
    ponerTexto(Textonivel, std::to_string(nivel));
    ponerTexto(Textovelocidad, enDecimal(velJuego));
}

void ControladorJuego1::onCreate() {
    engine::random::seedFromClock();
    engine::time::setTimeScale(1.0f);
    // Adding 0 writes the label without changing the score.
    addMarcador(0);
    mostrarNivelYVelocidad();
    // Nothing ever stores "sonido", so the tutorial plays silent.
    if (engine::settings::getInt(keys::kSonido) == 0)
        if (engine::AudioListener* listener = receptorAudio.get()) listener->enabled = false;
}

void ControladorJuego1::onStart() {
    velJuego = 0.0f;
    timerNivel = 0.0f;
    mostrarNivelYVelocidad();
    // Replaces the zero speed set above with the moving one, and refreshes the two labels again.
    mover();
    record = engine::settings::getInt(keys::kRecord);
    // The record line stands a fixed margin beyond the stored record, so it is placed only after
    // the record is read.
    distanciaLinea = static_cast<float>(record) + kMargenLinea;
    if (engine::GameObject* l = linea.get()) l->setPosition(engine::Vec3(kLineaX, kLineaY, distanciaLinea));
    engine::time::setTimeScale(kEscalaTiempoTutorial);
    if (engine::Image* tap = tapIzquierdo.get()) {
        // The home must be read before the hint is moved away, because every later slide is
        // measured from it.
        _Posicion_tap_I = tap->object().localPosition();
        colocarBajoCasa(*tap, _Posicion_tap_I, kFueraDeVista);
    }
    if (engine::Image* tap = tapDerecho.get()) {
        _posicion_tap_D = tap->object().localPosition();
        colocarBajoCasa(*tap, _posicion_tap_D, kFueraDeVista);
    }
}

void ControladorJuego1::subirNivel(int level) {
    // Any level other than 0 becomes 3, so the 1 passed by mover() selects the moving level and
    // not a slower one.
    nivel = level == 0 ? 0 : kNivelEnMarcha;
    // Integer arithmetic, as the level is: (3 * 10) / 8 + 5 = 8.
    velJuego = level == 0 ? 0.0f : static_cast<float>((nivel * 10) / 8 + 5);
    // The spawner derives its interval from this speed: 1.5 - 0.1 * 8 = 0.7 while moving, 1.5
    // while halted. It also passes the speed on to the obstacles.
    if (ControladorEnem1* spawner = controlEnem.get()) spawner->actualizarDatos(velJuego);
    if (runtexture* pitch = terreno.get()) pitch->actualizarVelocidad(velJuego);
    if (ControladorPersonajes* pair = jugador.get()) pair->setVelocidad(static_cast<float>(nivel) * 0.5f);
    mostrarNivelYVelocidad();
}

void ControladorJuego1::onFrame() {
    if (engine::input::keyDown(engine::input::Key::Escape)) engine::scene::load("inicio");
    const Personaje* right = personajeD.get();
    const Personaje* left = personajeI.get();
    // A missing runner does not count as fallen. The test holds on every frame after a fall, and
    // finPartida itself sees to acting once.
    if ((right && !right->vivo) || (left && !left->vivo)) finPartida();
}

// --- the script ---------------------------------------------------------------------------------------

void ControladorJuego1::entraTap(engine::Image& tap, const engine::Vec3& home) {
    I += kPasoDeslizamiento;
    colocarBajoCasa(tap, home, kRecorridoEntrada - I);
}

void ControladorJuego1::saleTap(engine::Image& tap, const engine::Vec3& home) {
    // F grows without a limit, so the hint keeps sinking for as long as the phase calls this.
    F += kPasoDeslizamiento;
    colocarBajoCasa(tap, home, F);
}

// The tests must stay in ascending order, or a hand-over would wait for the next step. As each
// hand-over step counts for two phases, a full pass takes 216 + 199 + 74 + 209 + 39 + 149 = 886
// steps.
void ControladorJuego1::onFixedStep() {
    // A phase that ends hands over within the same step: that step is the next phase's first.
    if (fase1) fase1Paso();
    if (fase2) fase2Paso();
    if (fase3) fase3Paso();
    if (fase4) fase4Paso();
    if (fase5) fase5Paso();
    if (fase6) fase6Paso();
}

// The first right hint: the scripted move closes the pair to the right.
void ControladorJuego1::fase1Paso() {
    ++fotogramas;
    if (fotogramas >= 123 && fotogramas <= 142)
        if (engine::Image* tap = tapDerecho.get()) entraTap(*tap, _posicion_tap_D);
    if (fotogramas == 143) {
        // The scene stands still from here to step 216 while the hint pulses, 73 steps in all.
        parar();
        pulso(tapDerecho, true);
    }
    if (fotogramas == 216) {
        pulso(tapDerecho, false);
        mover();
        cambiarDer(personajeI);
        // Both hints share I. Left at 100, it would start the left hint's slide 5 units above its
        // home.
        I = 0;
        fase1 = false;
        fase2 = true;
    }
}

// The left hint.
void ControladorJuego1::fase2Paso() {
    ++fotogramas2;
    // The right hint leaves during the whole phase, on F, while the left one enters on I; two
    // counters let the slides overlap.
    if (engine::Image* tap = tapDerecho.get()) saleTap(*tap, _posicion_tap_D);
    if (fotogramas2 >= 50 && fotogramas2 <= 69)
        if (engine::Image* tap = tapIzquierdo.get()) entraTap(*tap, _Posicion_tap_I);
    if (fotogramas2 == 70) {
        parar();
        pulso(tapIzquierdo, true);
    }
    // The halt lasts 130 steps, from 70 to 200. No lane changes here: the moves this hint stands
    // for are made in the next phase.
    if (fotogramas2 == 200) {
        pulso(tapIzquierdo, false);
        mover();
        I = 0;
        // F has reached 1000 by now. Without the reset the left hint would jump to 1005 below its
        // home on the next phase's first step, which runs within this same fixed step.
        F = 0;
        fase2 = false;
        fase3 = true;
    }
}

// The two left taps that the left hint stands for, played one after the other.
void ControladorJuego1::fase3Paso() {
    ++fotogramas3;
    if (engine::Image* tap = tapIzquierdo.get()) saleTap(*tap, _Posicion_tap_I);
    // The scene is already moving again, so the two lane changes, 45 steps apart, are seen in
    // motion.
    if (fotogramas3 == 30) cambiarIzq(personajeI);
    if (fotogramas3 == 75) {
        cambiarIzq(personajeD);
        // Cleared for the right hint's exit in phase 5; phase 4 does not touch F.
        F = 0;
        fase3 = false;
        fase4 = true;
    }
}

// The second right hint: the scripted move spreads the pair again.
void ControladorJuego1::fase4Paso() {
    ++fotogramas4;
    if (fotogramas4 >= 120 && fotogramas4 <= 139)
        if (engine::Image* tap = tapDerecho.get()) entraTap(*tap, _posicion_tap_D);
    if (fotogramas4 == 140) {
        parar();
        if (engine::Image* tap = tapDerecho.get()) colocarBajoCasa(*tap, _posicion_tap_D, 0);
        pulso(tapDerecho, true);
    }
    if (fotogramas4 == 210) {
        pulso(tapDerecho, false);
        mover();
        cambiarDer(personajeD);
        I = 0;
        fase4 = false;
        fase5 = true;
    }
}

void ControladorJuego1::fase5Paso() {
    ++fotogramas5;
    if (engine::Image* tap = tapDerecho.get()) saleTap(*tap, _posicion_tap_D);
    if (fotogramas5 == 40) {
        // The scene has been moving since the end of phase 4, so this sets the same pace again.
        mover();
        fase5 = false;
        fase6 = true;
    }
}

void ControladorJuego1::fase6Paso() {
    // The last phase shows no hint: the scene runs on for 150 steps before the reload starts the
    // script over.
    ++fotogramas6;
    if (fotogramas6 == 150) {
        parar();
        engine::scene::load("Tutorial");
    }
}

// --- the end panel ------------------------------------------------------------------------------------

void ControladorJuego1::finPartida() {
    // onFrame calls this on every frame after a fall. Without the guard the second call would read
    // back the score just stored as the previous one.
    if (!unaVez) return;
    if (ControladorEnem1* spawner = controEnem.get()) spawner->ACTIVADO = false;
    nivel = -1;
    mostrar(botonRetry, true);
    mostrar(puntuacionFinal, true);
    ponerTexto(puntuacionFinal, "Puntuación Final: " + std::to_string(puntos));
    mostrar(puntuacionAnterior, true);
    mostrar(recordActual, true);
    mostrar(tweet, true);
    mostrar(Face, true);
    // The previous score must be read before the next line overwrites it with this one.
    ponerTexto(puntuacionAnterior, "Puntuación anterior: " + std::to_string(engine::settings::getInt(keys::kAnterior)));
    engine::settings::setInt(keys::kAnterior, puntos);
    record = engine::settings::getInt(keys::kRecord);
    // Equalling the record is not a new one. With 120 stored and 150 scored, 150 is saved and the
    // new-record label replaces the current-record label, while the record field and the hidden
    // label's text keep 120.
    if (record < puntos) {
        engine::settings::setInt(keys::kRecord, puntos);
        mostrar(nuevoRecord, true);
        mostrar(recordActual, false);
    }
    ponerTexto(recordActual, "Record Actual: " + std::to_string(record));
    unaVez = false;
}

void ControladorJuego1::salir() { engine::scene::load("inicio"); }

// Leaves the tutorial for the real run; it does not replay the script.
void ControladorJuego1::Retry() { engine::scene::load("gameplay"); }

// --- sharing ------------------------------------------------------------------------------------------

// Every value is form-escaped, so a text can never add parameters or end the address early, and the
// address goes only through the device's opener, which takes nothing but http and https.
void ControladorJuego1::ShareToMicroblog(const std::string& /*textToDisplay*/) {
    namespace config = engine::kits::config;
    // The text is built from the score alone; the parameter is ignored.
    const std::string post =
        "¡¡Acabo de conseguir una puntuación de " + std::to_string(puntos) + " metros en Zintaro. !!";
    engine::device::openURL(config::text(config::kShareMicroblogIntent) + "?text=" + engine::device::escapeURL(post) +
                            "&lang=" + engine::device::escapeURL("es"));
}

void ControladorJuego1::ShareToSocialFeed(const std::string& linkParameter, const std::string& nameParameter,
                                          const std::string& captionParameter, const std::string& descriptionParameter,
                                          const std::string& pictureParameter, const std::string& redirectParameter) {
    namespace config = engine::kits::config;
    using engine::device::escapeURL;
    // The address and the application id come from the kit configuration; the six parameters fill
    // the rest of the query in the order they are declared.
    engine::device::openURL(
        config::text(config::kShareFeedDialog) + "?app_id=" + escapeURL(config::text(config::kShareSocialAppId)) +
        "&link=" + escapeURL(linkParameter) + "&name=" + escapeURL(nameParameter) +
        "&caption=" + escapeURL(captionParameter) + "&description=" + escapeURL(descriptionParameter) +
        "&picture=" + escapeURL(pictureParameter) + "&redirect_uri=" + escapeURL(redirectParameter));
}

void ControladorJuego1::CompartirEnRedSocial() {
    namespace config = engine::kits::config;
    // The arguments go by position: link, name, caption, description, picture, redirect. All six
    // are strings, so a swapped pair would still compile.
    ShareToSocialFeed(config::text(config::kShareSite), "¡Mi puntuación en Zintaro.!", "Metros recorridos.",
                      "¡¡He conseguido " + std::to_string(puntos) + " metros!!", config::text(config::kSharePicture),
                      config::text(config::kShareSocialHome));
}

// --- fields and operations ----------------------------------------------------------------------------

void ControladorJuego1::listFields(engine::Fields& f) const {
    f.add("controlEnem", controlEnem);
    f.add("jugador", jugador);
    f.add("personajeD", personajeD);
    f.add("personajeI", personajeI);
    // A separate reference from controlEnem: subirNivel sets the pace through that one, while
    // finPartida switches off the spawner through this one.
    f.add("controEnem", controEnem);
    f.add("tiempoSubirNivel", tiempoSubirNivel);
    f.add("nivel", nivel);
    f.add("velJuego", velJuego);
    f.add("timerNivel", timerNivel);
    f.add("marcador", marcador);
    f.add("Textonivel", Textonivel);
    f.add("Textovelocidad", Textovelocidad);
    f.add("botonRetry", botonRetry);
    f.add("terreno", terreno);
    f.add("puntuacionFinal", puntuacionFinal);
    f.add("puntuacionAnterior", puntuacionAnterior);
    f.add("nuevoRecord", nuevoRecord);
    f.add("tweet", tweet);
    f.add("Face", Face);
    f.add("recordActual", recordActual);
    f.add("nuevoRecordEnPartida", nuevoRecordEnPartida);
    f.add("puntos", puntos);
    f.add("record", record);
    f.add("unaVez", unaVez);
    f.add("linea", linea);
    f.add("distanciaLinea", distanciaLinea);
    f.add("tapIzquierdo", tapIzquierdo);
    f.add("tapDerecho", tapDerecho);
    f.add("fotogramas", fotogramas);
    f.add("fotogramas2", fotogramas2);
    f.add("fotogramas3", fotogramas3);
    f.add("fotogramas4", fotogramas4);
    f.add("fotogramas5", fotogramas5);
    f.add("fotogramas6", fotogramas6);
    f.add("fase1", fase1);
    f.add("fase2", fase2);
    f.add("fase3", fase3);
    f.add("fase4", fase4);
    f.add("fase5", fase5);
    f.add("fase6", fase6);
    f.add("OtraVez", OtraVez);
    f.add("receptorAudio", receptorAudio);
    f.add("_Posicion_tap_I", _Posicion_tap_I);
    f.add("_posicion_tap_D", _posicion_tap_D);
    f.add("I", I);
    f.add("F", F);
}

void ControladorJuego1::listOperations(engine::Operations& ops) {
    ops.addWithInt("addMarcador", [this](int pnt) { addMarcador(pnt); });
    ops.add("salir", [this] { salir(); });
    ops.add("Retry", [this] { Retry(); });
    // An operation carries no text, and the empty string passed here is not used.
    ops.add("ShareToMicroblog", [this] { ShareToMicroblog(""); });
    ops.add("CompartirEnRedSocial", [this] { CompartirEnRedSocial(); });
}

}  // namespace zintaro
