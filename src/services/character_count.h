// What the character achievements count: the run's line-up length and which roster entries are available.
#pragma once

namespace zintaro {

// Length of `_Personajes` of the line-up loader on "ControladorPersonajes"; 0 when there is none.
int lineUpLength();
// Whether the roster entry made afresh from `id` is available (its data file loads).
bool characterAvailable(int id);

}  // namespace zintaro
