// The sound mix on plain buffers: sums that stay under full scale, seamless loops, volume, the channel
// limit, and halts and the master volume that silence at once.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::audio::limitToFullScale;
using engine::audio::Mixer;
using engine::audio::Samples;
using engine::audio::Sound;
using engine::audio::soundOf;

// A clip whose every frame is (left, right): kept once when the two are alike.
Sound steady(std::int16_t left, std::int16_t right, std::size_t frames) {
    Samples clip;
    for (std::size_t i = 0; i < frames; ++i) {
        clip.push_back(left);
        clip.push_back(right);
    }
    return soundOf(clip);
}

std::vector<std::int16_t> mixed(Mixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 12345);  // anything left unwritten shows
    mixer.mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SourcesSumAndStayUnderFullScale) {
    struct Case {
        const char* name;
        std::int16_t a, b;
        int expected;  // exact below the knee; above it only bounds hold
    };
    const Case cases[] = {
        {"quiet sum is exact", 1000, 2000, 3000},        {"opposite signs cancel", 12000, -12000, 0},
        {"near the knee is exact", 14000, 15000, 29000}, {"loud sum bends", 25000, 25000, -1},
        {"loud negative sum bends", -25000, -32768, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sound a = steady(c.a, c.a, 64), b = steady(c.b, c.b, 64);
        Mixer mixer;
        ASSERT_GE(mixer.start(a, false, 1.0f), 0);
        ASSERT_GE(mixer.start(b, false, 1.0f), 0);
        for (std::int16_t s : mixed(mixer, 64)) {
            if (c.expected != -1) {
                EXPECT_EQ(s, c.expected);
                continue;
            }
            // Louder than either alone, the same sign as the sum, under full scale: never wrapped round.
            const int sum = c.a + c.b;
            EXPECT_EQ(s > 0, sum > 0);
            EXPECT_GT(std::abs(static_cast<int>(s)), engine::audio::kLimiterKnee);
            EXPECT_LE(std::abs(static_cast<int>(s)), 32767);
        }
    }
    // Every channel at full scale at once.
    const Sound loud = steady(32767, -32768, 16);
    Mixer mixer;
    for (int i = 0; i < Mixer::kChannels; ++i) mixer.start(loud, true, 1.0f);
    for (std::size_t i = 0; const std::int16_t s : mixed(mixer, 16)) EXPECT_EQ(s > 0, i++ % 2 == 0);
}

TEST(AudioMixer, TheLimiterRisesSmoothlyAndNeverPassesFullScale) {
    int previous = limitToFullScale(0.0f);
    for (float x = 0.0f; x < 24.0f * 32768.0f; x += 7.0f) {
        const int y = limitToFullScale(x);
        // Never falls as the sum rises, never jumps (the slope stays at or under 1), never passes full scale.
        ASSERT_GE(y, previous) << x;
        ASSERT_LE(y - previous, 8) << x;
        ASSERT_LE(y, 32767) << x;
        ASSERT_EQ(limitToFullScale(-x), -y) << x;
        previous = y;
    }
    // Bent, not flattened: louder sums past the knee still come out louder.
    EXPECT_LT(limitToFullScale(31000.0f), limitToFullScale(34000.0f));
    EXPECT_LT(limitToFullScale(34000.0f), limitToFullScale(40000.0f));
}

TEST(AudioMixer, ALoopRepeatsSeamlesslyAcrossBuffers) {
    // Seven distinct frames, left and right apart, mixed in buffers of sizes that are no multiple of it
    // and larger than it.
    Samples ramp;
    for (std::int16_t i = 0; i < 7; ++i) {
        ramp.push_back(static_cast<std::int16_t>(100 * (i + 1)));
        ramp.push_back(static_cast<std::int16_t>(-100 * (i + 1)));
    }
    const Sound loop = soundOf(ramp);
    ASSERT_FALSE(loop.mono);
    Mixer mixer;
    ASSERT_GE(mixer.start(loop, true, 1.0f), 0);
    std::size_t frame = 0;
    for (std::size_t size : {3u, 5u, 16u, 1u, 300u, 2u}) {
        const std::vector<std::int16_t> out = mixed(mixer, size);
        for (std::size_t i = 0; i < size; ++i, ++frame) {
            ASSERT_EQ(out[i * 2], ramp[(frame % 7) * 2]) << "frame " << frame;
            ASSERT_EQ(out[i * 2 + 1], ramp[(frame % 7) * 2 + 1]) << "frame " << frame;
        }
    }
    EXPECT_TRUE(mixer.playing(0));
}

TEST(AudioMixer, AOneShotEndsAndFreesItsChannel) {
    const Sound clip = steady(500, 500, 10);
    Mixer mixer;
    const int channel = mixer.start(clip, false, 1.0f);
    ASSERT_EQ(channel, 0);
    const std::vector<std::int16_t> out = mixed(mixer, 16);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i < 20 ? 500 : 0) << i;
    EXPECT_FALSE(mixer.playing(channel));
    EXPECT_EQ(mixer.start(clip, false, 1.0f), 0) << "the channel is free again";
}

