// The game's synthesised clips: every clip a scene names is made, audible, unclipped, of a fitting
// length, and the looping ones meet at their seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "art/art.h"
#include "platform/engine.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/logo.h"
#include "scenes/scene_list.h"

namespace {

using engine::presentation::Clip;

std::map<std::string, Clip> madeClips() {
    std::map<std::string, Clip> made;
    for (const auto& [name, make] : zintaro::art::sounds()) made[name] = make();
    return made;
}

struct ClipCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
};

TEST(GameSounds, EveryClipIsAudibleUnclippedAndFitsItsRole) {
    const std::map<std::string, Clip> made = madeClips();
    for (const ClipCase c :
         {ClipCase{"pase", 0.1, 0.5, false}, ClipCase{"caida", 0.2, 1.0, false}, ClipCase{"awww", 0.8, 3.0, false},
          ClipCase{"silbato", 0.5, 2.0, false}, ClipCase{"musica", 4.0, 20.0, true},
          ClipCase{"publico", 3.0, 20.0, true}, ClipCase{"ambiente", 3.0, 20.0, true},
          ClipCase{"casi", 0.2, 0.6, false}, ClipCase{"subida", 0.3, 1.0, false}, ClipCase{"cien", 0.4, 1.2, false},
          ClipCase{"fanfarria", 0.6, 2.0, false}}) {
        ASSERT_TRUE(made.count(c.name)) << c.name;
        const Clip& clip = made.at(c.name);
        EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
        ASSERT_EQ(clip.samples.size() % 2, 0u) << "stereo frames";
        double energy = 0.0;
        int peak = 0, atTheRails = 0;
        for (std::int16_t s : clip.samples) {
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atTheRails += std::abs(static_cast<int>(s)) >= 32000;
        }
        const double rms = std::sqrt(energy / static_cast<double>(clip.samples.size()));
        EXPECT_GT(rms, 600.0) << c.name << " is too quiet";
        EXPECT_GT(peak, 6000) << c.name;
        EXPECT_LT(atTheRails, static_cast<int>(clip.samples.size() / 200)) << c.name << " clips";
        if (c.loops) {
            // Played round, the last sample runs into the first: a jump there larger than any step
            // inside the clip is a click every loop.
            int largestStep = 0;
            for (std::size_t i = 2; i < clip.samples.size(); i += 2)
                largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 2]));
            const int seam = std::abs(clip.samples.front() - clip.samples[clip.samples.size() - 2]);
            EXPECT_LE(seam, largestStep / 2) << c.name << " clicks at its seam";
        }
    }
}

// The run's cues are told apart by ear: no two have alike sound, compared as the share of their
// energy in a few bands of pitch (a near miss, a chime, a bell and a fanfare).
std::vector<double> bandShares(const Clip& clip) {
    // Zero crossings a second, counted in short windows, sort each window into a band of brightness.
    constexpr int kBands = 6;
    std::vector<double> share(kBands, 0.0);
    const std::size_t window = engine::presentation::kSampleRate / 50;
    const std::size_t frames = clip.samples.size() / 2;
    double total = 0.0;
    for (std::size_t start = 0; start + window <= frames; start += window) {
        int crossings = 0;
        double energy = 0.0;
        for (std::size_t i = start + 1; i < start + window; ++i) {
            const int a = clip.samples[(i - 1) * 2], b = clip.samples[i * 2];
            crossings += (a < 0) != (b < 0);
            energy += static_cast<double>(b) * b;
        }
        const double hz = crossings * 25.0;  // a window is 1/50 s; two crossings a cycle
        const int band = std::clamp(static_cast<int>(std::log2(std::max(hz, 100.0) / 100.0)), 0, kBands - 1);
        share[static_cast<std::size_t>(band)] += energy;
        total += energy;
    }
    for (double& v : share) v /= std::max(total, 1.0);
    return share;
}

