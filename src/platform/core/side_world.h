// A second world run beside the current one (a run played again from its recording): its own clock,
// input, random generator, kept-apart stored values and data folder, effects queues, silent, without
// vibration and left out of the trace,
// so that nothing it does reaches the first world or the player's files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/audio/null_audio.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/effects.h"
#include "platform/storage/settings.h"

namespace engine {

class SideWorld {
public:
    // Builds the world without disturbing the current one, which stays current.
    SideWorld();
    ~SideWorld();
    SideWorld(const SideWorld&) = delete;
    SideWorld& operator=(const SideWorld&) = delete;

    // Runs the call with this world current and everything of its own in place; the first world's
    // come back after. Calls do not nest.
    void inside(const std::function<void()>& call);
    // Only inside().
    World& world() { return *world_; }

    // The clock this world finds on its next inside() (set between calls: a drawing's frame time).
    time::Parked& parkedClock() { return clock_; }

    // While shown, the program draws this world in place of its own, through draw().
    void setShown(bool shown);
    static SideWorld* shown();
    // Calls drawWorld with this world inside, after the before-drawing call and before the after one.
    void draw(const std::function<void(World&)>& drawWorld);
    void setDrawCalls(std::function<void()> before, std::function<void()> after);

private:
    void swapAll();

    std::unique_ptr<World> world_;
    time::Parked clock_;
    random::Parked generator_;
    input::Parked input_;
    settings::ScratchLayer stored_{std::in_place};
    std::filesystem::path dataDirectory_;
    std::filesystem::path parkedDataDirectory_;
    World* parkedWorld_ = nullptr;
    audio::NullBackend silence_;
    audio::Backend* parkedAudio_ = nullptr;
    bool parkedTraceSuspended_ = false;
    // No buzz from a run played again, and its bursts and trails drawn only while it is the one shown.
    std::function<void(int)> parkedVibrator_;
    effects::Parked effects_;
    bool in_ = false;
    std::function<void()> beforeDrawing_;
    std::function<void()> afterDrawing_;
};

}  // namespace engine
