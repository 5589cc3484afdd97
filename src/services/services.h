// The services object: the edition flag read by the run, and the social and analytics start-up.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class Services : public engine::ComponentOf<Services> {
public:
    static constexpr const char* kTypeName = "Services";

    bool isPremium = false;
    // The one services object; absent until one is created (the run then treats the game as not premium).
    static engine::Ref<Services> instance;

    ~Services() override;
    void onCreate() override;
    void onStart() override;
    void listFields(engine::Fields& f) const override;

private:
    // The component `instance` was set to, so that a freed one never leaves a handle that a later
    // world could hand to another component.
    static const Services* instanceOwner;
};

}  // namespace zintaro
