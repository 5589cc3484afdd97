// The audio device that opens late: no call waits for it, loops played meanwhile start on it once it
// is there, one-shots are dropped, a stop takes a waiting loop back, and the listener is handed on.
#include "platform/audio/audio_opening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// What a device was asked to do, in order.
struct DeviceLog {
    std::vector<std::string> calls;
};

class FakeDevice : public audio::Backend {
public:
    explicit FakeDevice(DeviceLog& log) : log_(log) {}
    void play(const AudioSource& s) override {
        log_.calls.push_back("play " + s.object().name());
        playing_.push_back(&s);
    }
    void stop(const AudioSource& s) override {
        log_.calls.push_back("stop " + s.object().name());
        std::erase(playing_, &s);
    }
    bool isPlaying(const AudioSource& s) const override {
        return std::find(playing_.begin(), playing_.end(), &s) != playing_.end();
    }
    void setListenerEnabled(bool enabled) override { log_.calls.push_back(enabled ? "listener on" : "listener off"); }

private:
    DeviceLog& log_;
    std::vector<const AudioSource*> playing_;
};

class AudioOpeningTest : public ::testing::Test {
protected:
    void SetUp() override { log::setEchoToStandardError(false); }
    void TearDown() override { audio::setBackend(nullptr); }

    // A backend whose device is there once `open` is set (true: a device, false: none).
    std::unique_ptr<audio::OpeningBackend> opening(std::shared_future<bool> open) {
        auto backend = std::make_unique<audio::OpeningBackend>([this, open] {
            audio::OpeningBackend::Opened opened;
            if (open.get())
                opened.device = std::make_unique<FakeDevice>(deviceLog);
            else
                opened.failure = "audio: no audio device (none here); the game is silent";
            return opened;
        });
        audio::setBackend(backend.get());
        return backend;
    }
    AudioSource& source(const char* name, bool loop) {
        AudioSource& s = world.create(name).add<AudioSource>();
        s.clip = name;
        s.loop = loop;
        return s;
    }

    World world;
    DeviceLog deviceLog;
};

TEST_F(AudioOpeningTest, LoopsPlayedBeforeTheDeviceOpensStartOnItAndOneShotsAreDropped) {
    std::promise<bool> open;
    auto backend = opening(open.get_future().share());
    AudioSource& music = source("music", true);
    AudioSource& crowd = source("crowd", true);
    AudioSource& cancelled = source("cancelled", true);
    AudioSource& kick = source("kick", false);
    AudioSource& gone = source("gone", true);
    music.play();
    crowd.play();
    crowd.play();  // played twice, started once
    cancelled.play();
    cancelled.stop();
    kick.play();
    gone.play();
    backend->setListenerEnabled(false);
    gone.object().setActive(false);
    world.runFrame(1.0 / 60.0);  // the end of the frame stops the switched-off source

    // None of this waited for the device, and the sources read as a device would soon have them.
    backend->settle();
    EXPECT_TRUE(backend->isOpening());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(crowd.isPlaying());
    EXPECT_FALSE(cancelled.isPlaying());
    EXPECT_FALSE(kick.isPlaying()) << "a one-shot whose moment passed is dropped";
    EXPECT_FALSE(gone.isPlaying());

    open.set_value(true);
    backend->finishOpening();
    EXPECT_FALSE(backend->isOpening());
    EXPECT_EQ(deviceLog.calls, (std::vector<std::string>{"listener off", "play music", "play crowd"}));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(kick.isPlaying());

    // From now on every call goes straight to the device.
    kick.play();
    music.stop();
    backend->setListenerEnabled(true);
    EXPECT_EQ(deviceLog.calls, (std::vector<std::string>{"listener off", "play music", "play crowd", "play kick",
                                                         "stop music", "listener on"}));
}

TEST_F(AudioOpeningTest, WithoutADeviceOneLineIsWrittenAndTheSourcesAnswerAsSilent) {
    log::Capture lines;
    std::promise<bool> open;
    auto backend = opening(open.get_future().share());
    AudioSource& music = source("music", true);
    AudioSource& kick = source("kick", false);
    music.play();
    open.set_value(false);
    backend->finishOpening();
    backend->settle();
    kick.play();
    // The null backend: a loop plays on until stopped, a one-shot is over at once.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(kick.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    int absent = 0;
    for (const log::Line& line : lines.lines()) absent += line.text.starts_with("audio: no audio device") ? 1 : 0;
    EXPECT_EQ(absent, 1);
    EXPECT_TRUE(deviceLog.calls.empty());
}

TEST_F(AudioOpeningTest, ASourceGoneBeforeTheDeviceOpensIsNotPlayedOnIt) {
    std::promise<bool> open;
    auto backend = opening(open.get_future().share());
    AudioSource& s = source("short-lived", true);
    s.play();
    scene::destroy(s.object());
    world.runFrame(1.0 / 60.0);
    open.set_value(true);
    backend->finishOpening();
    EXPECT_TRUE(deviceLog.calls == std::vector<std::string>{"listener on"});
}

// Without threads the opening runs a step at each settle, the first after the first frame: no step
// runs inside a play, and the loops played meanwhile start at the settle that finishes it.
TEST_F(AudioOpeningTest, AStepAFrameOpensAtTheSettlesAfterTheFirstFrame) {
    int steps = 0;
    audio::OpeningBackend backend(
        [this, &steps]() -> std::optional<audio::OpeningBackend::Opened> {
            if (++steps < 3) return std::nullopt;
            audio::OpeningBackend::Opened opened;
            opened.device = std::make_unique<FakeDevice>(deviceLog);
            return opened;
        },
        audio::OpeningBackend::Pace::AStepAFrame);
    audio::setBackend(&backend);
    AudioSource& music = source("music", true);
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(steps, 0) << "nothing runs before the first frame is out";
    backend.settle();
    backend.settle();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(backend.isOpening());
    EXPECT_TRUE(deviceLog.calls.empty());
    backend.settle();
    EXPECT_FALSE(backend.isOpening());
    EXPECT_EQ(deviceLog.calls, (std::vector<std::string>{"listener on", "play music"}));
    backend.settle();
    EXPECT_EQ(steps, 3) << "no step after the hand-over";
}

TEST_F(AudioOpeningTest, ClosingWhileTheDeviceStillOpensWaitsForItAndUninstalls) {
    std::promise<bool> open;
    auto backend = opening(open.get_future().share());
    AudioSource& music = source("music", true);
    music.play();
    const audio::Backend* closed = backend.get();
    std::thread late([&open] { open.set_value(true); });
    backend.reset();
    late.join();
    EXPECT_NE(&audio::backend(), closed);
    music.stop();
    EXPECT_TRUE(deviceLog.calls.empty()) << "nothing played on a device that was let go unsettled";
}

}  // namespace
