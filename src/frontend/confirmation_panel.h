// A question asked before something the player made is erased: a panel with Cancel and the action's
// own button, over the menu it hides while it is open.
#pragma once

#include "platform/engine.h"

namespace zintaro {

// The panel's buttons are set in the scene: Cancel calls `Cancel`, and the action's button calls the
// action itself. Cancel is made first, so it is the panel's first button.
class ConfirmationPanel : public engine::ComponentOf<ConfirmationPanel> {
public:
    static constexpr const char* kTypeName = "ConfirmationPanel";

    engine::Ref<engine::GameObject> panel;
    // What the panel stands in front of: hidden while it is open, so nothing behind it takes a press.
    engine::Ref<engine::GameObject> menu;
    // The button a key or pad press starts on: Cancel, so that a hurried press loses nothing.
    engine::Ref<engine::Button> cancelButton;

    bool isOpen() const;
    void Open();
    void Cancel();

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
