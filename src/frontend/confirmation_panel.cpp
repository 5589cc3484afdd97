// Showing and hiding the question asked before an erasure.
#include "frontend/confirmation_panel.h"

namespace zintaro {

bool ConfirmationPanel::isOpen() const { return panel && panel->activeSelf(); }

void ConfirmationPanel::Open() {
    if (!panel) return;
    panel->setActive(true);
    if (menu) menu->setActive(false);
    // A key press now starts on Cancel.
    if (engine::Button* cancel = cancelButton.get()) engine::ui_focus::focus(*cancel);
}

void ConfirmationPanel::Cancel() {
    if (!panel) return;
    panel->setActive(false);
    if (menu) menu->setActive(true);
}

void ConfirmationPanel::listFields(engine::Fields& f) const {
    f.add("panel", panel);
    f.add("menu", menu);
    f.add("cancelButton", cancelButton);
    f.add("open", isOpen());
}

void ConfirmationPanel::listOperations(engine::Operations& ops) {
    ops.add("Open", [this] { Open(); });
    ops.add("Cancel", [this] { Cancel(); });
}

}  // namespace zintaro
