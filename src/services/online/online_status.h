// What the online service is doing, on an object kept across scenes: the dump and the game-over screen read it.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro::online {

// The name of the object that carries it.
inline constexpr const char* kOnlineServiceObject = "OnlineService";

class OnlineStatus : public engine::ComponentOf<OnlineStatus> {
public:
    static constexpr const char* kTypeName = "OnlineStatus";

    // The service answered a sign-in of this install.
    bool signedIn = false;
    // The last request found no service (the network or the service away).
    bool offline = false;
    // Runs waiting to be sent or to be verified.
    int queuedRuns = 0;
    // Run tokens held for the next runs (a run played without one stays on this device).
    int runTokens = 0;
    // The last run sent: "" (none yet), "queued" (kept until the service answers), "checking" (sent,
    // being replayed), "verified" or "rejected".
    std::string lastRun;
    int lastMetres = 0;
    // Ranks of the verified run's install on the boards, 0 when unknown.
    int rankToday = 0;
    int rankWeek = 0;
    int rankAll = 0;
    // The service's verdict on a refused run (drifted, too_soon, ...).
    std::string verdict;
    // The display name the service holds for this install ("" until the player gives one).
    std::string name;

    void listFields(engine::Fields& f) const override;
};

// The status in the world running on this thread, made (and kept across loads) on first use.
OnlineStatus& onlineStatus();
// The status when an online service is in use, else null.
OnlineStatus* findOnlineStatus();

}  // namespace zintaro::online
