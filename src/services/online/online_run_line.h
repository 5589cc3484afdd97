// The game-over screen's line about the run online: "Checking your run…", then its rank today or why
// the service refused it. Hidden when the game plays offline.
#pragma once

#include <string>

#include "platform/engine.h"
#include "services/online/online_status.h"

namespace zintaro::online {

class OnlineRunLine : public engine::ComponentOf<OnlineRunLine> {
public:
    static constexpr const char* kTypeName = "OnlineRunLine";

    engine::Ref<engine::Label> texto;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

// The line for a status, in the player's language (English when the dictionary lacks a key); empty
// when there is nothing to say.
std::string onlineRunText(const OnlineStatus& status);

}  // namespace zintaro::online
