// The run controller's set-up and per-step loop: distance, pace levels, record line and rising scenery.
#include "run/controlador_juego.h"

#include <algorithm>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "localisation/number_lines.h"
#include "platform/render/side_world.h"
#include "play/controlador_enem.h"
#include "play/controlador_personajes.h"
#include "play/personaje.h"
#include "run/datos_entre_partidas.h"
#include "run/level_table.h"
#include "run/record_line.h"
#include "run/runtexture.h"
#include "run/sonido_fondo.h"
#include "services/online/online_run_seed.h"

namespace zintaro {

namespace {
// The first timed rise comes after 8 seconds of game time and later ones after 20 more each, so
// roughly at 8, 28 and 48 seconds.
constexpr float kPrimerSubirNivel = 8.0f;
constexpr float kIntervaloSubirNivel = 20.0f;
constexpr float kEscalaTerrenoEnMarcha = 0.17f;
// Height gained per metre run. From -3.3 the stadium takes about 286 metres to pass its final
// height of 11.
constexpr float kSubidaEstadio = 0.05f;
// The goal starts at -28.2 and gains 0.1 a metre, so it passes this height at metre 193 and rests
// near -8.9.
constexpr float kAlturaFinalPorteria = -8.97f;
constexpr float kSubidaPorteria = 0.1f;

bool esCero(const engine::Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
}  // namespace

// Needs `datos` to hold an object with this component, which onCreate arranges: the pointer is
// dereferenced without a check.
datosEntrePartidas& ControladorJuego::carried() const { return *datos->get<datosEntrePartidas>(); }

// Both runners must be wired up, since neither reference is tested before use.
bool ControladorJuego::ambosVivos() const { return personajeD->vivo && personajeI->vivo; }

// Adding 0 is the way to rewrite the label without changing the score. The distance counts even
// when there is no label, but the shadow is only written along with the main one.
void ControladorJuego::addMarcador(int pnt) {
    puntos += pnt;
    engine::Label* label = marcador.get();
    if (!label) return;
    label->text = withNumber(lineaMarcador_, puntos);
    if (engine::Label* shadow = Sombramarcador.get()) shadow->text = label->text;
}

void ControladorJuego::onCreate() {
    lineaMarcador_ = numberLine("runScoreText", "{0} mts");
    // The carried object outlives scene loads, so a later run finds the earlier copy here with its
    // state intact. Only the first run builds one from the template.
    engine::GameObject* found = engine::scene::find(names::kNoSeDestruyeCopia);
    if (!found && noDestruible)
        found = &engine::scene::instantiate(*noDestruible, engine::Vec3(0.0f), engine::identityRotation());
    datos = found;
    // The clock's seed stands when there is no online seed or the run is played for show.
    engine::random::seedFromClock();
    // With an online service the run plays the seed of the run token it will be sent with, so that the
    // service can replay it.
    if (const auto seed = online::nextRunSeed(); seed && !engine::application::playedForShow())
        engine::random::setSeed(*seed);
    // The clock stands still until onFrame first finds `pause` cleared.
    engine::time::setTimeScale(0.0f);
    addMarcador(0);
}

void ControladorJuego::moverEscenario() {
    if (engine::GameObject* o = estadio.get()) o->setPosition(posicion_estadio);
    if (engine::GameObject* o = porteria.get()) o->setPosition(posicion_porteria);
}

void ControladorJuego::onStart() {
    record = engine::settings::getInt(keys::kRecord);
    movimientoReducido_ = engine::settings::getInt(keys::kReducedMotion) == 1;
    // A continued run starts here too, so it waits the short first interval again whatever its
    // level.
    tiempoSubirNivel = kPrimerSubirNivel;
    datosEntrePartidas& d = carried();
    if (engine::settings::getInt(keys::kContinuar) == 1) {
        puntos = d.puntos;
        addMarcador(0);
        // The carried level is `nivelAnterior`, which stays 0 until a rise has reached level 3. A
        // run stopped before that resumes at 2, while one stopped at 4.5 resumes at 4.5.
        nivel = std::max(d.nivel, 2.0f);
        actualizaDatos();
        posicion_porteria = esCero(d.posicion_porteria) ? kPosicionPorteriaInicial : d.posicion_porteria;
        posicion_estadio = esCero(d.posicion_estadio) ? kPosicionEstadioInicial : d.posicion_estadio;
        moverEscenario();
        distanciaLinea = d.posicionLinea;
        // Used up at once, so that the next load of the scene begins a fresh run.
        engine::settings::setInt(keys::kContinuar, 0);
    } else {
        posicion_estadio = kPosicionEstadioInicial;
        posicion_porteria = kPosicionPorteriaInicial;
        velJuego = 0.0f;
        timerNivel = 0.0f;
        moverEscenario();
        distanciaLinea = static_cast<float>(record) + kMargenLinea;
    }
    // Hands the starting level's speed to the spawner, the ground and the runners in both cases.
    actualizaDatos();
    if (engine::GameObject* l = linea.get()) l->setPosition(engine::Vec3(kLineaX, kLineaY, distanciaLinea));

    if (engine::GameObject* music = engine::scene::find(names::kMusicaDeFondoCopia))
        if (sonidoFondo* switchOfSound = music->get<sonidoFondo>()) switchOfSound->unaVez = true;

    // A direct start cancels a pending return to the game-over screen, so this has to come before
    // the test below.
    if (engine::settings::getInt(keys::kDirectPlay) > 0) d.vuelveGameOver = false;
    engine::settings::setInt(keys::kDirectPlay, 0);
    if (d.vuelveGameOver) reentrarGameOver();
}

// Brings the game-over screen back by staging a fall: with a runner marked down, the next onFrame
// calls finPartida, and `retryUnaVez` makes mostrarFinal go to that screen instead of the continue
// offer.
void ControladorJuego::reentrarGameOver() {
    datosEntrePartidas& d = carried();
    d.retryUnaVez = true;
    personajeD->vivo = false;
    if (engine::Animator* a = personajeD->animator.get()) a->play("Caida");
    mostrar(tapDerecha, false);
    mostrar(tapIzquierda, false);
    engine::time::setTimeScale(1.0f);
    // This scene's own score is 0, so the distance comes from the stored last run. finPartida then
    // stores the same value again.
    puntos = engine::settings::getInt(keys::kAnterior);
    mostrar(fondo_gameover, true);
    d.vuelveGameOver = false;
}

void ControladorJuego::onFrame() {
    // Happens once per scene, in the first frame without a pause: the clock starts, the ground
    // moves and the tap hints go.
    if (!pause && pauseUnaVez) {
        engine::time::setTimeScale(1.0f);
        pauseUnaVez = false;
        if (runtexture* t = terreno.get()) {
            t->Escala_velocidad = kEscalaTerrenoEnMarcha;
            t->actualizarVelocidad(velJuego);
        }
        mostrar(tapDerecha, false);
        mostrar(tapIzquierda, false);
    }

    // While the fall is played again in its place the back key is the replay's: it ends the replay only.
    if (engine::input::keyDown(engine::input::Key::Escape) && !engine::SideWorld::shown()) {
        engine::settings::setInt(keys::kHomeState, 0);
        engine::scene::load("inicio");
    }

    // Lower bounds, so several metres between two frames still trigger each step once.
    if (puntos >= 60) {
        // One latch for the 60 metre step. If the frame sees 60 to 65 metres, subirNivel sets 4.5;
        // if it sees more, the call is an ordinary rise of one level.
        if (subreMedioNivel) {
            subirNivel();
            subreMedioNivel = false;
        }
        if (puntos >= 70 && subeCuartoNivel) {
            // Set through actualizaDatos and not subirNivel, so `nivelAnterior` and the speed
            // lines keep their values from the last rise.
            nivel = 4.75f;
            actualizaDatos();
            subeCuartoNivel = false;
        }
    }

    // Called in each frame while a runner is down; finPartida's own `unaVez` lets it act once. It
    // follows the distance steps so that their 4.75 cannot replace the -1 with which it stops the
    // pace.
    if (!personajeD->vivo || !personajeI->vivo) finPartida();
    pasoCaida();

    timerNivel += engine::time::deltaTime();
    if (timerNivel >= tiempoSubirNivel && ambosVivos()) {
        subirNivel();
        // Starting from zero drops any overshoot, so an interval can be slightly longer than its
        // constant but not shorter.
        timerNivel = 0.0f;
        tiempoSubirNivel = kIntervaloSubirNivel;
    }
}

// Passes the present level on without changing it. Parts that are not there are skipped.
void ControladorJuego::actualizaDatos() {
    velJuego = niveles::velocidadJuego(nivel);
    if (ControladorEnem* spawner = controlEnem.get()) spawner->actualizarDatos(velJuego, nivel);
    if (runtexture* t = terreno.get()) t->actualizarVelocidad(velJuego);
    if (ControladorPersonajes* pair = jugador.get()) pair->setVelocidad(niveles::ritmoCorredores(nivel));
}

// Raises the level while both runners are up, then passes the pace on. finPartida also calls it
// with the level at -1 and a runner down: no rise happens then, and the same code brings
// everything to a stop.
void ControladorJuego::subirNivel() {
    const bool vivos = ambosVivos();
    // Only a base for the addition below: at 5 metres the level becomes 2 here and leaves as 3.
    if (vivos && puntos >= 0 && puntos <= 10) nivel = 2.0f;
    if (vivos && puntos >= 60 && puntos <= 65) {
        nivel = 4.5f;
    } else if (nivel < 5.0f && vivos) {
        nivel += 1.0f;
    }
    // Caps the level at 5: a rise from 4.5 gives 5.5 and ends as 5.
    if (nivel > 5.0f) {
        nivel = 5.0f;
        nivelAnterior = 5.0f;
    } else if (nivel >= 3.0f) {
        // Remembers the last level of at least 3, because finPartida overwrites `nivel` with -1
        // before continuar can carry it.
        nivelAnterior = nivel;
    }
    // The -1 of an ended run gives speed 0 without asking the table.
    velJuego = nivel > 0.0f ? niveles::velocidadJuego(nivel) : 0.0f;
    if (ControladorEnem* spawner = controlEnem.get()) spawner->actualizarDatos(velJuego, nivel);
    if (runtexture* t = terreno.get()) t->actualizarVelocidad(velJuego);
    if (ControladorPersonajes* pair = jugador.get()) pair->setVelocidad(niveles::ritmoCorredores(nivel));

    if (engine::ParticleSystem* lines = particulasVelocidad.get()) {
        // Exact comparison works because these levels are set or added up from values a float
        // holds exactly. Level 3 matches no case and leaves the lines as they are.
        if (nivel == 4.0f) {
            lines->emissionRate = 100.0f;
        } else if (nivel == 4.5f) {
            lines->emissionRate = 150.0f;
        } else if (nivel == 5.0f) {
            lines->emissionRate = 200.0f;
        } else if (nivel < 3.0f) {
            lines->object().setActive(false);
        }
        // Reduced motion asked for in the options: the pace shows in the numbers alone.
        if (movimientoReducido_) lines->object().setActive(false);
    }
}

// Counts the distance while both runners are up. The count depends on the record line's object:
// without `linea` no metre is added and the scenery does not rise.
void ControladorJuego::onFixedStep() {
    engine::GameObject* l = linea.get();
    if (l && ambosVivos()) {
        // A best of 10 metres or less gets no line.
        if (record > 10) {
            l->setPosition(engine::Vec3(kLineaX, kLineaY, distanciaLinea));
        } else {
            l->setActive(false);
        }
        // The step that scores a metre only resets the count, and the overshoot is dropped. From
        // the initial 48, at 5 units a step for example, ten steps reach -2 and the eleventh
        // scores.
        if (countDown <= 0) {
            countDown = niveles::kUnidadesPorMetro;
            addMarcador(1);
            if (posicion_estadio.y <= kAlturaFinalEstadio) {
                // The field is the master copy, which continuar carries to the next run; the
                // object only follows it.
                posicion_estadio.y += kSubidaEstadio;
                if (engine::GameObject* o = estadio.get()) o->setPosition(posicion_estadio);
            }
            if (posicion_porteria.y <= kAlturaFinalPorteria) {
                posicion_porteria.y += kSubidaPorteria;
                if (engine::GameObject* o = porteria.get()) o->setPosition(posicion_porteria);
            }
        } else {
            countDown -= niveles::unidadesPorPaso(nivel);
            // The new distance shows at the next step, since the line was placed before this.
            distanciaLinea += niveles::avanceLineaPorPaso(nivel);
        }
    }
    // Outside the test for living runners, because the offer's bar runs down after the fall.
    pasoCuentaAtras();
}

// The private `movimientoReducido_` and `lineaMarcador_` are left out; onStart and onCreate read
// them afresh.
void ControladorJuego::listFields(engine::Fields& f) const {
    f.add("controlEnem", controlEnem);
    f.add("jugador", jugador);
    f.add("personajeD", personajeD);
    f.add("personajeI", personajeI);
    f.add("controEnem", controEnem);
    f.add("datos", datos);
    f.add("noDestruible", noDestruible);
    f.add("tiempoSubirNivel", tiempoSubirNivel);
    f.add("nivel", nivel);
    f.add("velJuego", velJuego);
    f.add("timerNivel", timerNivel);
    f.add("subreMedioNivel", subreMedioNivel);
    f.add("subeCuartoNivel", subeCuartoNivel);
    f.add("nivelAnterior", nivelAnterior);
    f.add("empiezaCuentaAtras", empiezaCuentaAtras);
    f.add("marcador", marcador);
    f.add("Sombramarcador", Sombramarcador);
    f.add("botonRetry", botonRetry);
    f.add("terreno", terreno);
    f.add("puntuacionFinal", puntuacionFinal);
    f.add("SombrapuntuacionFinal", SombrapuntuacionFinal);
    f.add("_Game_over_Parent", _Game_over_Parent);
    f.add("_Ver_video_Parent", _Ver_video_Parent);
    f.add("recordActual", recordActual);
    f.add("gameover", gameover);
    f.add("cerrar", cerrar);
    f.add("share", share);
    f.add("play", play);
    f.add("tuto", tuto);
    f.add("select", select);
    f.add("logros", logros);
    f.add("ranking", ranking);
    f.add("fondoRetry", fondoRetry);
    f.add("fondo_gameover", fondo_gameover);
    f.add("timeBar", timeBar);
    f.add("particulasVelocidad", particulasVelocidad);
    f.add("moregames", moregames);
    f.add("puntos", puntos);
    f.add("countDown", countDown);
    f.add("record", record);
    f.add("unaVez", unaVez);
    f.add("linea", linea);
    f.add("distanciaLinea", distanciaLinea);
    f.add("estadio", estadio);
    f.add("porteria", porteria);
    f.add("posicion_estadio", posicion_estadio);
    f.add("posicion_porteria", posicion_porteria);
    f.add("unavezFinishGame", unavezFinishGame);
    f.add("musica", musica);
    f.add("awww", awww);
    f.add("pause", pause);
    f.add("pauseUnaVez", pauseUnaVez);
    f.add("tapDerecha", tapDerecha);
    f.add("tapIzquierda", tapIzquierda);
    f.add("saltaTutorial", saltaTutorial);
    f.add("nuevoRecord", nuevoRecord);
    f.add("segundosCaida", segundosCaida);
    f.add("segundosCaidaReducida", segundosCaidaReducida);
    f.add("quedaCaida", quedaCaida);
    f.add("finPendiente", finPendiente);
    f.add("tarjetaTutorial", tarjetaTutorial);
    f.add("distanciaTarjeta", distanciaTarjeta);
}

// Each entry captures this object, so the operations must not be called once it is gone. The names
// are plain strings and do not follow a renamed method.
void ControladorJuego::listOperations(engine::Operations& ops) {
    ops.addWithInt("addMarcador", [this](int pnt) { addMarcador(pnt); });
    ops.add("actualizaDatos", [this] { actualizaDatos(); });
    ops.add("subirNivel", [this] { subirNivel(); });
    // Shows the game-over screen and settles the totals; a new run is started by `juega`.
    ops.add("Retry", [this] { Retry(); });
    ops.add("NoGracias", [this] { NoGracias(); });
    ops.add("continuar", [this] { continuar(); });
    ops.add("VideoVisto", [this] { VideoVisto(); });
    ops.add("juega", [this] { juega(); });
    ops.add("tutorial", [this] { tutorial(); });
    ops.add("selector", [this] { selector(); });
    ops.add("salir", [this] { salir(); });
    ops.add("saltaTuto", [this] { saltaTuto(); });
    // Does nothing unless saltaTuto has marked this run for the tutorial.
    ops.add("irAlTutorial", [this] { irAlTutorial(); });
    ops.add("AnalyticsShare", [this] { AnalyticsShare(); });
    ops.add("mostrarLogros", [this] { mostrarLogros(); });
    ops.add("mostrarRanking", [this] { mostrarRanking(); });
    ops.add("ShowMoreGames", [this] { ShowMoreGames(); });
}

}  // namespace zintaro
