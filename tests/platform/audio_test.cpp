// Sound sources: a source that is switched off, or whose object is, stops sounding by the end of the frame.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"

using namespace engine;

namespace {

// Keeps what a device would be playing.
class RecordingBackend : public audio::Backend {
public:
    // Keyed by address, so playing a source twice keeps one entry and one stop removes it. A
    // source destroyed without a stop would leave its address here for the last check of the test
    // to find.
    std::set<const AudioSource*> playing;
    int stops = 0;
    void play(const AudioSource& s) override { playing.insert(&s); }
    void stop(const AudioSource& s) override {
        ++stops;
        playing.erase(&s);
    }
    bool isPlaying(const AudioSource& s) const override { return playing.count(&s) > 0; }
    void setListenerEnabled(bool) override {}
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        audio::setBackend(&device);
    }
    // The backend is installed globally as a bare pointer, so it is taken out here, before the
    // fixture's device is destroyed.
    void TearDown() override { audio::setBackend(nullptr); }
    AudioSource& loopingSource(GameObject& o) {
        AudioSource& s = o.add<AudioSource>();
        s.clip = "publico";
        s.loop = true;
        s.playOnStart = true;
        return s;
    }
    // Declared before the world, so that it is destroyed after it and outlives every source that
    // may have played on it.
    RecordingBackend device;
    World world;
};

TEST_F(AudioTest, ASourceSwitchedOffStopsWithinTheFrame) {
    const struct {
        const char* how;
        void (*switchOff)(AudioSource&, GameObject& parent);
    } cases[] = {
        {"source disabled", [](AudioSource& s, GameObject&) { s.enabled = false; }},
        {"object deactivated", [](AudioSource& s, GameObject&) { s.object().setActive(false); }},
        {"parent deactivated", [](AudioSource&, GameObject& parent) { parent.setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& parent = world.create("padre");
        GameObject& o = world.create("fuente", &parent);
        AudioSource& source = loopingSource(o);
        AudioSource& other = loopingSource(world.create("otra"));
        // No play is called before this: playOnStart has to start both sources within this frame.
        world.runFrame(1.0 / 60.0);
        ASSERT_TRUE(source.isPlaying());
        c.switchOff(source, parent);
        world.runFrame(1.0 / 60.0);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(device.playing.count(&source), 0u);
        EXPECT_TRUE(other.isPlaying());  // the others sound on
        // Switching it on again does not bring the sound back by itself: a play does.
        source.enabled = true;
        // Undoes all three switches whichever case ran, so one check serves them all.
        parent.setActive(true);
        o.setActive(true);
        world.runFrame(1.0 / 60.0);
        EXPECT_FALSE(source.isPlaying());
        source.play();
        EXPECT_TRUE(source.isPlaying());
        // The play just above left the source sounding, and the other one never stopped.
        // Destroying them and running a frame has to stop both, or their addresses stay in the
        // device's set after the loop.
        scene::destroy(parent);
        scene::destroy(other.object());
        world.runFrame(1.0 / 60.0);
    }
    EXPECT_TRUE(device.playing.empty());
}

}  // namespace
