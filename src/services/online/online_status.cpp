// The online service's status object.
#include "services/online/online_status.h"

namespace zintaro::online {

// Names the status fields for listing, and finds or creates the object that carries them in the
// current world.
void OnlineStatus::listFields(engine::Fields& f) const {
    f.add("signedIn", signedIn);
    f.add("offline", offline);
    f.add("queuedRuns", queuedRuns);
    f.add("runTokens", runTokens);
    f.add("lastRun", lastRun);
    f.add("lastMetres", lastMetres);
    f.add("rankToday", rankToday);
    f.add("rankWeek", rankWeek);
    f.add("rankAll", rankAll);
    f.add("verdict", verdict);
    f.add("name", name);
}

// Null without a world, the object or the component, so a reader can look without creating
// anything.
OnlineStatus* findOnlineStatus() {
    if (!engine::World::exists()) return nullptr;
    engine::GameObject* o = engine::World::current().find(kOnlineServiceObject);
    return o ? o->get<OnlineStatus>() : nullptr;
}

// Created on first use and kept across scene loads, so the figures outlast a scene; needs a
// current world.
OnlineStatus& onlineStatus() {
    if (OnlineStatus* s = findOnlineStatus()) return *s;
    engine::GameObject& o = engine::World::current().create(kOnlineServiceObject);
    engine::scene::keepAcrossLoads(o);
    return o.add<OnlineStatus>();
}

}  // namespace zintaro::online
