// The online screens over a scene: the board, the name entry and the first launch's note, on a canvas
// of their own drawn over the scene's.
#pragma once

#include "platform/engine.h"

namespace zintaro::online_screens {

// Builds them all, hidden (the note shows itself when it is due), when an online service is in use;
// the board's object is "OnlineBoard". Gives the line that names a board entry's ghost raced in a run
// (null offline).
engine::Label* build(engine::World& w);

}  // namespace zintaro::online_screens
