// The home menu's question before Reset erases everything the player has: record, totals, characters.
#pragma once

#include "frontend/confirmation_panel.h"
#include "frontend/home_controller.h"
#include "platform/engine.h"

namespace zintaro::home_parts {

// The panel starts hidden; `menu` is hidden while it is open. Erase calls the home controller's reset.
ConfirmationPanel& eraseConfirmation(engine::World& w, engine::GameObject& canvas, engine::GameObject& menu,
                                     HomeController& home);

}  // namespace zintaro::home_parts
