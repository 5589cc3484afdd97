// The services object: the edition flag read by the run, and the social and analytics start-up.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class Services : public engine::ComponentOf<Services> {
public:
    static constexpr const char* kTypeName = "Services";

    bool isPremium = false;
    // The one services object; absent until one is created (the run then treats the game as not premium),
    // and again once it is gone or its world is.
    static engine::Ref<Services> instance;

    void onCreate() override;
    void onStart() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
