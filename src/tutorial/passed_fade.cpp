// Fading the obstacles the tutorial's pair has passed: every colour of a defender's figure and of a cone's
// parts takes the same opacity.
#include "tutorial/passed_fade.h"

#include <algorithm>

namespace zintaro {

namespace {
void fade(engine::Figure& f, float a) {
    for (engine::Color* c : {&f.top, &f.sleeves, &f.bottoms, &f.stockings, &f.shoes, &f.skin, &f.hairColor,
                             &f.numberColor, &f.patternColor})
        c->a = a;
}

void fade(engine::GameObject& o, float a) {
    if (engine::MeshRenderer* r = o.get<engine::MeshRenderer>()) r->material.color.a = a;
    if (engine::Figure* f = o.get<engine::Figure>()) fade(*f, a);
    for (engine::GameObject* child : o.children()) fade(*child, a);
}
}  // namespace

float PassedFade::opacityAt(float z) const {
    if (largo <= 0.0f) return z < desde ? minimo : 1.0f;
    return std::clamp(1.0f - (desde - z) / largo, minimo, 1.0f);
}

void PassedFade::onFrame() {
    engine::scene::forEachWithTag("Enemigo", [&](engine::GameObject& o) { fade(o, opacityAt(o.position().z)); });
}

void PassedFade::listFields(engine::Fields& f) const {
    f.add("desde", desde);
    f.add("largo", largo);
    f.add("minimo", minimo);
}

}  // namespace zintaro
