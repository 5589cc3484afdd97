// The interface's icons, drawn in code as a few rounded shapes inside a square holder: home, characters,
// share, ranking, achievements and "more".
#pragma once

#include "platform/engine.h"

namespace zintaro::art {

enum class Icon { Home, Characters, Share, Ranking, Achievements, More };

// The side of the square the pieces are laid out in, in UI units.
inline constexpr float kIconSide = 60.0f;

// Adds the icon's pieces to `holder` (a UI element about kIconSide square): `ink` for the shape,
// `paper` for what is cut out of it (a door, a medal's face).
void drawIcon(engine::World& w, engine::GameObject& holder, Icon icon, engine::Color ink, engine::Color paper);

}  // namespace zintaro::art
