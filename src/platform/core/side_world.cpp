// The second world's own clock, input, generator, stored values and files, exchanged with the first's
// around every call that runs it.
#include "platform/core/side_world.h"

#include <stdlib.h>

#include <cassert>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/device/device.h"

namespace engine {

namespace {
SideWorld* shownWorld = nullptr;

// A folder of its own for whatever the second world would write (records of kit calls, run files),
// removed with it: a temporary one, else one inside the data directory.
std::filesystem::path makeFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "side-world-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) return pattern;
    log::warning("world: no temporary folder for a side world's files; they go to one in the data directory");
    return device::dataDirectory() / "side-world";
}
}  // namespace

SideWorld::SideWorld() : dataDirectory_(makeFolder()), parkedDataDirectory_(dataDirectory_), parkedAudio_(&silence_) {
    parkedTraceSuspended_ = true;
    // The world's constructor takes the clock and input as they are: both are this world's by then.
    swapAll();  // no world is current in here yet
    world_ = std::make_unique<World>();
    swapAll();
}

SideWorld::~SideWorld() {
    if (shownWorld == this) shownWorld = nullptr;
    if (world_) {
        swapAll();
        world_.reset();
        // Gone with it: the first world comes back in its place.
        swapAll();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
}

void SideWorld::swapAll() {
    in_ = !in_;
    time::swapParked(clock_);
    random::swapParked(generator_);
    input::swapParked(input_);
    settings::swapScratch(stored_);
    parkedWorld_ = World::exchangeCurrent(parkedWorld_);
    std::filesystem::path folder = device::dataDirectory();
    device::setDataDirectory(parkedDataDirectory_);
    parkedDataDirectory_ = std::move(folder);
    audio::Backend* sound = &audio::backend();
    audio::setBackend(parkedAudio_);
    parkedAudio_ = sound;
    parkedTraceSuspended_ = trace::setSuspended(parkedTraceSuspended_);
    parkedVibrator_ = device::exchangeVibrator(std::move(parkedVibrator_));
    effects::swapParked(effects_);
}

void SideWorld::inside(const std::function<void()>& call) {
    assert(!in_ && "side world calls do not nest");
    swapAll();
    call();
    swapAll();
}

void SideWorld::setShown(bool shown) {
    if (shown) {
        shownWorld = this;
    } else if (shownWorld == this) {
        shownWorld = nullptr;
    }
}

SideWorld* SideWorld::shown() { return shownWorld; }

void SideWorld::setDrawCalls(std::function<void()> before, std::function<void()> after) {
    beforeDrawing_ = std::move(before);
    afterDrawing_ = std::move(after);
}

void SideWorld::draw(const std::function<void(World&)>& drawWorld) {
    inside([&] {
        if (beforeDrawing_) beforeDrawing_();
        drawWorld(*world_);
        if (afterDrawing_) afterDrawing_();
    });
}

}  // namespace engine
