// The run controller's run end: the tutorial redirect, the continue offer with its countdown bar, the
// game-over screen with the records and totals, and the operations behind their controls.
#include <algorithm>
#include <string>

#include "common/stored_keys.h"
#include "platform/kits/attribution_kit.h"
#include "play/controlador_enem.h"
#include "play/personaje.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "run/record_line.h"
#include "run/runtexture.h"
#include "services/run_reports.h"
#include "services/services.h"
#include "services/social_activation.h"
#include "services/velmora_ads.h"

namespace zintaro {

namespace {
// Runs of this many metres or fewer send a beginner to the tutorial...
constexpr int kMetrosTutorial = 14;
// ...for as long as the redirect count is at most this.
constexpr int kMaxRedireccionesTutorial = 2;
constexpr float kPasoBarra = 0.005f;

void reproducir(const engine::Ref<engine::GameObject>& holder, const char* state) {
    if (engine::GameObject* o = holder.get())
        if (engine::Animator* a = o->getInChildren<engine::Animator>()) a->play(state);
}

std::string enMetros(int metres) { return std::to_string(metres) + " mts"; }

bool esPremium() {
    const Services* services = Services::instance.get();
    return services && services->isPremium;
}
}  // namespace

void ControladorJuego::finPartida() {
    if (!unaVez) return;
    if (engine::application::playedForShow()) {
        // A run played for show (behind the home menu, or a recording watched) ends without a word to
        // anyone: the obstacles stop and celebrate, and no redirect, offer, record or report follows.
        if (ControladorEnem* spawner = controEnem.get()) spawner->ACTIVADO = false;
        nivel = -1.0f;
        if (runtexture* t = terreno.get()) t->actualizarVelocidad(0.0f);
        subirNivel();
        unaVez = false;
        // It slows to a stop as the player's own run does, so that a fall played again looks the same.
        quedaCaida = pause ? 0.0f : movimientoReducido_ ? segundosCaidaReducida : segundosCaida;
        finPendiente = quedaCaida > 0.0f;
        return;
    }
    if (engine::AudioSource* m = musica.get()) {
        m->stop();
        m->clip = awww;
        m->loop = false;
    }
    if (puntos <= kMetrosTutorial && engine::settings::getInt(keys::kTutorial) <= kMaxRedireccionesTutorial)
        saltaTuto();
    if (ControladorEnem* spawner = controEnem.get()) spawner->ACTIVADO = false;

    nivel = -1.0f;
    if (runtexture* t = terreno.get()) t->actualizarVelocidad(0.0f);
    subirNivel();
    if (engine::AudioSource* m = musica.get()) m->play();

    // The distance and the best are stored at once; the end screen waits until the fall has been seen.
    engine::settings::setInt(keys::kAnterior, puntos);
    const int best = engine::settings::getInt(keys::kRecord);
    if (best < puntos) engine::settings::setInt(keys::kRecord, puntos);
    unaVez = false;
    // A runner down before the run has moved is the game-over screen coming back: no fall to see.
    quedaCaida = pause ? 0.0f : movimientoReducido_ ? segundosCaidaReducida : segundosCaida;
    if (quedaCaida > 0.0f) {
        finPendiente = true;
    } else {
        mostrarFinal();
    }
    // `record` keeps the best before this run for the game-over screen, whenever that comes.
    record = best;
}

void ControladorJuego::pasoCaida() {
    if (!finPendiente || engine::application::isPaused()) return;
    quedaCaida -= engine::time::unscaledDeltaTime();
    // Slowing to a stop: full speed for the first part, so that the runner is well on his way down,
    // then slower and slower to a stop as the slow-down runs out. The run has ended, so nothing of it is
    // counted or recorded any more.
    constexpr float kHeldAtFullSpeed = 1.6f;
    if (!movimientoReducido_ && segundosCaida > 0.0f)
        engine::time::setTimeScale(std::clamp(kHeldAtFullSpeed * quedaCaida / segundosCaida, 0.0f, 1.0f));
    if (quedaCaida > 0.0f) return;
    finPendiente = false;
    quedaCaida = 0.0f;
    engine::time::setTimeScale(1.0f);
    if (!engine::application::playedForShow()) mostrarFinal();
}

void ControladorJuego::mostrarFinal() {
    datosEntrePartidas& d = carried();
    empiezaCuentaAtras = true;
    if (saltaTutorial) {
        // A beginner's short run: a card says why the tutorial comes; without one the tutorial loads now.
        if (engine::GameObject* card = tarjetaTutorial.get()) {
            empiezaCuentaAtras = false;
            card->setActive(true);
            if (engine::Label* l = distanciaTarjeta.get()) l->text = enMetros(puntos);
        } else {
            irAlTutorial();
        }
    } else if (d.retryUnaVez) {
        Retry();
        mostrar(fondo_gameover, true);
    } else {
        mostrar(botonRetry, true);
        mostrar(fondoRetry, true);
        mostrar(fondo_gameover, true);
        mostrar(timeBar, true);
        reproducir(_Ver_video_Parent, "menuVer");
        d.retryUnaVez = true;
    }
}

void ControladorJuego::irAlTutorial() {
    if (saltaTutorial) engine::scene::load("Tutorial");
}

void ControladorJuego::pasoCuentaAtras() {
    if (!empiezaCuentaAtras) return;
    engine::Image* bar = timeBar.get();
    if (!bar) return;
    engine::Vec3 s = bar->scale();
    if (s.x >= 0.0f) {
        s.x -= kPasoBarra;
        bar->setScale(s);
    } else {
        finCuentaAtras();
    }
}

void ControladorJuego::finCuentaAtras() {
    Retry();
    empiezaCuentaAtras = false;
}

void ControladorJuego::NoGracias() {
    // Only while the offer is up: once the game-over screen is there, a stray press changes nothing.
    if (const engine::Button* b = botonRetry.get(); !b || !b->object().activeInHierarchy()) return;
    finCuentaAtras();
}

void ControladorJuego::saltaTuto() {
    engine::settings::setInt(keys::kTutorial, engine::settings::getInt(keys::kTutorial) + 1);
    carried().retryUnaVez = false;
    engine::settings::setText(keys::kLastScene, engine::scene::currentName());
    saltaTutorial = true;
}

void ControladorJuego::Retry() {
    // Once the game-over screen is up, the offer's countdown has nothing left to do: letting it run
    // would show the screen a second time and report the run twice.
    empiezaCuentaAtras = false;

    mostrar(gameover, true);
    mostrar(marcador, false);
    mostrar(Sombramarcador, false);
    mostrar(recordActual, true);
    // `record` still holds the best before this run: a run above it has set a new one.
    if (engine::Label* l = nuevoRecord.get()) l->object().setActive(record < puntos);
    if (record < puntos) record = puntos;
    if (engine::Label* l = recordActual.get()) l->text = enMetros(record);
    engine::log::info("Logging Game over event");
    for (const engine::Ref<engine::Button>* b : {&share, &play, &select, &tuto, &ranking, &logros, &moregames})
        mostrar(*b, true);
    mostrar(botonRetry, false);
    mostrar(timeBar, false);
    mostrar(fondoRetry, false);
    mostrar(puntuacionFinal, true);
    mostrar(SombrapuntuacionFinal, true);
    if (engine::Label* l = puntuacionFinal.get()) l->text = enMetros(puntos);
    if (engine::Label* l = SombrapuntuacionFinal.get()) l->text = enMetros(puntos);
    mostrar(cerrar, true);
    reproducir(_Game_over_Parent, "menuGameover");
    carried().retryUnaVez = false;

    if (unavezFinishGame) {
        unavezFinishGame = false;
        const int totales = engine::settings::getInt(keys::kMetrosTotales);
        if (engine::settings::getInt(keys::kAlreadyAddedMeters) != 1) {
            engine::settings::setInt(keys::kMetrosTotales, totales + puntos);
            engine::settings::setInt(keys::kAlreadyAddedMeters, 1);
            // The games service hears of a run once, at its first game-over screen, never again when
            // the screen is re-entered from the tutorial or the selector.
            reportRunToGamesService(puntos, totales + puntos);
        }
    }
    engine::kits::attribution().trackEvent("Finish_Game", std::to_string(puntos));
}

void ControladorJuego::continuar() {
    // Asked for before the fall has been seen out: the slow-down must not set the clock going again.
    finPendiente = false;
    engine::time::setTimeScale(0.0f);
    engine::settings::setInt(keys::kContinuar, 1);
    datosEntrePartidas& d = carried();
    d.puntos = puntos;
    d.nivel = nivelAnterior;
    d.posicion_estadio = posicion_estadio;
    d.posicion_porteria = posicion_porteria;
    d.posicionLinea = distanciaLinea;

    // The edition without advertising has no video to wait for: it continues at once, as a watched
    // video would, instead of leaving the run frozen behind the offer.
    if (esPremium()) {
        VideoVisto();
        return;
    }
    engine::log::error("VerVideo");
    if (VelmoraAds* ads = engine::scene::findComponent<VelmoraAds>()) {
        ads->VerVideo("game");
    } else {
        engine::log::info("Rewarded ad is not ready yet");
    }
}

void ControladorJuego::VideoVisto() { engine::scene::load("gameplay"); }

void ControladorJuego::juega() {
    engine::settings::setInt(keys::kAlreadyAddedMeters, 0);
    engine::scene::load("gameplay");
}

void ControladorJuego::tutorial() {
    engine::settings::setText(keys::kLastScene, engine::scene::currentName());
    carried().vuelveGameOver = true;
    engine::settings::setInt(keys::kAnterior, puntos);
    engine::scene::load("Tutorial");
}

void ControladorJuego::selector() {
    engine::settings::setText(keys::kLastScene, engine::scene::currentName());
    carried().vuelveGameOver = true;
    engine::settings::setInt(keys::kHomeState, 2);
    engine::scene::load("inicio");
}

void ControladorJuego::salir() {
    engine::settings::setInt(keys::kHomeState, 0);
    engine::settings::setText(keys::kLastScene, "caca");
    engine::scene::load("inicio");
}

void ControladorJuego::onPause(bool paused) {
    if (!paused) activarRedSocial();
}

}  // namespace zintaro
