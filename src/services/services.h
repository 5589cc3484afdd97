// The services object: the edition flag read by the run, and the social start-up on creation.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class Services : public engine::ComponentOf<Services> {
public:
    static constexpr const char* kTypeName = "Services";

    bool isPremium = false;
    // The one services object; absent until one is created (the run then treats the game as not premium).
    static engine::Ref<Services> instance;

    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
