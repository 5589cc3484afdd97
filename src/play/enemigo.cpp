// Obstacle approach, return to the pool and slide tackle.
#include "play/enemigo.h"

#include "common/object_names.h"
#include "common/run_pace.h"

namespace zintaro {

namespace {
// Behind the runners and out of sight: the copy goes back to the pool.
constexpr float kZFinal = -10.0f;
}  // namespace

void Enemigo::onStart() {
    yaFrenado = false;
    animator = object().getInChildren<engine::Animator>();
    distSeguridad = 10.0f;
    controlador = engine::scene::find(names::kControladorJuegoo);
    if (engine::Animator* a = animator.get()) a->setInteger("Tirarse_valor", 0);
    controlaEnemigos = engine::scene::find(names::kControladorEnemigos);
}

void Enemigo::onFixedStep() {
    engine::GameObject& o = object();
    const engine::Vec3 p = o.position();
    // The target lies one second of travel ahead, and the blend by deltaTime covers that frame's
    // share: at speed 9 and a step of 0.02, the copy moves 0.18.
    moverA = engine::Vec3(p.x, p.y, p.z - velocidad);
    const engine::Vec3 next = engine::lerp(p, moverA, engine::time::deltaTime());
    o.setPosition(next);
    // Switching the copy off is all it takes to return it, since ControladorEnem reuses inactive
    // copies.
    if (next.z <= kZFinal) o.setActive(false);
}

void Enemigo::onTriggerEnter(engine::GameObject& other) {
    engine::Animator* a = animator.get();
    engine::GameObject* c = controlador.get();
    const RunPace* juego = c ? c->get<RunPace>() : nullptr;
    // Without an animator or a pace to read, the obstacle just keeps coming upright.
    if (!a || !juego) return;
    for (const VolumenDeslizamiento& v : kVolumenesDeslizamiento) {
        // Both must match, so at level 3 only "tirarse2" starts the slide and the other volumes
        // pass unnoticed. The exact comparison needs nivel to hold precisely the table's value.
        if (other.tag() == v.tag && juego->nivel == v.nivel) {
            a->setBool("Tirarse", true);
            return;
        }
    }
}

void Enemigo::listFields(engine::Fields& f) const {
    f.add("distSeguridad", distSeguridad);
    f.add("velocidad", velocidad);
    f.add("yaFrenado", yaFrenado);
    f.add("controlaEnemigos", controlaEnemigos);
    f.add("moverA", moverA);
    f.add("deteccion", deteccion);
    f.add("animator", animator);
    f.add("controlador", controlador);
    f.add("_Tirarse_valor", _Tirarse_valor);
}

}  // namespace zintaro
