// Runner model animation parameters.
#include "play/personaje_animator_script.h"

namespace zintaro {

// Keeps the runner model's state in plain fields that the calls set and onFrame copies to the
// animator, so a call shows on the next onFrame and not at once. No method here lowers the fall or
// lament flag again, so a raised one goes on being written as true.
void PersonajeAnimatorScript::PaseDeBalon(float /*valor*/) { cont = 5; }
void PersonajeAnimatorScript::CambiarDeCorrer(bool valor) { E_Correr_con_Balon = valor; }
void PersonajeAnimatorScript::Caida() { E_Caida = true; }
void PersonajeAnimatorScript::Lamento() { lamento = true; }

void PersonajeAnimatorScript::onStart() { animator = object().get<engine::Animator>(); }

void PersonajeAnimatorScript::onFrame() {
    engine::Animator* a = animator.get();
    // The countdown runs even without an animator. After a pass sets 5, "Pase" is left alone for
    // five frames and written as 0 on every frame from the sixth on.
    if (cont != 0) {
        --cont;
    } else if (a) {
        a->setFloat("Pase", 0.0f);
    }
    if (!a) return;
    a->setBool("CorrerConBalon", E_Correr_con_Balon);
    a->setBool("Caida", E_Caida);
    a->setBool("Lamento", lamento);
}

void PersonajeAnimatorScript::listFields(engine::Fields& f) const {
    f.add("animator", animator);
    f.add("E_Correr_con_Balon", E_Correr_con_Balon);
    f.add("E_Caida", E_Caida);
    f.add("cont", cont);
    f.add("lamento", lamento);
}

void PersonajeAnimatorScript::listOperations(engine::Operations& ops) {
    ops.addWithInt("PaseDeBalon", [this](int v) { PaseDeBalon(static_cast<float>(v)); });
    ops.addWithInt("CambiarDeCorrer", [this](int v) { CambiarDeCorrer(v != 0); });
    ops.add("Caida", [this] { Caida(); });
    ops.add("Lamento", [this] { Lamento(); });
}

}  // namespace zintaro
