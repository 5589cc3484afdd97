// A run controller stand-in: found by its type name, it counts VideoVisto and reloads "gameplay" as the real one does.
#pragma once

#include "platform/engine.h"

namespace services_test {

class ControladorJuego : public engine::ComponentOf<ControladorJuego> {
public:
    static constexpr const char* kTypeName = "ControladorJuego";
    static inline int videosVistos = 0;

    void VideoVisto() {
        ++videosVistos;
        engine::scene::load("gameplay");
    }
    void listOperations(engine::Operations& ops) override {
        ops.add("VideoVisto", [this] { VideoVisto(); });
    }
};

// A "gameplay" with only the controller, on the object the run uses.
inline void registerFakeGameplay(engine::World& world) {
    world.registerScene("gameplay", [](engine::World& w) { w.create("ControladorJuegoo").add<ControladorJuego>(); });
}

}  // namespace services_test
