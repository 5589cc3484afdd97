// UI elements: their fields and the button's click.
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"

namespace engine {

float canvasScale(Vec2 screen, Vec2 reference) {
    // Keeps both divisors at 1 or more, so a zero reference size cannot divide by zero.
    reference = glm::max(reference, Vec2(1.0f));
    const float shortSide = std::min(screen.x, screen.y), longSide = std::max(screen.x, screen.y);
    const float referenceShort = std::min(reference.x, reference.y), referenceLong = std::max(reference.x, reference.y);
    // With a 1280 x 720 reference, a 1024 x 768 screen gives min(768 / 720, 1024 / 1280) = 0.8:
    // the longer side limits it.
    return std::min(shortSide / referenceShort, longSide / referenceLong);
}

void Canvas::listFields(Fields& f) const { f.add("referenceSize", referenceSize); }

void UIRect::listFields(Fields& f) const {
    f.add("anchor", anchor);
    f.add("size", size);
    // Listed only when the element has a placement of its own for upright screens.
    if (portrait) {
        f.add("portraitAnchor", portrait->anchor);
        f.add("portraitSize", portrait->size);
    }
}

void Label::listFields(Fields& f) const { f.add("text", text); }

Vec3 Image::scale() const { return object().localScale(); }
void Image::setScale(const Vec3& s) { object().setLocalScale(s); }
void Image::listFields(Fields& f) const { f.add("scale", scale()); }

// The name is not checked here; an unknown operation shows up only at the click. Binding again
// replaces target, name and argument together.
void Button::bind(Component& target, std::string operation, std::optional<int> argument) {
    target_ = &target;
    operation_ = std::move(operation);
    argument_ = argument;
}

bool Button::click() {
    if (!isLive() || !interactable) return false;
    Component* target = target_.get();
    if (!target) return true;  // a button bound to nothing (or to a component that is gone) does nothing
    // Emitted before the operation runs, so the button's event comes ahead of any the operation
    // emits.
    if (trace::enabled()) {
        trace::Event e("button");
        e["object"] = object().name();
        trace::emit(e);
    }
    // The target's operations are gathered anew for each click and looked up by name.
    Operations ops;
    target->listOperations(ops);
    if (ops.call(operation_, argument_) != Operations::Result::Done)
        log::error("ui: button \"" + object().name() + "\" is bound to unknown operation \"" + operation_ + "\"");
    // True means the button took the click, even when the operation failed and was logged.
    return true;
}

void Button::listFields(Fields& f) const {
    f.add("interactable", interactable);
    f.add("onClick", operation_);
}

}  // namespace engine
