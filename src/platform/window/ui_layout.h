// UI layout: where each canvas element lands on the screen, in drawing order, and which buttons a
// touch at a pixel would hit.
//
// A canvas's reference size is scaled by min(screen width / reference width, screen height / reference
// height), so the whole reference layout always fits; the canvas itself covers the whole screen, so
// elements anchored to an edge or corner stay at that edge on any shape of screen (portrait phones too).
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine::ui_layout {

// Pixels from the bottom-left corner of the screen.
struct PixelRect {
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    bool contains(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
};

// The object, image and label pointers are good only until the frame's destroyed objects are freed;
// the button is a safe reference because touches are matched against the layout of the frame before.
struct Element {
    const GameObject* object = nullptr;
    const Image* image = nullptr;  // drawn first
    const Label* label = nullptr;  // drawn over the image
    Ref<Button> button;
    PixelRect rect;
    float pixelsPerUnit = 1.0f;  // the canvas scale times the scales of the element and its parents
};

struct Layout {
    std::vector<Element> elements;  // back to front
    // Scratch space kept between frames so that a steady UI lays out without allocating.
    std::vector<const Canvas*> canvases;
};

// Lays out every enabled canvas on an active object (lower sort orders first) and the active objects under it.
void build(const World& world, Vec2 screenPixels, Layout& layout);

// The front-most button under a pixel (from the bottom-left) that is shown and interactable; null if none.
Button* buttonAt(const Layout& layout, Vec2 pixel);

}  // namespace engine::ui_layout
