// Today's challenge: the day's seed from the service (the same for every player), its own board, and
// the ghost of the day's best run to race. Without the service the button says it needs it, and the
// game plays on.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace zintaro {

// Asks the service for today's challenge and its best run, arms the day's seed and loads the run
// scene; `problem` gets the text to show instead when the service is not there.
void startDailyChallenge(std::function<void(const std::string&)> problem);

class DailyChallenge : public engine::ComponentOf<DailyChallenge> {
public:
    static constexpr const char* kTypeName = "DailyChallenge";
    // How long the line saying why it cannot start stays.
    static constexpr float kMessageSeconds = 4.0f;

    engine::Ref<engine::Label> message;
    bool starting = false;
    float messageLeft = 0.0f;

    void Jugar();

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zintaro
