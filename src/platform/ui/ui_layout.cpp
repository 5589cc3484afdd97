// UI layout: a walk down each canvas, placing every element inside its parent's rectangle.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <limits>

#include "platform/core/object.h"

namespace engine::ui_layout {

namespace {

template <class T>
const T* enabledComponent(const GameObject& o) {
    const T* c = o.get<T>();
    return (c && c->enabled) ? c : nullptr;
}

// What stays the same over one canvas's walk.
struct Walk {
    float canvasScale = 1.0f;  // pixels per UI unit
    bool portrait = false;
    float minimumTouchUnits = 0.0f;
    Vec2 screenUnits{0.0f};  // the screen in UI units
    Layout* layout = nullptr;
};

// Rectangles in UI units from the canvas's bottom-left; `scale` is the product of the parents' scales.
// `inButton`: the element is a part of a button (its caption, its icon), which the button's own touch covers.
void place(const GameObject& o, Vec2 parentPosition, Vec2 parentSize, Vec2 parentScale, const Walk& walk,
           bool inButton) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    const Vec2 ownScale(o.localScale().x, o.localScale().y);
    Vec2 offset(o.localPosition().x, o.localPosition().y);
    Vec2 position = parentPosition, size = parentSize;
    if (const UIRect* r = o.get<UIRect>()) {
        Vec2 anchor = r->anchor, pivot = r->pivot, ownSize = r->size;
        if (walk.portrait && r->portrait) {
            anchor = r->portrait->anchor;
            pivot = r->portrait->pivot;
            ownSize = r->portrait->size;
            offset = r->portrait->offset;
        }
        if (r->stretch) {
            size = parentSize * ownScale;
            const Vec2 pivotPoint = parentPosition + pivot * parentSize + offset * parentScale;
            position = pivotPoint - pivot * size;
        } else {
            size = ownSize * parentScale * ownScale;
            const Vec2 pivotPoint = parentPosition + anchor * parentSize + offset * parentScale;
            position = pivotPoint - pivot * size;
        }
    }
    // A shrinking bar may reach a negative scale for a frame; it is then simply not there.
    size = glm::max(size, Vec2(0.0f));
    const Vec2 scale = parentScale * ownScale;

    Element e;
    e.object = &o;
    e.image = enabledComponent<Image>(o);
    e.label = enabledComponent<Label>(o);
    Button* button = o.get<Button>();
    if (button && button->enabled) {
        e.button = button;
        // A button never comes out smaller than a fingertip: it grows about its centre, and one grown past an
        // edge of the screen is moved back in, whole.
        const Vec2 grown = glm::max(size, Vec2(walk.minimumTouchUnits));
        if (grown != size) {
            position -= (grown - size) * 0.5f;
            size = grown;
            position = glm::clamp(position, Vec2(0.0f), glm::max(walk.screenUnits - size, Vec2(0.0f)));
        }
    }
    const bool isButton = button && button->enabled;
    e.blocksTouches = !isButton && !inButton && e.image && e.image->color.a > 0.0f;
    e.rect = {position * walk.canvasScale, size * walk.canvasScale};
    e.pixelsPerUnit = walk.canvasScale * std::abs(scale.y);
    if (e.image || e.label || button) walk.layout->elements.push_back(e);

    for (const GameObject* child : o.children()) place(*child, position, size, scale, walk, inButton || isButton);
}

bool underAnotherCanvas(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (enabledComponent<Canvas>(*p)) return true;
    return false;
}

}  // namespace

float minimumTouchPixels(float dotsPerInch, float pixelsPerPoint) {
    if (dotsPerInch <= 0.0f) dotsPerInch = kAssumedDotsPerInch;
    return std::max(kMinimumTouchPixels * std::max(pixelsPerPoint, 1.0f),
                    kMinimumTouchMillimetres / 25.4f * dotsPerInch);
}

void build(const World& world, Vec2 screen, Layout& layout, float dotsPerInch, float pixelsPerPoint) {
    layout.elements.clear();
    layout.canvases.clear();
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = enabledComponent<Canvas>(*o);
        // A canvas inside another is laid out as part of the outer one.
        if (canvas && !underAnotherCanvas(*o)) layout.canvases.push_back(canvas);
    }
    // Lower sort orders first, equal ones in creation order: an insertion sort of the few canvases, which
    // unlike std::stable_sort takes no memory (a key's focus lays the interface out during a run).
    for (std::size_t i = 1; i < layout.canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && layout.canvases[j]->sortOrder < layout.canvases[j - 1]->sortOrder; --j)
            std::swap(layout.canvases[j], layout.canvases[j - 1]);
    const float touchPixels = minimumTouchPixels(dotsPerInch, pixelsPerPoint);
    for (const Canvas* canvas : layout.canvases) {
        const float scale = canvasScale(screen, canvas->referenceSize);
        if (scale <= 0.0f) continue;
        const Walk walk{scale, screen.y > screen.x, touchPixels / scale, screen / scale, &layout};
        const GameObject& root = canvas->object();
        for (const GameObject* child : root.children())
            place(*child, Vec2(0.0f), screen / scale, Vec2(root.localScale().x, root.localScale().y), walk, false);
    }
}

void noteShown(Layout& layout, double now) {
    layout.shownBefore.swap(layout.shown);
    layout.shown.clear();
    for (const Element& e : layout.elements) {
        if (e.button.handle().slot == 0) continue;
        double since = now;
        for (const Shown& before : layout.shownBefore)
            if (before.button.handle() == e.button.handle()) since = before.since;
        layout.shown.push_back({e.button, since});
    }
}

double shownSince(const Layout& layout, const Button* button) {
    for (const Shown& s : layout.shown)
        if (s.button.get() == button) return s.since;
    return std::numeric_limits<double>::infinity();
}

Button* buttonAt(const Layout& layout, Vec2 pixel) {
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        if (!it->rect.contains(pixel)) continue;
        if (it->blocksTouches) return nullptr;
        if (it->button.handle().slot == 0) continue;
        // The front-most button decides: one gone, hidden or switched off since is pressed by nobody.
        Button* button = it->button.get();
        return button && button->isLive() && button->interactable ? button : nullptr;
    }
    return nullptr;
}

}  // namespace engine::ui_layout
