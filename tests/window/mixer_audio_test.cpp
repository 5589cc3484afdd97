// The SDL2_mixer device, which opens on a thread of its own: sources played at once, before it is open,
// still play on it; with no device they answer as the null backend, after one log line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "platform/engine.h"
#include "platform/presentation.h"
#include "platform/window/mixer_audio.h"

namespace {

using engine::AudioSource;

struct DeviceCase {
    const char* name;
    const char* driver;
    bool opens;
};

class MixerAudioTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(MixerAudioTest, SourcesPlayedBeforeTheDeviceIsOpenAreHeardOnIt) {
    const DeviceCase& c = GetParam();
    engine::log::setEchoToStandardError(false);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    engine::presentation::Table table;
    table.clips.push_back({"long", [] {
                               engine::presentation::Clip clip;
                               clip.samples.assign(static_cast<std::size_t>(engine::presentation::kSampleRate) * 2 * 5, 1000);
                               return clip;
                           }});
    engine::presentation::install(table);
    engine::log::Capture log;
    {
        engine::World world;
        AudioSource& once = world.create("once").add<AudioSource>();
        once.clip = "long";
        AudioSource& loop = world.create("loop").add<AudioSource>();
        loop.clip = "long";
        loop.loop = true;

        auto device = engine::openMixerAudio();
        ASSERT_TRUE(device);
        EXPECT_EQ(&engine::audio::backend(), device.get()) << "installed while it opens";
        device->setListenerEnabled(false);
        once.play();
        loop.play();
        // A five-second clip on a device is still playing; with none a one-shot is over at once.
        EXPECT_EQ(once.isPlaying(), c.opens);
        EXPECT_TRUE(loop.isPlaying());
        loop.stop();
        EXPECT_FALSE(loop.isPlaying());
        device->settle();
        int absent = 0;
        for (const engine::log::Line& line : log.lines()) absent += line.text.starts_with("audio: no audio device") ? 1 : 0;
        EXPECT_EQ(absent, c.opens ? 0 : 1);
        device.reset();
        EXPECT_NE(&engine::audio::backend(), nullptr);
    }
    unsetenv("SDL_AUDIODRIVER");
    engine::presentation::install({});
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerAudioTest,
                         ::testing::Values(DeviceCase{"dummy_device", "dummy", true},
                                           DeviceCase{"no_device", "no-such-driver", false}),
                         [](const ::testing::TestParamInfo<DeviceCase>& p) { return std::string(p.param.name); });

}  // namespace
