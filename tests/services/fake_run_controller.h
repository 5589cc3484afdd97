// A run controller stand-in: found as the services find the real one, it counts VideoVisto and reloads
// "gameplay" as the real one does.
#pragma once

#include "common/object_names.h"
#include "common/run_reward.h"
#include "platform/engine.h"

namespace services_test {

class ControladorJuego : public engine::ComponentOf<ControladorJuego>, public zintaro::RunReward {
public:
    static constexpr const char* kTypeName = "ControladorJuego";
    static inline int videosVistos = 0;

    void VideoVisto() override {
        ++videosVistos;
        engine::scene::load("gameplay");
    }
    void listOperations(engine::Operations& ops) override {
        ops.add("VideoVisto", [this] { VideoVisto(); });
    }
};

// A "gameplay" with only the controller, on the object the run uses.
inline void registerFakeGameplay(engine::World& world) {
    world.registerScene("gameplay",
                        [](engine::World& w) { w.create(zintaro::names::kControladorJuegoo).add<ControladorJuego>(); });
}

}  // namespace services_test
