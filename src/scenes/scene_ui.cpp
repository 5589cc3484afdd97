// The scenes' interface helpers.
#include "scenes/scene_ui.h"

#include <algorithm>

#include "localisation/i18n.h"

namespace zintaro::scene_ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Builds interface objects in layers: element makes a placed rectangle, label and image add
// something drawn to it, and the text and button helpers combine those. Each returns a reference,
// so the caller can adjust the result afterwards. place and placeInPortrait work on a finished
// element; the second also refits the text children it finds, so captions must already be there
// with their final size when it is called.
GameObject& canvas(World& w, const char* name, Vec2 referenceSize) {
    GameObject& o = w.create(name);
    o.add<engine::Canvas>().referenceSize = referenceSize;
    return o;
}

GameObject& element(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject& o = w.create(name, &parent);
    engine::UIRect& rect = o.add<engine::UIRect>();
    rect.anchor = anchor;
    rect.size = size;
    o.setLocalPosition(Vec3(offset, 0.0f));
    return o;
}

GameObject& fullLayer(World& w, const char* name, GameObject& parent) {
    GameObject& o = w.create(name, &parent);
    o.add<engine::UIRect>().stretch = true;
    return o;
}

engine::Label& label(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 offset, const char* text,
                     float fontSize, Color color, float width) {
    // The box is 1.4 times the font size high, so a 30-unit text gets 42 units.
    GameObject& o = element(w, name, parent, anchor, Vec2(width, fontSize * 1.4f), offset);
    engine::Label& l = o.add<engine::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    l.bold = true;
    return l;
}

engine::Label& fixedText(World& w, const char* key, GameObject& parent, Vec2 anchor, Vec2 offset, const char* english,
                         float fontSize, Color color, float width) {
    engine::Label& l = label(w, key, parent, anchor, offset, english, fontSize, color, width);
    l.object().add<I18N>();
    return l;
}

engine::Image& image(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset, Color color,
                     const char* sprite) {
    GameObject& o = element(w, name, parent, anchor, size, offset);
    engine::Image& i = o.add<engine::Image>();
    i.color = color;
    i.sprite = sprite;
    i.cornerRadius = 12.0f;
    return i;
}

// The margin on each side is 6% of the width but at least 10 units: a 240-unit button loses 14.4 a
// side and leaves 211.2, a 100-unit one loses 10 and leaves 80.
float captionWidth(float buttonWidth) { return buttonWidth - 2.0f * std::max(10.0f, 0.06f * buttonWidth); }

namespace {

// A caption may take two lines where one would shrink too far: its box is nearly the button's height.
float captionHeight(float buttonHeight, float fontSize) { return std::max(fontSize * 1.4f, 0.86f * buttonHeight); }

}  // namespace

engine::Button& button(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                       engine::Component& target, const char* operation, const char* key, const char* english,
                       float fontSize, std::optional<int> argument, Color faceColor) {
    engine::Image& face = image(w, name, parent, anchor, size, offset, faceColor, "button");
    engine::Button& b = face.object().add<engine::Button>();
    b.bind(target, operation, argument);
    engine::Label& caption =
        fixedText(w, key, face.object(), Vec2(0.5f), {}, english, fontSize, kButtonText, captionWidth(size.x));
    // Replaces the one-line height set by label: with font size 28 on a button 72 high, the box
    // grows from 39.2 to 61.92, room for a second line.
    caption.object().get<engine::UIRect>()->size.y = captionHeight(size.y, fontSize);
    return b;
}

// The element's object must already have a UIRect. Its size and any portrait placement are left as
// they were.
void place(engine::Component& element, Vec2 anchor, Vec2 pivot, Vec2 offset) {
    engine::UIRect* rect = element.object().get<engine::UIRect>();
    rect->anchor = anchor;
    rect->pivot = pivot;
    element.object().setLocalPosition(Vec3(offset, 0.0f));
}

void placeInPortrait(engine::Component& element, Vec2 anchor, Vec2 pivot, Vec2 offset, std::optional<Vec2> size) {
    engine::UIRect* rect = element.object().get<engine::UIRect>();
    // Without a given size the current one is copied here, so a later change to the rectangle's
    // size does not reach the portrait placement.
    rect->portrait = engine::UIRect::Placement{anchor, size.value_or(rect->size), pivot, offset};
    if (!size) return;
    // A narrower button keeps its caption inside it, clear of its edges; a lower one keeps it within
    // its height.
    const bool isButton = element.object().get<engine::Button>() != nullptr;
    // A button's text must stay clear of its margins, while text in a plain element may use the
    // full width.
    const float room = isButton ? captionWidth(size->x) : size->x;
    for (GameObject* child : element.object().children()) {
        engine::UIRect* caption = child->get<engine::UIRect>();
        const engine::Label* text = child->get<engine::Label>();
        // Children that are not text, or have no rectangle, keep their one placement.
        if (!caption || !text) continue;
        // Outside a button the caption's own height is taken, so the test below can then fail on
        // width alone.
        const float height = isButton ? captionHeight(size->y, text->fontSize) : caption->size.y;
        if (caption->size.x <= room && caption->size.y <= height) continue;
        const Vec3 at = child->localPosition();
        // Only the box changes; anchor, pivot and offset repeat the usual placement. When a button
        // narrows from 240 to 170 units, its caption goes from 211.2 to 149.6, and min keeps an
        // already narrower caption from being widened.
        caption->portrait = engine::UIRect::Placement{caption->anchor, Vec2(std::min(room, caption->size.x), height),
                                                      caption->pivot, Vec2(at.x, at.y)};
    }
}

engine::Button& symbolButton(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                             engine::Component& target, const char* operation, const char* symbol) {
    engine::Image& face = image(w, name, parent, anchor, size, offset, kButtonYellow, "button");
    engine::Button& b = face.object().add<engine::Button>();
    b.bind(target, operation);
    // The symbol takes 60% of the button's height: 72 gives a font size of 43.2 in a box 60.48
    // high. It is made with label, not fixedText, so no I18N is attached.
    label(w, "simbolo", face.object(), Vec2(0.5f), {}, symbol, size.y * 0.6f, kButtonText, size.x);
    return b;
}

}  // namespace zintaro::scene_ui
