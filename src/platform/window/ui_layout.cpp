// UI layout: a walk down each canvas, placing every element inside its parent's rectangle.
#include "platform/window/ui_layout.h"

#include <algorithm>

#include "platform/object.h"

namespace engine::ui_layout {

namespace {

// Turns the world's canvases into one flat list of elements with pixel rectangles, and finds the
// button under a pixel. build gathers the outermost canvases in sortOrder and has place walk down
// from each one's children. A parent enters the list before its children and a lower canvas before
// a higher one; buttonAt relies on that order when it searches from the end.
template <class T>
const T* enabledComponent(const GameObject& o) {
    const T* c = o.get<T>();
    return (c && c->enabled) ? c : nullptr;
}

// Rectangles in UI units from the canvas's bottom-left; `scale` is the product of the parents' scales.
void place(const GameObject& o, Vec2 parentPosition, Vec2 parentSize, Vec2 parentScale, float canvasScale, Layout& layout) {
    // Leaves out the whole subtree. build has checked the canvas's own ancestors, so each object's
    // own state is enough here.
    if (!o.activeSelf() || o.isDestroyed()) return;
    const Vec2 ownScale(o.localScale().x, o.localScale().y);
    const Vec2 offset(o.localPosition().x, o.localPosition().y);
    Vec2 position = parentPosition, size = parentSize;
    // Without a UIRect the object passes its parent's rectangle on unchanged and its offset is not
    // used, but its scale still reaches its children.
    if (const UIRect* r = o.get<UIRect>()) {
        if (r->stretch) {
            // parentSize already holds the parents' scales. In a parent 800 wide, scale 0.5 and
            // pivot 0.5 give a width of 400 starting at 200.
            size = parentSize * ownScale;
            const Vec2 pivotPoint = parentPosition + r->pivot * parentSize + offset * parentScale;
            position = pivotPoint - r->pivot * size;
        } else {
            size = r->size * parentScale * ownScale;
            // With anchor and pivot 1, size 100, offset -10 and scales of 1 in a parent 800 wide,
            // the pivot lands at 790 and the left side at 690.
            const Vec2 pivotPoint = parentPosition + r->anchor * parentSize + offset * parentScale;
            position = pivotPoint - r->pivot * size;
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
    // A disabled button still adds an element below, but without e.button, so buttonAt passes over
    // it.
    if (button && button->enabled) e.button = button;
    e.rect = {position * canvasScale, size * canvasScale};
    e.pixelsPerUnit = canvasScale * std::abs(scale.y);
    if (e.image || e.label || button) layout.elements.push_back(e);

    for (const GameObject* child : o.children()) place(*child, position, size, scale, canvasScale, layout);
}

bool underAnotherCanvas(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (enabledComponent<Canvas>(*p)) return true;
    return false;
}

}  // namespace

void build(const World& world, Vec2 screen, Layout& layout) {
    layout.elements.clear();
    layout.canvases.clear();
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = enabledComponent<Canvas>(*o);
        // A canvas inside another is laid out as part of the outer one.
        if (canvas && !underAnotherCanvas(*o)) layout.canvases.push_back(canvas);
    }
    // Stable, so canvases of equal sortOrder keep the world's order.
    std::stable_sort(layout.canvases.begin(), layout.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* canvas : layout.canvases) {
        const Vec2 reference = glm::max(canvas->referenceSize, Vec2(1.0f));
        // The smaller ratio fits the whole reference: 1920 x 1080 over 1280 x 800 gives 1.35, and
        // the canvas is then about 1422 x 800 units.
        const float scale = std::min(screen.x / reference.x, screen.y / reference.y);
        // A screen side of 0 would otherwise be divided by zero below.
        if (scale <= 0.0f) continue;
        const GameObject& root = canvas->object();
        for (const GameObject* child : root.children())
            place(*child, Vec2(0.0f), screen / scale, Vec2(root.localScale().x, root.localScale().y), scale, layout);
    }
}

Button* buttonAt(const Layout& layout, Vec2 pixel) {
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        if (!it->rect.contains(pixel)) continue;
        Button* button = it->button.get();
        // A button that cannot be pressed does not block: the search goes on to those beneath it.
        if (button && button->isLive() && button->interactable) return button;
    }
    return nullptr;
}

}  // namespace engine::ui_layout
