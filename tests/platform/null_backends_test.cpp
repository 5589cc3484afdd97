// The null backends: sound sources without a device (a loop plays on, a one-shot is over at once, an
// installed backend gets the calls and removing it brings the null one back); a run without a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/audio/null_audio.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/null_window.h"

namespace {

using namespace engine;

// Reports each source as playing whatever its state, so a one-shot that isPlaying() calls playing
// must have been answered by this object: the null backend says it is over.
class CountingAudio final : public audio::Backend {
public:
    int plays = 0, stops = 0;
    void play(const AudioSource&) override { ++plays; }
    void stop(const AudioSource&) override { ++stops; }
    bool isPlaying(const AudioSource&) const override { return true; }
    void setListenerEnabled(bool) override {}
};

TEST(NullBackends, SourcesWithoutADeviceAndWithOne) {
    log::setEchoToStandardError(false);
    World world;
    AudioSource& loop = world.create("crowd").add<AudioSource>();
    loop.loop = true;
    AudioSource& once = world.create("kick").add<AudioSource>();
    // The pointer form of dynamic_cast gives null on a mismatch, so a wrong backend fails the
    // expectation instead of throwing.
    EXPECT_NE(dynamic_cast<audio::NullBackend*>(&audio::backend()), nullptr)
        << "the null backend until one is installed";
    loop.play();
    once.play();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_FALSE(once.isPlaying()) << "a one-shot is over at once without a device";
    loop.stop();
    EXPECT_FALSE(loop.isPlaying());

    CountingAudio device;
    // The backend is handed over by address and device is a local declared after world, so it is
    // destroyed first. It has to be uninstalled before the test ends, or the audio layer would
    // keep a pointer to a dead object.
    audio::setBackend(&device);
    once.play();
    EXPECT_TRUE(once.isPlaying());
    once.stop();
    EXPECT_EQ(device.plays, 1);
    EXPECT_EQ(device.stops, 1);
    audio::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<audio::NullBackend*>(&audio::backend()), nullptr);
    // The count staying at 1 shows that this play no longer reaches the removed device.
    once.play();
    EXPECT_EQ(device.plays, 1);
}

TEST(NullBackends, ARunWithoutAWindowHasItsFixedFrameAndNoScreenshot) {
    log::setEchoToStandardError(false);
    World world;
    NullWindow window(0.02);
    EXPECT_TRUE(window.pollEvents(world));
    EXPECT_DOUBLE_EQ(window.frameSeconds(), 0.02);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zintaro-null-window-shot.png";
    EXPECT_FALSE(window.saveScreenshot(file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
