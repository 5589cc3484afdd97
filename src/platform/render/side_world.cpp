// The second world's own state made ready: silence, no trace, stored values kept apart, a folder of its own.
#include "platform/render/side_world.h"

#include <stdlib.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/device/device.h"
#include "platform/storage/settings.h"

namespace engine {

namespace {
// Only the program's thread shows a side world.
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

SideWorld::SideWorld() : dataDirectory_(makeFolder()), world_(std::make_unique<World>(World::OwnState{})) {
    world_->setPlayedForShow(true);
    inside([this] {
        trace::setSuspended(true);
        device::setDataDirectory(dataDirectory_);
        settings::beginScratch();
        // Its sound is the null backend's and it has no vibrator: both are a new world's defaults.
    });
}

SideWorld::~SideWorld() {
    if (shownWorld == this) shownWorld = nullptr;
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
}

void SideWorld::inside(const std::function<void()>& call) {
    const World::Entered here(*world_);
    call();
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
