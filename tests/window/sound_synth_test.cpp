// Synthesised clips: every clip the game names is made, audible, unclipped and of a fitting length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/window/sound_synth.h"

namespace {

namespace sound = engine::sound;

// A clip's name and the range of lengths, in seconds and inclusive at both ends, that suits its
// use.
struct ClipCase {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(SoundSynth, EveryClipOfTheGameIsAudibleAndFitsItsRole) {
    for (const ClipCase c : {ClipCase{"pase", 0.1, 0.5}, ClipCase{"caida", 0.2, 1.0}, ClipCase{"awww", 0.8, 3.0},
                             ClipCase{"silbato", 0.5, 2.0}, ClipCase{"musica", 4.0, 20.0}}) {
        sound::Clip clip;
        ASSERT_TRUE(sound::synthesise(c.name, clip)) << c.name;
        EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
        // Left and right samples alternate, so an odd count would mean a broken last frame.
        ASSERT_EQ(clip.samples.size() % 2, 0u) << "stereo frames";
        double energy = 0.0;
        int peak = 0, atTheRails = 0;
        for (std::int16_t s : clip.samples) {
            // Summed as double, since the squares of a whole clip would soon overflow an int.
            energy += static_cast<double>(s) * s;
            // Widened to int first, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atTheRails += std::abs(static_cast<int>(s)) >= 32000;
        }
        const double rms = std::sqrt(energy / static_cast<double>(clip.samples.size()));
        EXPECT_GT(rms, 600.0) << c.name << " is too quiet";
        EXPECT_GT(peak, 6000) << c.name;
        // Fewer than one sample in 200 may reach 32000: in a clip of 100000 samples, at most 499.
        EXPECT_LT(atTheRails, static_cast<int>(clip.samples.size() / 200)) << c.name << " clips";
    }
}

TEST(SoundSynth, OnlyTheGamesClipsAreMadeAndTheBlipIsShortAndSoft) {
    sound::Clip clip;
    EXPECT_FALSE(sound::synthesise("trompeta", clip));
    const sound::Clip blip = sound::blip();
    EXPECT_GT(blip.seconds(), 0.02);
    EXPECT_LT(blip.seconds(), 0.3);
    // Below about half of full scale; the assertion stops at the first sample that is too loud
    // instead of reporting each one.
    for (std::int16_t s : blip.samples) ASSERT_LT(std::abs(static_cast<int>(s)), 16000);
}

}  // namespace
