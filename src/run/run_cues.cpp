// The run's cues: near miss, level-up, every 100 m and the best distance passed.
#include "run/run_cues.h"

#include <cmath>

#include "play/controlador_enem.h"
#include "play/personaje.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
constexpr float kAnchoCarril = 1.5f;
// The best is marked on the pitch only past this many metres; below it there is no line to pass.
constexpr int kRecordConLinea = 10;

const Personaje* vivo(const engine::Ref<Personaje>& runner) {
    const Personaje* p = runner.get();
    return p && p->vivo ? p : nullptr;
}

int laneOf(float x) { return static_cast<int>(std::lround(std::clamp(x / kAnchoCarril, -1.0f, 1.0f))) + 1; }
}  // namespace

void RunCues::begin(const ControladorJuego& game) {
    // A continued run starts with what it carried: only what it passes from here on is cued.
    empezado = true;
    nivelOido = game.nivel;
    cienesOidos = game.puntos / 100;
    recordOido = game.record <= kRecordConLinea || game.puntos > game.record;
    for (std::size_t i = 0; i < zAntes_.size(); ++i) zAntes_[i] = -1.0f;
}

void RunCues::onFixedStep() {
    const ControladorJuego* game = juego.get();
    if (!game || game->pause || !vivo(personajeD) || !vivo(personajeI)) return;
    if (!empezado) begin(*game);
    ++pasos;
    const bool casi = nearMiss();

    // One cue a step at most, the rarest first.
    if (!recordOido && game->puntos > game->record) {
        recordOido = true;
        play(clipRecord);
    } else if (game->nivel > nivelOido) {
        play(clipNivel);
    } else if (game->puntos / 100 > cienesOidos) {
        play(clipCien);
    } else if (casi) {
        ++casiOidos;
        play(clipCasi);
    }
    nivelOido = game->nivel;
    cienesOidos = game->puntos / 100;
}

bool RunCues::nearMiss() {
    for (const engine::Ref<Personaje>* r : {&personajeD, &personajeI})
        if (const Personaje* p = r->get(); p && p->carrilActual >= 0 && p->carrilActual < 3)
            enCarril_[static_cast<std::size_t>(p->carrilActual)] = pasos;
    const ControladorEnem* spawner = enemigos.get();
    if (!spawner) return false;
    bool casi = false;
    const std::size_t n = std::min(spawner->EnemigosInactivos.size(), zAntes_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const engine::GameObject* o = spawner->EnemigosInactivos[i].get();
        if (!o || !o->activeInHierarchy()) {
            zAntes_[i] = -1.0f;
            continue;
        }
        const engine::Vec3 at = o->position();
        // Passing the runners' line this step, down a lane nobody is in now but somebody just left.
        if (zAntes_[i] > 0.0f && at.z <= 0.0f) {
            const auto lane = static_cast<std::size_t>(laneOf(at.x));
            if (enCarril_[lane] != pasos && pasos - enCarril_[lane] <= pasosCasi) casi = true;
        }
        zAntes_[i] = at.z;
    }
    return casi;
}

void RunCues::play(const std::string& clip) {
    engine::AudioSource* s = fuente.get();
    if (!s) return;
    s->clip = clip;
    s->loop = false;
    s->play();
}

void RunCues::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("personajeD", personajeD);
    f.add("personajeI", personajeI);
    f.add("enemigos", enemigos);
    f.add("fuente", fuente);
    f.add("clipCasi", clipCasi);
    f.add("clipNivel", clipNivel);
    f.add("clipCien", clipCien);
    f.add("clipRecord", clipRecord);
    f.add("pasosCasi", pasosCasi);
    f.add("empezado", empezado);
    f.add("pasos", pasos);
    f.add("nivelOido", nivelOido);
    f.add("cienesOidos", cienesOidos);
    f.add("recordOido", recordOido);
    f.add("casiOidos", casiOidos);
}

}  // namespace zintaro
