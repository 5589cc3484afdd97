// The main menu's settings panel, built into the home scene's canvas.
#pragma once

#include "frontend/settings_panel.h"
#include "platform/engine.h"

namespace zintaro::home_parts {

// The panel starts hidden; `menu` is hidden while it is open.
SettingsPanel& settingsMenu(engine::World& w, engine::GameObject& canvas, engine::GameObject& menu);

}  // namespace zintaro::home_parts
