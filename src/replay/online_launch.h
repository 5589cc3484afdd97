// What the command line asked the game to open straight into (--daily, --race ENTRY, --watch ENTRY):
// carried out on the home screen once the online service has answered, and the first launch's note
// has been read.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class OnlineLaunch : public engine::ComponentOf<OnlineLaunch> {
public:
    static constexpr const char* kTypeName = "OnlineLaunch";

    // "", "waiting", "started", or why it could not be done.
    std::string state;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void fetchRun(std::int64_t run, bool race);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zintaro
