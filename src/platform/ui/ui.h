// The UI model: a screen-space canvas with labels, images and buttons placed in UI units.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

using Color = glm::vec4;

// Root of a screen-space UI tree. UI units: the reference size scales to fit the screen, its shorter
// side to the screen's shorter side (see ui_layout.h).
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    Vec2 referenceSize{1280.0f, 720.0f};
    int sortOrder = 0;
    void listFields(Fields& f) const override;
};

// Pixels per UI unit of a canvas: the smaller of (screen's shorter side / reference's shorter side)
// and (screen's longer side / reference's longer side). The interface thus follows the screen's
// shorter side, so a 720 x 1280 phone held upright draws it as large as a 1280 x 720 screen, and the
// reference, turned to the screen's way round, always fits.
float canvasScale(Vec2 screenPixels, Vec2 referenceSize);

// Placement of a UI element inside its parent's rectangle: an anchor point (0..1 of the parent,
// from the bottom-left), the element's size in UI units, and its pivot. The object's local position
// (x, y) is the offset of the pivot from the anchor point; its local scale scales the element.
class UIRect : public ComponentOf<UIRect> {
public:
    static constexpr const char* kTypeName = "UIRect";
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    // Stretches the element over its whole parent, ignoring size.
    bool stretch = false;

    // Where the element goes instead on a screen taller than wide; the offset then replaces the
    // object's local position.
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 size{100.0f, 100.0f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 offset{0.0f};
    };
    std::optional<Placement> portrait;
    void listFields(Fields& f) const override;
};

class Label : public ComponentOf<Label> {
public:
    static constexpr const char* kTypeName = "Label";
    enum class Align { Left, Center, Right };
    std::string text;
    Color color{1.0f};
    float fontSize = 32.0f;  // UI units
    Align align = Align::Center;
    bool bold = false;
    void listFields(Fields& f) const override;
};

class Image : public ComponentOf<Image> {
public:
    static constexpr const char* kTypeName = "Image";
    Color color{1.0f};
    std::string sprite;  // a named picture the renderer knows; empty for a plain rectangle
    float cornerRadius = 0.0f;
    // The image's scale is its object's local scale (the countdown bar shrinks along x).
    Vec3 scale() const;
    void setScale(const Vec3& s);
    void listFields(Fields& f) const override;
};

// A clickable element; a click calls a named operation of a component (bound in the scene).
class Button : public ComponentOf<Button> {
public:
    static constexpr const char* kTypeName = "Button";
    bool interactable = true;
    // A control over the play itself (a run's pause button): keys reach it by Tab alone, and while it is
    // the only one shown the arrows, Enter and Space stay the game's (platform/ui/ui_focus.h).
    bool overPlay = false;

    void bind(Component& target, std::string operation, std::optional<int> argument = std::nullopt);
    // A click as the player makes it: nothing unless the button is shown and interactable.
    bool click();
    const std::string& operation() const { return operation_; }

    void listFields(Fields& f) const override;

private:
    Ref<Component> target_;
    std::string operation_;
    std::optional<int> argument_;
};

}  // namespace engine
