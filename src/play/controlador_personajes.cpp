// Formation moves, animation pace and the once-per-scene fall reaction.
#include "play/controlador_personajes.h"

#include "common/object_names.h"
#include "common/run_pace.h"

namespace zintaro {

// Moves a pair of runners over three lanes, paces their animation and stages the reaction to a
// fall. Each move shifts one runner by one lane and updates ocupacion with it; two of the three
// flags stay true, and the middle one tells which runner has to move. onFrame watches vivo on both
// runners and lets the reaction run once, with unaVez as its latch.
void ControladorPersonajes::onCreate() {
    ocupacion = {true, false, true};
    unaVez = true;
    unaVezPause = true;
    persIzq->InicializarComoIzq();
    persDer->InicializarComoDer();
}

void ControladorPersonajes::onStart() { controlator = engine::scene::find(names::kControladorJuegoo); }

void ControladorPersonajes::soltarPrimeraPausa() {
    if (!unaVezPause) return;
    if (engine::GameObject* o = controlator.get())
        if (RunPace* juego = o->get<RunPace>()) juego->pause = false;
    // Spent on the first move even if no RunPace was found, so later moves never lift a later
    // pause.
    unaVezPause = false;
}

void ControladorPersonajes::moverIzquierda() {
    soltarPrimeraPausa();
    // The pair is already closed up on the left. From spread, the right runner comes to the
    // middle; from closed up on the right, the left runner steps back out to the left lane.
    if (ocupacion[1] && ocupacion[0]) return;
    if (ocupacion[1]) {
        persIzq->cambiarCarrilIzq();
        ocupacion[0] = true;
        ocupacion[1] = false;
    } else {
        persDer->cambiarCarrilIzq();
        ocupacion[1] = true;
        ocupacion[2] = false;
    }
}

void ControladorPersonajes::moverDerecha() {
    soltarPrimeraPausa();
    if (ocupacion[1] && ocupacion[2]) return;
    if (ocupacion[1]) {
        persDer->cambiarCarrilDer();
        ocupacion[2] = true;
        ocupacion[1] = false;
    } else {
        persIzq->cambiarCarrilDer();
        ocupacion[1] = true;
        ocupacion[0] = false;
    }
}

void ControladorPersonajes::setVelocidad(float vel) {
    float s = vel;
    // A speed of 1 passes unchanged and others are halved: 5 plays at 2.5, while 10 becomes 5 and
    // is then set to 3.
    if (s != 1.0f) s *= 0.5f;
    if (s > 4.0f) s = 3.0f;
    for (Personaje* p : {persIzq.get(), persDer.get()})
        if (p)
            if (engine::Animator* a = p->animator.get()) a->speed = s;
    if (PelotaAnimatorScript* ball = pelota.get())
        if (engine::Animator* a = ball->object().getInChildren<engine::Animator>())
            a->speed = persIzq->vivo && persDer->vivo ? s : 0.0f;
}

// The runner passed in is the one still up; the push sends the ball toward the side of the one who
// fell.
void ControladorPersonajes::reaccionCaida(Personaje& lamenta, float empujeX) {
    if (engine::Animator* a = lamenta.animator.get()) a->play("Lamento");
    if (PelotaAnimatorScript* ball = pelota.get()) {
        engine::GameObject& o = ball->object();
        if (engine::Animator* a = o.getInChildren<engine::Animator>()) a->speed = 0.0f;
        if (engine::Collider* shape = o.get<engine::Collider>()) shape->isTrigger = false;
        if (engine::Rigidbody* body = o.get<engine::Rigidbody>()) {
            // A kinematic body ignores impulses, so this has to come before the push.
            body->isKinematic = false;
            body->drag = 3.0f;
            body->addImpulse(engine::Vec3(empujeX, 0.0f, 0.0f));
        }
    }
    unaVez = false;
    if (engine::AudioSource* sound = caida.get()) sound->play();
}

void ControladorPersonajes::onFrame() {
    if (!unaVez) return;
    // When both fall in one frame the right runner's branch wins: the left one laments.
    if (!persDer->vivo) {
        reaccionCaida(*persIzq, 30.0f);
    } else if (!persIzq->vivo) {
        reaccionCaida(*persDer, -30.0f);
    }
}

void ControladorPersonajes::listFields(engine::Fields& f) const {
    f.add("persIzq", persIzq);
    f.add("persDer", persDer);
    f.add("pelota", pelota);
    f.add("caida", caida);
    f.add("ocupacion", ocupacion);
    f.add("unaVez", unaVez);
    f.add("controlator", controlator);
    f.add("unaVezPause", unaVezPause);
}

void ControladorPersonajes::listOperations(engine::Operations& ops) {
    ops.add("moverIzquierda", [this] { moverIzquierda(); });
    ops.add("moverDerecha", [this] { moverDerecha(); });
    ops.addWithInt("setVelocidad", [this](int v) { setVelocidad(static_cast<float>(v)); });
}

}  // namespace zintaro
