// A second world run beside the program's own (a run played again from its recording): a world with a
// state of its own, silent, without vibration, left out of the trace, its stored values kept apart and
// its files in a folder of its own, so that nothing it does reaches the first world or the player's files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/world.h"

namespace engine {

class SideWorld {
public:
    SideWorld();
    ~SideWorld();
    SideWorld(const SideWorld&) = delete;
    SideWorld& operator=(const SideWorld&) = delete;

    // Runs the call with this world current on the calling thread; the world current before comes back
    // after.
    void inside(const std::function<void()>& call);
    World& world() { return *world_; }

    // This world's clock (set between calls: a drawing's frame time).
    time::Clock& clock() { return world_->state().clock; }

    // While shown, the program draws this world in place of its own, through draw().
    void setShown(bool shown);
    static SideWorld* shown();
    // Calls drawWorld with this world inside, after the before-drawing call and before the after one.
    void draw(const std::function<void(World&)>& drawWorld);
    void setDrawCalls(std::function<void()> before, std::function<void()> after);

private:
    std::filesystem::path dataDirectory_;
    std::unique_ptr<World> world_;
    std::function<void()> beforeDrawing_;
    std::function<void()> afterDrawing_;
};

}  // namespace engine