TEST(AudioMixer, HaltAndTheMasterVolumeSilenceAtOnce) {
    // A loop of frames 1..8, so that where it has got to shows.
    Samples counting;
    for (std::int16_t i = 1; i <= 8; ++i) counting.insert(counting.end(), {static_cast<std::int16_t>(i * 10), 0});
    const Sound count = soundOf(counting), other = steady(3, 3, 4);
    struct Case {
        const char* name;
        void (*silence)(Mixer&, int channel);
        int heard;     // every sample of the next buffer
        bool playsOn;  // still playing, and heard again from where it got to
    };
    const Case cases[] = {
        {"halt", [](Mixer& m, int channel) { m.halt(channel); }, 3, false},
        {"halt all", [](Mixer& m, int) { m.haltAll(); }, 0, false},
        {"master volume off", [](Mixer& m, int) { m.setMasterVolume(0.0f); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        const int channel = mixer.start(count, true, 1.0f);
        mixer.start(other, true, 1.0f);
        mixed(mixer, 3);
        c.silence(mixer, channel);
        for (std::int16_t s : mixed(mixer, 2)) EXPECT_EQ(s, c.heard);
        EXPECT_EQ(mixer.playing(channel), c.playsOn);
        mixer.setMasterVolume(1.0f);
        const std::vector<std::int16_t> after = mixed(mixer, 1);
        if (c.playsOn) { EXPECT_EQ(after[0], 60 + 3) << "frame 6 of the loop: it played on while silent"; }
    }
}

TEST(AudioMixer, EveryChannelBusyDropsTheNextSound) {
    const Sound clip = steady(1, 1, 100);
    Mixer mixer;
    for (int i = 0; i < Mixer::kChannels; ++i) ASSERT_EQ(mixer.start(clip, false, 1.0f), i);
    EXPECT_EQ(mixer.start(clip, true, 1.0f), -1);
    for (std::int16_t s : mixed(mixer, 4)) EXPECT_EQ(s, Mixer::kChannels);
    mixer.halt(7);
    EXPECT_EQ(mixer.start(clip, false, 1.0f), 7) << "a halted channel is taken by the next sound";
    EXPECT_EQ(mixer.start(Sound{}, false, 1.0f), -1) << "an empty clip plays nothing";
}

TEST(AudioMixer, VolumeScalesASourceWithinZeroAndOne) {
    const struct {
        float volume;
        int expected;
    } cases[] = {{1.0f, 1000}, {0.5f, 500}, {0.25f, 250}, {0.0f, 0}, {2.0f, 1000}, {-1.0f, 0}};
    const Sound clip = steady(1000, 1000, 8);
    for (const auto& c : cases) {
        Mixer mixer;
        mixer.start(clip, false, c.volume);
        for (std::int16_t s : mixed(mixer, 8)) EXPECT_EQ(s, c.expected) << "volume " << c.volume;
    }
}

TEST(AudioMixer, AClipWithAlikeSidesIsKeptOnceAndSoundsAsItsStereo) {
    Samples stereo;
    for (int i = 0; i < 9; ++i) {
        const auto level = static_cast<std::int16_t>(i * 7 - 30);
        stereo.insert(stereo.end(), {level, level});
    }
    const Sound once = soundOf(stereo);
    EXPECT_TRUE(once.mono);
    EXPECT_EQ(once.samples.size(), 9u);
    Mixer mixer;
    mixer.start(once, false, 1.0f);
    EXPECT_EQ(mixed(mixer, 9), stereo);

    Samples apart = stereo;
    apart[8 * 2 + 1] = 1;  // the last frame differs on the right
    const Sound both = soundOf(apart);
    EXPECT_FALSE(both.mono);
    EXPECT_EQ(both.frames(), 9u);
    mixer.start(both, false, 1.0f);
    EXPECT_EQ(mixed(mixer, 9), apart);
}

}  // namespace
