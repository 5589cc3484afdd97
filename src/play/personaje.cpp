// Runner lanes, glide, turn and falls.
#include "play/personaje.h"

#include <cmath>

#include "common/datos_partida.h"

namespace zintaro {

namespace {
// Keeps a runner's lane as an index and its x as a glide towards that lane's centre. A lane change
// moves the index and the target at once and turns the runner; onFrame then brings x after them
// and straightens the rotation. Hitting an obstacle copy clears `vivo`, which blocks further lane
// changes for this runner and for the one that has it as `companero`. The lane table pointer is
// set in onCreate, so that must run before a lane is placed or changed.
constexpr float kGiroCambioCarril = 40.0f;
// Close enough to the target lane to start straightening up.
constexpr float kMargenEnderezar = 0.25f;
}  // namespace

void Personaje::onCreate() {
    vivo = true;
    carriles = &DatosPartida::carriles;
    // The glide starts from this x, because colocarEnCarril sets the position and the target but
    // not `distanciaX`. Any name other than "personajeIzq" starts on the right.
    distanciaX = object().name() == "personajeIzq" ? -1.5f : 1.5f;
}

void Personaje::onStart() { animator = object().getInChildren<engine::Animator>(); }

void Personaje::colocarEnCarril(int carril) {
    carrilActual = carril;
    const float x = (*carriles)[static_cast<std::size_t>(carril)];
    object().setPosition(engine::Vec3(x, 0.5f, 0.0f));
    sigDistancia = x;
}

void Personaje::InicializarComoIzq() { colocarEnCarril(0); }
void Personaje::InicializarComoDer() { colocarEnCarril(2); }

bool Personaje::companeroVivo() const {
    const Personaje* other = companero.get();
    // A missing partner counts as a fallen one, so a runner alone cannot change lanes.
    return other && other->vivo;
}

void Personaje::cambiarCarrilIzq() {
    if (carrilActual <= 0 || !vivo || !companeroVivo()) return;
    --carrilActual;
    sigDistancia = (*carriles)[static_cast<std::size_t>(carrilActual)];
    // The turn is added to the current rotation, so two quick changes to the same side can add up
    // to 80 degrees before straightening begins.
    object().setLocalRotation(object().localRotation() * engine::eulerDegrees(0.0f, -kGiroCambioCarril, 0.0f));
}

void Personaje::cambiarCarrilDer() {
    // With three lanes the last index is 2, and a runner already there stays put without turning.
    if (carrilActual >= static_cast<int>(carriles->size()) - 1 || !vivo || !companeroVivo()) return;
    ++carrilActual;
    sigDistancia = (*carriles)[static_cast<std::size_t>(carrilActual)];
    object().setLocalRotation(object().localRotation() * engine::eulerDegrees(0.0f, kGiroCambioCarril, 0.0f));
}

void Personaje::onFrame() {
    const float dt = engine::time::deltaTime();
    // Covers a share of the remaining gap: at rate 10 and 60 frames a second the share is 1/6, so
    // a gap of 1.5 shrinks to 1.25 in one frame.
    distanciaX = engine::lerp(distanciaX, sigDistancia, dt * velDesplazamiento);
    engine::GameObject& o = object();
    const engine::Vec3 p = o.position();
    // Only x is driven here; y and z are written back as they were read.
    o.setPosition(engine::Vec3(distanciaX, p.y, p.z));
    if (std::fabs(distanciaX - sigDistancia) <= kMargenEnderezar)
        o.setLocalRotation(engine::nlerp(o.localRotation(), engine::identityRotation(), dt * velGiro));
}

void Personaje::onCollisionEnter(engine::GameObject& other) {
    // Copies are recognised by name; the templates themselves never fell anyone.
    if (other.name() == "Enem1(Clone)") {
        // The first obstacle hit stays on record; later hits still set off their animation.
        if (vivo) derribadoPor = other;
        vivo = false;
        if (engine::Animator* a = object().getInChildren<engine::Animator>()) a->setBool("CaidaEspaldas", true);
    } else if (other.name() == "Cono Prefab(Clone)") {
        if (vivo) derribadoPor = other;
        vivo = false;
        if (engine::Rigidbody* body = other.get<engine::Rigidbody>()) body->addImpulse(engine::Vec3(0.0f, 0.0f, 30.0f));
        if (engine::Animator* a = animator.get()) a->play("Caida");
    }
}

void Personaje::listFields(engine::Fields& f) const {
    f.add("velDesplazamiento", velDesplazamiento);
    f.add("velGiro", velGiro);
    f.add("vivo", vivo);
    // The pointer is null until onCreate has run, so it must be checked before the table is
    // listed.
    if (carriles) {
        f.add("carriles", *carriles);
    } else {
        f.add("carriles", nullptr);
    }
    f.add("distanciaX", distanciaX);
    f.add("sigDistancia", sigDistancia);
    f.add("carrilActual", carrilActual);
    f.add("animator", animator);
    f.add("compañero", companero);
}

void Personaje::listOperations(engine::Operations& ops) {
    ops.add("InicializarComoIzq", [this] { InicializarComoIzq(); });
    ops.add("InicializarComoDer", [this] { InicializarComoDer(); });
    ops.add("cambiarCarrilIzq", [this] { cambiarCarrilIzq(); });
    ops.add("cambiarCarrilDer", [this] { cambiarCarrilDer(); });
}

}  // namespace zintaro
