// A panel that buttons open and close: what a screen keeps out of the way until it is asked for.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace engine {

// Sits on the panel's own object: the panel is open while its object is active. The game's buttons
// open and close it through operations of their own.
class FoldingPanel : public ComponentOf<FoldingPanel> {
public:
    static constexpr const char* kTypeName = "FoldingPanel";

    bool isOpen() const;
    void open();
    void close();
    void toggle();

    void listFields(Fields& f) const override;
};

namespace ui {

// The button a press by name reaches (a script's "press", a test's click): the active object of that
// name, or else one shown but for the closed folding panels it lies in, which are opened first, as the
// player would open them. Null when neither is there or it has no button.
Button* buttonToPress(World& world, std::string_view name);

}  // namespace ui
}  // namespace engine
