// UI layout: where each canvas element lands on the screen, in drawing order, and which buttons a
// touch at a pixel would hit.
//
// A canvas's reference size is scaled as engine::canvasScale says (platform/ui/ui.h). The canvas itself covers the
// whole screen, so elements anchored to an edge or corner stay at that edge on any shape of screen; on a screen taller
// than wide an element with a portrait placement takes that one instead.
//
// Every button comes out at least a fingertip high and wide: 9 mm at the screen's density, and never
// under 44 px.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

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
    // A shown panel that is no part of a button: a touch on it reaches nothing under it.
    bool blocksTouches = false;
    PixelRect rect;
    float pixelsPerUnit = 1.0f;  // the canvas scale times the scales of the element and its parents
};

// Since when a button has stood in the layouts built one after another (seconds on the caller's clock).
struct Shown {
    Ref<Button> button;
    double since = 0.0;
};

struct Layout {
    std::vector<Element> elements;  // back to front
    // The buttons of the last layout noted as shown, and since when (noteShown).
    std::vector<Shown> shown;
    std::vector<Shown> shownBefore;  // scratch, kept for its room
    // Scratch space kept between frames so that a steady UI lays out without allocating.
    std::vector<const Canvas*> canvases;
};

inline constexpr float kMinimumTouchMillimetres = 9.0f;
inline constexpr float kMinimumTouchPixels = 44.0f;  // points: CSS pixels in a browser
// The density taken for a screen that states none: a phone's baseline.
inline constexpr float kAssumedDotsPerInch = 160.0f;

// The smallest height and width of a button in pixels at a density (0 when unknown) and a number of
// pixels per point: 9 mm, and never under 44 points.
float minimumTouchPixels(float dotsPerInch, float pixelsPerPoint = 1.0f);

// Lays out every enabled canvas on an active object (lower sort orders first) and the active objects under it.
// `dotsPerInch` is the screen's density in its pixels, 0 when unknown.
void build(const World& world, Vec2 screenPixels, Layout& layout, float dotsPerInch = 0.0f,
           float pixelsPerPoint = 1.0f);

// Notes that the layout just built is on screen at `now`: a button in it keeps the time it first
// appeared in an unbroken run of noted layouts, a new one takes `now`.
void noteShown(Layout& layout, double now);
// Since when a button has been shown, as noted; a very large time when it is not in the layout.
double shownSince(const Layout& layout, const Button* button);

// The button a touch at a pixel (from the bottom-left) presses: the front-most one under it, if it is
// shown and interactable and no panel lies over it there. A control that is hidden, switched off or
// covered takes no touch, and neither does one under it. Null if none.
Button* buttonAt(const Layout& layout, Vec2 pixel);

}  // namespace engine::ui_layout
