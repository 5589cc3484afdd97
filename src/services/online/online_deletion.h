// The player's "Delete my online data": asked from the settings, carried out by the online session.
#pragma once

namespace zintaro::online {

// Asks the online session of the world running on this thread to have the service delete everything
// it holds for this install; once it has, the game forgets the install and the online switch goes off.
void askToDeleteOnlineData();
// Whether a deletion was asked and not yet carried out; takes the ask when `take` is true.
bool deletionAsked(bool take = false);

}  // namespace zintaro::online
