// Counting characters for the achievements: asked of the roster on the run's line-up object.
#include "services/character_count.h"

#include "common/character_roster.h"
#include "common/object_names.h"
#include "platform/engine.h"

namespace zintaro {

namespace {
const CharacterRoster* roster() {
    engine::GameObject* holder = engine::scene::find(names::kControladorPersonajes);
    return holder ? holder->get<CharacterRoster>() : nullptr;
}
}  // namespace

int lineUpLength() {
    const CharacterRoster* r = roster();
    return r ? r->lineUpLength() : 0;
}

bool characterAvailable(int id) {
    const CharacterRoster* r = roster();
    return r && r->characterAvailable(id);
}

}  // namespace zintaro