TEST(GameSounds, TheRunsCuesSoundUnlikeEachOtherAndTheRest) {
    const std::map<std::string, Clip> made = madeClips();
    const char* cues[] = {"casi", "subida", "cien", "fanfarria"};
    for (const char* a : cues)
        for (const auto& [b, clip] : made) {
            if (b == a) continue;
            const Clip& mine = made.at(a);
            const std::vector<double> x = bandShares(mine), y = bandShares(clip);
            double apart = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) apart += std::abs(x[i] - y[i]);
            const double lengths = std::abs(mine.seconds() - clip.seconds());
            EXPECT_TRUE(apart > 0.3 || lengths > 0.25) << a << " sounds like " << b;
        }
}

// What the mixer makes of the clips that sound together, summed as the device sums its channels.
struct Voz {
    const char* clip;
    double start;  // seconds
    double every;  // seconds between plays; 0 for once (a loop plays round on its own)
};

int loudestSum(const std::map<std::string, Clip>& made, std::initializer_list<Voz> voices, double seconds,
               std::initializer_list<const char*> loops) {
    const auto frames = static_cast<std::size_t>(seconds * engine::presentation::kSampleRate);
    std::vector<int> mix(frames, 0);
    for (const char* loop : loops) {
        const Clip& c = made.at(loop);
        const std::size_t length = c.samples.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) mix[i] += c.samples[(i % length) * 2];
    }
    for (const Voz& v : voices) {
        const Clip& c = made.at(v.clip);
        const std::size_t length = c.samples.size() / 2;
        for (double t = v.start; t < seconds; t += v.every) {
            const auto at = static_cast<std::size_t>(t * engine::presentation::kSampleRate);
            // One source per sound: a new play cuts the previous one off.
            const std::size_t until =
                v.every > 0.0 ? std::min(length, static_cast<std::size_t>(v.every * engine::presentation::kSampleRate))
                              : length;
            for (std::size_t i = 0; i < until && at + i < frames; ++i) mix[at + i] += c.samples[i * 2];
            if (v.every <= 0.0) break;
        }
    }
    int loudest = 0;
    for (int s : mix) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

// The run's music, crowd and stadium sound on under every pass, and the end brings the fall and the
// groan over the music and the crowd: none of it may reach past what the device can play.
TEST(GameSounds, WhatSoundsTogetherNeverClips) {
    const std::map<std::string, Clip> made = madeClips();
    constexpr int kRail = 32767;
    // A player tapping fast, for as long as the loops last and more.
    EXPECT_LE(loudestSum(made, {{"pase", 0.0, 0.3}}, 27.0, {"musica", "publico", "ambiente"}), kRail);
    // The end: a last pass, the fall, the groan from the controller's source in place of the stadium.
    EXPECT_LE(loudestSum(made, {{"pase", 0.0, 0.0}, {"caida", 0.03, 0.0}, {"awww", 0.04, 0.0}, {"silbato", 0.5, 0.0}},
                         4.0, {"musica", "publico"}),
              kRail);
    // Each of the run's cues (one source: a cue cuts the one before) under passes, over the music, the
    // crowd and the stadium.
    for (const char* cue : {"casi", "subida", "cien", "fanfarria"})
        EXPECT_LE(loudestSum(made, {{cue, 0.0, 0.0}, {"pase", 0.02, 0.3}}, 3.0, {"musica", "publico", "ambiente"}),
                  kRail)
            << cue;
}

// Every clip that a sound source of a built scene names has a sound of its own, never the placeholder blip.
class SceneClips : public zintaro::testing::RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override {
        zintaro::registerLogoScene(w);
        zintaro::registerScenes(w);
    }
};

TEST_F(SceneClips, EveryClipTheScenesNameIsMade) {
    const std::map<std::string, Clip> made = madeClips();
    std::set<std::string> named;
    for (const std::string& scene : world->sceneNames()) {
        ASSERT_TRUE(world->loadSceneNow(scene)) << scene;
        for (const auto& o : world->objects())
            for (const auto& c : o->components())
                if (auto* source = dynamic_cast<engine::AudioSource*>(c.get()); source && !source->clip.empty())
                    named.insert(source->clip);
    }
    EXPECT_TRUE(named.count("publico") && named.count("ambiente"));
    for (const std::string& clip : named) EXPECT_TRUE(made.count(clip)) << "no sound made for \"" << clip << "\"";
}

}  // namespace
