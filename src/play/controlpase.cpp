// Time-based ball glide between two team-mates.
#include "play/controlpase.h"

#include <cmath>

#include "play/pelota_animator_script.h"
#include "play/personaje.h"
#include "play/personaje_animator_script.h"

namespace zintaro {

namespace {
// Glides a ball along x between two team-mates by elapsed game time, at the height and depth read
// in onStart. A pass or a turn-back stores the start x, start time and length, then raises the
// flag of the team-mate it heads for; onFrame places the ball from those values and lowers the
// flag on arrival. ultimoEstado remembers the last heading, so that an idle ball can take it up
// again. The tests assume that _Jugador_1 stands at the larger x.
constexpr double kConPasador = 0.35;
constexpr double kLlegada = 0.1;

double xDe(const engine::Ref<engine::GameObject>& o) { return o->position().x; }
}  // namespace

void controlpase::onStart() {
    const engine::Vec3 p = _Pelota->position();
    Ypelota = p.y;
    Zpelota = p.z;
}

void controlpase::empezarDeslizamiento(float desdeX, float haciaX, engine::GameObject& pasador) {
    startTime = static_cast<float>(engine::time::time());
    direccion = desdeX;
    // The length is fixed here, while onFrame keeps aiming at the receiver's current x. A receiver
    // who changes lane bends the glide's end but not its duration.
    journeyLength = glm::distance(engine::Vec3(desdeX, Ypelota, Zpelota), engine::Vec3(haciaX, Ypelota, Zpelota));
    if (PersonajeAnimatorScript* script = pasador.get<PersonajeAnimatorScript>()) {
        script->E_Correr_con_Balon = false;
        script->cont = 5;
    }
}

void controlpase::pase_derecha() {
    // Only a ball at the left team-mate, or further left, can be passed right: with that team-mate
    // at -1.5, the ball must be at -1.15 or less.
    if (!(xDe(_Pelota) <= xDe(_Jugador_2) + kConPasador)) return;
    const float desde = _Jugador_2->position().x;
    empezarDeslizamiento(desde, _Jugador_1->position().x, *_Jugador_2);
    llendo_al_jugador_1 = true;
    if (engine::AudioSource* s = pase.get()) s->play();
}

void controlpase::pase_izquierda() {
    if (!(xDe(_Pelota) >= xDe(_Jugador_1) - kConPasador)) return;
    const float desde = _Jugador_1->position().x;
    empezarDeslizamiento(desde, _Jugador_2->position().x, *_Jugador_1);
    if (PelotaAnimatorScript* ball = _Pelota->get<PelotaAnimatorScript>()) ball->_Suelta = true;
    llendo_al_jugador_2 = true;
    if (engine::AudioSource* s = pase.get()) s->play();
}

void controlpase::vuelve() {
    // Without a flag raised the ball is held, and ultimoEstado tells by whom: true means team-mate
    // 1, so the ball then leaves for team-mate 2.
    const bool haciaUno = llendo_al_jugador_1 || (!llendo_al_jugador_2 && ultimoEstado);
    // The ball turns away from the team-mate it was heading for.
    engine::GameObject& receptor = haciaUno ? *_Jugador_2 : *_Jugador_1;
    engine::GameObject& pasador = haciaUno ? *_Jugador_1 : *_Jugador_2;
    empezarDeslizamiento(_Pelota->position().x, receptor.position().x, pasador);
    // Both flags are written, so a turn in mid-glide leaves no trace of the old heading.
    llendo_al_jugador_1 = !haciaUno;
    llendo_al_jugador_2 = haciaUno;
}

void controlpase::colocarPelota(float haciaX) {
    // Team-mates at the same x leave nothing to glide: the ball is there at once.
    const float elapsed = static_cast<float>(engine::time::time()) - startTime;
    // With a length of 3 and a speed of 6, the ball is halfway after 0.25 seconds.
    const float t = journeyLength > 0.0f ? elapsed * _Velocidad_de_Pase / journeyLength : 1.0f;
    _Pelota->setPosition(
        engine::lerp(engine::Vec3(direccion, Ypelota, Zpelota), engine::Vec3(haciaX, Ypelota, Zpelota), t));
}

void controlpase::onFrame() {
    const Personaje* uno = _Jugador_1->getInParent<Personaje>();
    const Personaje* dos = _Jugador_2->getInParent<Personaje>();
    // One fallen runner freezes the glide where it is; a team-mate without a Personaje above it
    // counts as standing.
    if ((uno && !uno->vivo) || (dos && !dos->vivo)) return;
    PelotaAnimatorScript* ball = _Pelota->get<PelotaAnimatorScript>();
    auto suelta = [ball](bool value) {
        if (ball) ball->_Suelta = value;
    };

    // Runs before any movement, so a glide to team-mate 2 that got there last frame ends now. On a
    // pass to the right the ball still starts here, and the block below marks it loose again.
    if (xDe(_Pelota) <= xDe(_Jugador_2) + kLlegada) {
        llendo_al_jugador_2 = false;
        suelta(false);
    }
    if (llendo_al_jugador_1) {
        colocarPelota(_Jugador_1->position().x);
        suelta(true);
        ultimoEstado = true;
    }
    // Tested after the move, so reaching team-mate 1 counts in the same frame.
    if (xDe(_Pelota) >= xDe(_Jugador_1) - kLlegada) {
        llendo_al_jugador_1 = false;
        suelta(false);
    }
    if (llendo_al_jugador_2) {
        suelta(true);
        colocarPelota(_Jugador_2->position().x);
        ultimoEstado = false;
        return;
    }
    if (!llendo_al_jugador_1 && !llendo_al_jugador_2) {
        // Re-arming the last glide keeps a held ball on its team-mate as that team-mate moves.
        llendo_al_jugador_1 = ultimoEstado;
        llendo_al_jugador_2 = !ultimoEstado;
    }
}

void controlpase::listFields(engine::Fields& f) const {
    f.add("_Jugador_1", _Jugador_1);
    f.add("_Jugador_2", _Jugador_2);
    f.add("_Pelota", _Pelota);
    f.add("_Velocidad_de_Pase", _Velocidad_de_Pase);
    f.add("startTime", startTime);
    f.add("llendo_al_jugador_1", llendo_al_jugador_1);
    f.add("llendo_al_jugador_2", llendo_al_jugador_2);
    f.add("journeyLength", journeyLength);
    f.add("Ypelota", Ypelota);
    f.add("Zpelota", Zpelota);
    f.add("direccion", direccion);
    f.add("controlador", controlador);
    f.add("pase", pase);
    f.add("ultimoEstado", ultimoEstado);
}

void controlpase::listOperations(engine::Operations& ops) {
    ops.add("pase_derecha", [this] { pase_derecha(); });
    ops.add("pase_izquierda", [this] { pase_izquierda(); });
    ops.add("vuelve", [this] { vuelve(); });
}

}  // namespace zintaro
