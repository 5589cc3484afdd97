// The launch scene's two components: the flow keys' launch values, then the translations and the home scene.
#pragma once

#include "platform/engine.h"

namespace zintaro {

// Stores the launch values of the flow keys before its first frame.
class logoControler : public engine::ComponentOf<logoControler> {
public:
    static constexpr const char* kTypeName = "logoControler";
    void onStart() override;
};

// Loads the translations and goes on to the home scene at once; the launch scene has no waiting time.
class logo : public engine::ComponentOf<logo> {
public:
    static constexpr const char* kTypeName = "logo";
    void onStart() override;
};

}  // namespace zintaro
