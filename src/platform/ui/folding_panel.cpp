// Folding panels, and pressing a button that lies in a closed one.
#include "platform/ui/folding_panel.h"

#include <vector>

#include "platform/core/object.h"

namespace engine {

bool FoldingPanel::isOpen() const { return object().activeSelf(); }
void FoldingPanel::open() { object().setActive(true); }
void FoldingPanel::close() { object().setActive(false); }
void FoldingPanel::toggle() { object().setActive(!isOpen()); }

void FoldingPanel::listFields(Fields& f) const { f.add("open", isOpen()); }

namespace ui {

namespace {

// The closed panels that alone keep `o` out of sight, outermost last; false when something else does.
bool hiddenOnlyByPanels(const GameObject& o, std::vector<FoldingPanel*>& panels) {
    if (o.isDestroyed() || !o.activeSelf()) return false;
    for (GameObject* p = o.parent(); p; p = p->parent()) {
        if (p->isDestroyed()) return false;
        if (p->activeSelf()) continue;
        FoldingPanel* panel = p->get<FoldingPanel>();
        if (!panel) return false;
        panels.push_back(panel);
    }
    return true;
}

}  // namespace

Button* buttonToPress(World& world, std::string_view name) {
    if (GameObject* o = world.find(name)) return o->get<Button>();
    std::vector<FoldingPanel*> panels;
    for (const auto& o : world.objects()) {
        if (o->name() != name) continue;
        panels.clear();
        Button* button = o->get<Button>();
        if (!button || !hiddenOnlyByPanels(*o, panels)) continue;
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) (*it)->open();
        return button;
    }
    return nullptr;
}

}  // namespace ui
}  // namespace engine
