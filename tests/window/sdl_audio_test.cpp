// SDL's audio device with our mixer: it opens on a thread of its own without holding up a call, loops
// played meanwhile sound on it, the mix reaches the device as played, and without a device the sources
// answer as the null backend after one log line.
#include "platform/window/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/render/presentation.h"

namespace {

using engine::AudioSource;

// A clip of one steady level, long enough to outlast a test.
void installSteadyClip(std::int16_t level) {
    engine::presentation::Table table;
    table.clips.push_back({"steady", [level] {
                               engine::presentation::Clip clip;
                               clip.samples.assign(static_cast<std::size_t>(engine::presentation::kSampleRate) * 2 * 5,
                                                   level);
                               return clip;
                           }});
    engine::presentation::install(table);
}

struct DeviceCase {
    const char* name;
    const char* driver;
    bool opens;
};

class SdlAudioTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SdlAudioTest, SourcesPlayedWhileTheDeviceOpensAreHandedToIt) {
    const DeviceCase& c = GetParam();
    engine::log::setEchoToStandardError(false);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    installSteadyClip(1000);
    engine::log::Capture log;
    {
        engine::World world;
        AudioSource& once = world.create("once").add<AudioSource>();
        once.clip = "steady";
        AudioSource& loop = world.create("loop").add<AudioSource>();
        loop.clip = "steady";
        loop.loop = true;

        auto device = engine::openSdlAudio();
        ASSERT_TRUE(device);
        EXPECT_EQ(&engine::audio::backend(), device.get()) << "installed while it opens";
        device->setListenerEnabled(false);
        once.play();
        loop.play();
        EXPECT_FALSE(once.isPlaying()) << "a one-shot before the device is there is dropped";
        EXPECT_TRUE(loop.isPlaying());
        device->finishOpening();
        EXPECT_TRUE(loop.isPlaying()) << "the loop goes on on the device (or the null backend)";
        EXPECT_FALSE(once.isPlaying());
        // A five-second clip on a device is still playing; with none a one-shot is over at once.
        once.play();
        EXPECT_EQ(once.isPlaying(), c.opens);
        loop.stop();
        EXPECT_FALSE(loop.isPlaying());
        // A clip the game never made plays the blip in its place, with one warning however often.
        AudioSource& unknown = world.create("unknown").add<AudioSource>();
        unknown.clip = "never-made";
        unknown.play();
        unknown.play();
        int absent = 0, blips = 0;
        for (const engine::log::Line& line : log.lines()) {
            absent += line.text.starts_with("audio: no audio device") ? 1 : 0;
            blips += line.text.starts_with("audio: no clip named \"never-made\"") ? 1 : 0;
        }
        EXPECT_EQ(absent, c.opens ? 0 : 1);
        EXPECT_EQ(blips, c.opens ? 1 : 0);
        device.reset();
        EXPECT_NE(&engine::audio::backend(), nullptr);
    }
    unsetenv("SDL_AUDIODRIVER");
    engine::presentation::install({});
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioTest,
                         ::testing::Values(DeviceCase{"dummy_device", "dummy", true},
                                           DeviceCase{"no_device", "no-such-driver", false}),
                         [](const ::testing::TestParamInfo<DeviceCase>& p) { return std::string(p.param.name); });

// SDL's disk driver writes what the device is fed to a file: the mix at the source's volume arrives
// there, and once the listener is switched off only silence follows.
TEST(SdlAudioOutput, TheMixReachesTheDeviceAndTheListenerSilencesIt) {
    engine::log::setEchoToStandardError(false);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zintaro-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    installSteadyClip(1000);
    constexpr std::uintmax_t kBuffer = 1024 * 4;  // the device's buffer: 1024 stereo 16-bit frames
    // Waits for the file to hold `bytes`, giving up after some twenty seconds.
    auto waitForBytes = [&file](std::uintmax_t bytes) {
        for (int i = 0; i < 2000; ++i) {
            std::error_code error;
            if (std::filesystem::file_size(file, error) >= bytes && !error) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    std::uintmax_t silencedAt = 0;
    {
        engine::World world;
        AudioSource& loop = world.create("loop").add<AudioSource>();
        loop.clip = "steady";
        loop.loop = true;
        loop.volume = 0.5f;
        auto device = engine::openSdlAudio();
        device->finishOpening();
        loop.play();
        ASSERT_TRUE(waitForBytes(8 * kBuffer));
        std::error_code error;
        silencedAt = std::filesystem::file_size(file, error);
        device->setListenerEnabled(false);
        // What was mixed before the switch may still be on its way into the file (a buffer in the
        // driver, and what the file's own buffering holds back): the last of a longer stretch after
        // it must be silent.
        ASSERT_TRUE(waitForBytes(silencedAt + 32 * kBuffer));
        device.reset();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    engine::presentation::install({});

    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples(std::filesystem::file_size(file) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    std::filesystem::remove(file);
    const std::size_t silenced = static_cast<std::size_t>(silencedAt / 2);
    int heard = 0, other = 0;
    for (std::size_t i = 0; i < silenced; ++i) {
        heard += samples[i] == 500;
        other += samples[i] != 500 && samples[i] != 0;
    }
    EXPECT_GT(heard, 1024) << "the source at half volume is on the device";
    EXPECT_EQ(other, 0) << "nothing but the source's level and silence";
    const std::size_t settled = samples.size() - 8 * kBuffer / 2;
    ASSERT_GT(settled, silenced);
    for (std::size_t i = settled; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0) << "sample " << i << " after the switch";
}

}  // namespace
