// The first launch's note of what the online service is sent (the runs, a display name, daily event
// totals; nothing personal), shown once before anything is sent: go on, or switch Online off.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class OnlineNotice : public engine::ComponentOf<OnlineNotice> {
public:
    static constexpr const char* kTypeName = "OnlineNotice";

    engine::Ref<engine::GameObject> panel;

    bool isOpen() const;
    // Shown when a service is configured and the note was never read.
    void onStart() override;
    // Go on: requests may go from now on.
    void Continuar();
    // Switch Online off: nothing is sent, and the note is not shown again.
    void Apagar();

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
