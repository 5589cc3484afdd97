// Arrow keys to "salto" and "giro"; later checks win, so the left arrow beats the right one.
#include "play/controlsalto.h"

namespace zintaro {

void controlsalto::onStart() { animator = object().get<engine::Animator>(); }

void controlsalto::onFrame() {
    using engine::input::Key;
    engine::Animator* a = animator.get();
    if (!a) return;
    a->setFloat("salto", engine::input::keyHeld(Key::Up) ? 0.5f : 0.0f);
    if (engine::input::keyHeld(Key::Right)) a->setFloat("giro", 0.5f);
    if (engine::input::keyUp(Key::Right)) a->setFloat("giro", 0.0f);
    if (engine::input::keyHeld(Key::Left)) a->setFloat("giro", -0.5f);
    if (engine::input::keyUp(Key::Left)) a->setFloat("giro", 0.0f);
}

void controlsalto::listFields(engine::Fields& f) const { f.add("animator", animator); }

}  // namespace zintaro
