// The run's pause control: the world's own pause, a panel over it, and a count of three back into the run.
#include "run/pausa_partida.h"

#include <array>
#include <cmath>
#include <string>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "play/personaje.h"
#include "run/controlador_juego.h"
#include "run/sonido_fondo.h"

namespace zintaro {

namespace {
void mostrar(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->setActive(shown);
}

sonidoFondo* interruptorSonido() {
    engine::GameObject* music = engine::scene::find(names::kMusicaDeFondoCopia);
    return music ? music->get<sonidoFondo>() : nullptr;
}

// The run's own sources, as the sound switch silences them.
constexpr std::array<const char*, 4> kFuentesDeLaPartida = {names::kMainCamera, names::kControladorInputs,
                                                            names::kControladorJuegoo, names::kControladorPersonajes};

bool corriendo(const ControladorJuego& j) {
    const Personaje* d = j.personajeD.get();
    const Personaje* i = j.personajeI.get();
    return j.unaVez && (!d || d->vivo) && (!i || i->vivo);
}
}  // namespace

void PausaPartida::onStart() {
    mostrar(panel, false);
    mostrar(bloqueo, false);
    if (engine::Label* l = cuenta.get()) l->object().setActive(false);
    mostrarSonido();
}

void PausaPartida::Pausar() {
    if (enPausa) return;
    const ControladorJuego* j = juego.get();
    if (j && !corriendo(*j)) return;
    enPausa = true;
    // A pause during the count keeps the time scale the run had before the first pause.
    if (quedaCuenta <= 0.0f) escalaGuardada = engine::time::timeScale();
    quedaCuenta = 0.0f;
    if (engine::Label* l = cuenta.get()) l->object().setActive(false);
    engine::World::current().setPaused(true);
    mostrar(botonPausa, false);
    mostrar(bloqueo, true);
    mostrar(panel, true);
    mostrarSonido();
    segundosPanel = 0.0f;
}

void PausaPartida::Reanudar() {
    if (!enPausa) return;
    enPausa = false;
    mostrar(panel, false);
    quietos();
    engine::World::current().setPaused(false);
    // The world runs again but stands still until the count is over; the backdrop still takes touches.
    engine::time::setTimeScale(0.0f);
    quedaCuenta = segundosCuenta;
    if (engine::Label* l = cuenta.get()) {
        l->object().setActive(true);
        l->text = std::to_string(static_cast<int>(std::ceil(quedaCuenta)));
    }
}

void PausaPartida::IrAInicio() {
    enPausa = false;
    quietos();
    quedaCuenta = 0.0f;
    engine::World::current().setPaused(false);
    if (ControladorJuego* j = juego.get()) j->salir();
}

void PausaPartida::CambiarSonido() {
    sonidoFondo* fondo = interruptorSonido();
    if (!fondo) return;
    engine::AudioSource* music = fondo->object().get<engine::AudioSource>();
    if (fondo->conSinSonido) {
        fondo->conSinSonido = false;
        if (music) music->stop();
        // Silenced here and now; the switch need not do it again for this scene.
        fondo->cambiaSonido();
        fondo->unaVez = false;
    } else {
        fondo->conSinSonido = true;
        fondo->unaVez = true;
        if (music) music->play();
        for (const char* name : kFuentesDeLaPartida)
            if (engine::GameObject* o = engine::scene::find(name))
                if (engine::AudioSource* s = o->get<engine::AudioSource>()) {
                    s->enabled = true;
                    // The loops sound on from where the run is; one-shots wait for their next cue.
                    if (s->loop && !s->isPlaying()) s->play();
                }
    }
    mostrarSonido();
}

void PausaPartida::mostrarSonido() {
    const sonidoFondo* fondo = interruptorSonido();
    const bool on = !fondo || fondo->conSinSonido;
    mostrar(conSonido, on);
    mostrar(sinSonido, !on);
}

// The paused panel is not a still picture: the Resume button breathes and the title fades in and out,
// on the real clock. With reduced motion only the title's slow fade is left.
void PausaPartida::respirar() {
    segundosPanel += engine::time::realDeltaTime();
    constexpr float kTwoPi = 6.2831853f;
    const float onda = 0.5f - 0.5f * std::cos(kTwoPi * segundosPanel / kSegundosRespiro);  // 0 to 1 and back
    const bool quieto = engine::settings::getInt(keys::kReducedMotion) == 1;
    if (engine::GameObject* b = botonReanudar.get()) {
        const float s = quieto ? 1.0f : 1.0f + kCrecimientoBoton * onda;
        b->setLocalScale(engine::Vec3(s, s, 1.0f));
    }
    if (engine::Label* t = titulo.get()) t->color.a = 1.0f - kDesvanecimientoTitulo * onda;
}

// Back to the panel's resting look, exactly, before the world's clock runs again.
void PausaPartida::quietos() {
    segundosPanel = 0.0f;
    if (engine::GameObject* b = botonReanudar.get()) b->setLocalScale(engine::Vec3(1.0f));
    if (engine::Label* t = titulo.get()) t->color.a = 1.0f;
}

void PausaPartida::onFrame() {
    // The back key leaves the run (its controller loads the home scene): the pause must not outlive it.
    if (enPausa && engine::input::keyDown(engine::input::Key::Escape)) {
        enPausa = false;
        quietos();
        engine::World::current().setPaused(false);
    }
    if (engine::input::keyDown(engine::input::Key::Pause)) {
        if (enPausa) {
            Reanudar();
        } else {
            Pausar();
        }
    }
    if (enPausa) respirar();
    if (quedaCuenta > 0.0f && !enPausa) {
        quedaCuenta -= engine::time::unscaledDeltaTime();
        if (quedaCuenta > 0.0f) {
            if (engine::Label* l = cuenta.get()) l->text = std::to_string(static_cast<int>(std::ceil(quedaCuenta)));
        } else {
            quedaCuenta = 0.0f;
            if (engine::Label* l = cuenta.get()) l->object().setActive(false);
            mostrar(bloqueo, false);
            engine::time::setTimeScale(escalaGuardada);
        }
    }
    // Nothing to pause once the run has ended: the end's own screens take over.
    if (!enPausa && quedaCuenta <= 0.0f)
        if (const ControladorJuego* j = juego.get())
            if (engine::GameObject* b = botonPausa.get(); b && b->activeSelf() != corriendo(*j))
                b->setActive(corriendo(*j));
}

void PausaPartida::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("botonPausa", botonPausa);
    f.add("bloqueo", bloqueo);
    f.add("panel", panel);
    f.add("conSonido", conSonido);
    f.add("sinSonido", sinSonido);
    f.add("cuenta", cuenta);
    f.add("segundosCuenta", segundosCuenta);
    f.add("enPausa", enPausa);
    f.add("quedaCuenta", quedaCuenta);
    f.add("escalaGuardada", escalaGuardada);
}

void PausaPartida::listOperations(engine::Operations& ops) {
    ops.add("Pausar", [this] { Pausar(); });
    ops.add("Reanudar", [this] { Reanudar(); });
    ops.add("IrAInicio", [this] { IrAInicio(); });
    ops.add("CambiarSonido", [this] { CambiarSonido(); });
}

}  // namespace zintaro
