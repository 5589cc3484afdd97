// The ask to delete the online data, kept per world until the session takes it.
#include "services/online/online_deletion.h"

#include "platform/core/world_state.h"

namespace zintaro::online {

namespace {
struct DeletionAsk : engine::WorldState::Part {
    bool asked = false;
};
const engine::WorldState::Registration<DeletionAsk> kDeletionPart;
DeletionAsk& ask() { return engine::WorldState::current().part<DeletionAsk>(); }
}  // namespace

void askToDeleteOnlineData() { ask().asked = true; }

bool deletionAsked(bool take) {
    const bool asked = ask().asked;
    if (take) ask().asked = false;
    return asked;
}

}  // namespace zintaro::online
