// Lifecycle and frame order of components, scene loads, survivors, clones and safe references.
#include <gtest/gtest.h>

#include "platform/engine.h"

using namespace engine;

namespace {

std::vector<std::string>* events = nullptr;

// Records every callback it gets, by label.
class Probe : public ComponentOf<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    std::string label;
    void onCreate() override { events->push_back(label + ".create"); }
    void onStart() override { events->push_back(label + ".start"); }
    void onFixedStep() override { events->push_back(label + ".fixed"); }
    void onFrame() override { events->push_back(label + ".frame"); }
    void onPause(bool paused) override { events->push_back(label + (paused ? ".pause" : ".resume")); }
};

// Has no callbacks of its own: must never be put on the frame lists.
class Inert : public ComponentOf<Inert> {
public:
    static constexpr const char* kTypeName = "Inert";
};

// Sees whether a later object of the same scene exists when it is created.
class Finder : public ComponentOf<Finder> {
public:
    static constexpr const char* kTypeName = "Finder";
    int* found = nullptr;
    void onCreate() override { *found = scene::find("late") ? 1 : 0; }
};

class Spawner : public ComponentOf<Spawner> {
public:
    static constexpr const char* kTypeName = "Spawner";
    void onFrame() override {
        GameObject& o = scene::find("Spawner") ? World::current().create("spawned") : World::current().create("x");
        o.add<Probe>().label = "spawned";
        if (GameObject* victim = scene::find("victim")) scene::destroy(*victim);
    }
};

class Reader : public ComponentOf<Reader> {
public:
    static constexpr const char* kTypeName = "Reader";
    std::vector<float>* seen = nullptr;
    void onFixedStep() override { seen->push_back(time::deltaTime()); }
    void onFrame() override { seen->push_back(-time::deltaTime()); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        events = &seen;
    }
    Probe& probe(GameObject& o, std::string label) {
        Probe& p = o.add<Probe>();
        p.label = std::move(label);
        return p;
    }
    World world;
    std::vector<std::string> seen;
};

TEST_F(WorldTest, SceneCreatesInOrderThenStartsBeforeStepsAndFrames) {
    world.registerScene("probe", [this](World& w) {
        probe(w.create("a"), "a");
        probe(w.create("b"), "b");
    });
    ASSERT_TRUE(world.loadSceneNow("probe"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.create", "b.create"}));
    seen.clear();
    world.runFrame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.frame", "b.frame"}));
}

TEST_F(WorldTest, OnCreateOfASceneRunsAfterEveryObjectExists) {
    int foundAtCreate = 0;
    world.registerScene("s", [&](World& w) {
        w.create("early").add<Finder>().found = &foundAtCreate;
        w.create("late");
    });
    world.loadSceneNow("s");
    EXPECT_EQ(foundAtCreate, 1);
}

TEST_F(WorldTest, InactiveObjectGetsCreateOnFirstActivationAndNoCallbacksBefore) {
    world.registerScene("s", [this](World& w) {
        GameObject& o = w.create("sleeper");
        probe(o, "z");
        o.setActive(false);
    });
    world.loadSceneNow("s");
    world.runFrame(0.02);
    EXPECT_TRUE(seen.empty());
    world.find("sleeper");  // inactive objects are never found
    EXPECT_EQ(world.find("sleeper"), nullptr);
    world.objects().front()->setActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"z.create"}));
    world.runFrame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"z.create", "z.start", "z.fixed", "z.frame"}));
    world.objects().front()->setActive(false);
    world.objects().front()->setActive(true);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "z.create"), 1);
}

TEST_F(WorldTest, SceneLoadIsDeferredToTheEndOfTheFrameAndKeepsSurvivors) {
    world.registerScene("one", [this](World& w) {
        GameObject& keeper = w.create("keeper");
        probe(keeper, "keeper");
        w.keepAcrossLoads(keeper);
        w.create("child", &keeper);
        probe(w.create("local"), "local");
    });
    world.registerScene("two", [this](World& w) { probe(w.create("fresh"), "fresh"); });
    world.loadSceneNow("one");
    world.runFrame(0.02);
    Ref<GameObject> local = world.find("local");
    seen.clear();

    world.loadScene("two");
    EXPECT_EQ(world.sceneName(), "one");
    ASSERT_TRUE(local);  // nothing happens before the frame ends
    world.runFrame(0.02);
    EXPECT_EQ(world.sceneName(), "two");
    EXPECT_FALSE(local);
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_NE(world.find("child"), nullptr);
    EXPECT_NE(world.find("fresh"), nullptr);
    // The survivor is not created again; the new scene's objects are.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "keeper.create"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "fresh.create"), 1);
}

TEST_F(WorldTest, UnknownSceneIsAnErrorLineAndTheSceneStays) {
    world.registerScene("one", [](World& w) { w.create("x"); });
    world.loadSceneNow("one");
    log::Capture capture;
    world.loadScene("nowhere");
    world.runFrame(0.02);
    EXPECT_EQ(world.sceneName(), "one");
    EXPECT_NE(world.find("x"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, log::Level::Error);
}

TEST_F(WorldTest, TemplateCopiesAreNamedCloneAndCreatedDuringTheCall) {
    Template tpl{"Enem1", Vec3(0, 2, 0), identityRotation(), [this](GameObject& root) {
                     probe(root, "copy");
                     world.create("hand", &root);
                 }};
    world.registerScene("s", [](World&) {});
    world.loadSceneNow("s");
    GameObject& copy = world.instantiate(tpl, Vec3(1, 0, 45), identityRotation());
    EXPECT_EQ(copy.name(), "Enem1(Clone)");
    EXPECT_EQ(copy.position(), Vec3(1, 0, 45));
    EXPECT_EQ(seen, (std::vector<std::string>{"copy.create"}));
    EXPECT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(world.instantiate(tpl).position(), Vec3(0, 2, 0));
}

TEST_F(WorldTest, ReferencesReadAbsentOnceTheTargetIsDestroyedOrRemoved) {
    world.registerScene("s", [](World&) {});
    world.loadSceneNow("s");
    GameObject& parent = world.create("parent");
    GameObject& child = world.create("child", &parent);
    Probe& p = probe(child, "p");
    Inert& other = parent.add<Inert>();
    Ref<GameObject> childRef = child;
    Ref<Probe> probeRef = p;
    Ref<Inert> inertRef = other;

    parent.removeComponent(other);
    EXPECT_FALSE(inertRef);
    world.destroy(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    seen.clear();
    world.runFrame(0.02);
    EXPECT_TRUE(seen.empty());  // a destroyed object's components get no further callback
    // A new object may reuse the slot; the stale reference must still read absent.
    GameObject& reuse = world.create("reuse");
    (void)reuse;
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
}

TEST(WorldReferences, AReferenceIntoAnEndedWorldReadsAbsentInTheNextOne) {
    log::setEchoToStandardError(false);
    Ref<GameObject> objectRef;
    Ref<Inert> componentRef;
    {
        World first;
        GameObject& o = first.create("first");
        objectRef = o;
        componentRef = o.add<Inert>();
        ASSERT_TRUE(objectRef && componentRef);
    }
    // The next world hands out the same slots with the same generations.
    World second;
    GameObject& o = second.create("second");
    Inert& inert = o.add<Inert>();
    EXPECT_EQ(Ref<GameObject>(o).handle().slot, objectRef.handle().slot);
    EXPECT_EQ(Ref<Inert>(inert).handle().generation, componentRef.handle().generation);
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_TRUE(Ref<Inert>(inert));
}

TEST_F(WorldTest, OnlyComponentsThatDefineACallbackAreOnItsList) {
    GameObject& o = world.create("o");
    for (int i = 0; i < 50; ++i) o.add<Inert>();
    Probe& p = probe(o, "p");
    std::vector<float> read;
    world.create("reader").add<Reader>().seen = &read;
    EXPECT_EQ(world.listedFor(kOnFrame), 2u);
    EXPECT_EQ(world.listedFor(kOnFixedStep), 2u);
    EXPECT_EQ(world.listedFor(kOnPause), 1u);
    EXPECT_EQ(world.listedFor(kOnAnimate), 0u);
    o.removeComponent(p);
    EXPECT_EQ(world.listedFor(kOnPause), 0u) << "a removed component leaves the lists at once";
    world.runFrame(0.02);
    EXPECT_EQ(world.listedFor(kOnFrame), 1u);
}

TEST_F(WorldTest, ObjectsMadeOrDestroyedDuringAFrameDoNotUpsetTheLoop) {
    world.registerScene("s", [this](World& w) {
        w.create("Spawner").add<Spawner>();
        probe(w.create("victim"), "victim");
    });
    world.loadSceneNow("s");
    world.runFrame(0.02);
    // The victim came after the spawner: destroyed before its frame callback ran.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "victim.frame"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "spawned.frame"), 0);
    seen.clear();
    world.runFrame(0.02);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "spawned.start"), 1);
}

TEST_F(WorldTest, FindingSkipsInactiveObjectsAndFindsByTagAndType) {
    world.registerScene("s", [](World& w) {
        GameObject& a = w.create("same");
        a.setTag("Enemigo");
        a.setActive(false);
        GameObject& b = w.create("same");
        b.setTag("Enemigo");
        b.add<Inert>();
        w.create("other").setTag("Enemigo");
    });
    world.loadSceneNow("s");
    GameObject* found = world.find("same");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeSelf());
    EXPECT_EQ(world.findWithTag("Enemigo").size(), 2u);
    ASSERT_NE(world.findComponent<Inert>(), nullptr);
    EXPECT_EQ(&world.findComponent<Inert>()->object(), found);

    // The visit without a list sees the same objects in the same order, and not one made during it.
    const std::vector<GameObject*> listed = world.findWithTag("Enemigo");
    std::vector<GameObject*> visited;
    world.forEachWithTag("Enemigo", [&](GameObject& o) {
        visited.push_back(&o);
        world.create("made during the visit").setTag("Enemigo");
    });
    EXPECT_EQ(visited, listed);
    EXPECT_EQ(world.findWithTag("Enemigo").size(), 4u);
}

TEST_F(WorldTest, PauseAndResumeReachLiveComponentsAndStopTime) {
    world.registerScene("s", [this](World& w) { probe(w.create("a"), "a"); });
    world.loadSceneNow("s");
    world.runFrame(0.02);
    seen.clear();
    world.setPaused(true);
    world.runFrame(0.02);
    world.setPaused(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.pause", "a.frame", "a.resume"}));
}

// A drawing after frames left undrawn moves its clocks by all of their time, scaled and not, and by
// no more than a single frame may last.
TEST_F(WorldTest, TheTimeSinceTheLastDrawingGathersUndrawnFramesUpToAThirdOfASecond) {
    world.registerScene("s", [](World&) {});
    world.loadSceneNow("s");
    time::setTimeScale(0.5f);
    world.runFrame(0.02);
    time::loop::markDrawn();
    for (int i = 0; i < 3; ++i) world.runFrame(0.02);
    EXPECT_NEAR(time::deltaTimeSinceDrawn(), 0.03f, 1e-5f);
    EXPECT_NEAR(time::unscaledDeltaTimeSinceDrawn(), 0.06f, 1e-5f);
    time::loop::markDrawn();
    EXPECT_EQ(time::deltaTimeSinceDrawn(), 0.0f);
    for (int i = 0; i < 40; ++i) world.runFrame(0.02);
    EXPECT_NEAR(time::unscaledDeltaTimeSinceDrawn(), static_cast<float>(time::kMaxFrameTime), 1e-5f);
    time::setTimeScale(1.0f);
}

struct StepCase {
    double frame;
    float scale;
    int frames;
    std::int64_t steps;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, StepsFollowFrameTimeAndTimeScale) {
    log::setEchoToStandardError(false);
    World world;
    const StepCase c = GetParam();
    time::setTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) world.runFrame(c.frame);
    EXPECT_EQ(time::fixedStepCount(), c.steps);
    EXPECT_NEAR(time::time(), std::min(c.frame, 1.0 / 3.0) * c.frames * c.scale, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{1.0 / 60, 1.0f, 6, 5},  // 5 steps every 6 frames
                                           StepCase{1.0 / 60, 1.0f, 600, 500},
                                           StepCase{1.0 / 60, 0.0f, 600, 0},  // time stopped
                                           StepCase{1.0 / 60, 1.5f, 6, 7},    // 0.15 s of game time
                                           StepCase{0.02, 1.0f, 50, 50},
                                           StepCase{1.0, 1.0f, 3, 50}));  // frames clamp to 1/3 s

TEST(FixedStep, DeltaTimeReadsTheFixedStepInsideASteps) {
    log::setEchoToStandardError(false);
    World world;
    std::vector<float> inside;
    world.registerScene("s", [&](World& w) { w.create("r").add<Reader>().seen = &inside; });
    world.loadSceneNow("s");
    world.runFrame(0.05);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_FLOAT_EQ(inside[0], 0.02f);
    EXPECT_FLOAT_EQ(inside[1], 0.02f);
    EXPECT_FLOAT_EQ(inside[2], -0.05f);
}

// Whatever the clock is told it owes (a recording's start state from a stranger), a frame ends after its
// most fixed steps and the next frame steps as usual.
TEST(FixedStep, AFrameRunsItsMostStepsHoweverMuchTimeIsOwed) {
    log::setEchoToStandardError(false);
    World world;
    world.registerScene("s", [](World&) {});
    world.loadSceneNow("s");
    for (const double owed : {1e6, 1e300}) {
        time::setClockState({0.0, owed});
        const std::int64_t before = time::fixedStepCount();
        world.runFrame(0.02);
        EXPECT_EQ(time::fixedStepCount() - before, time::kMostStepsPerFrame) << owed;
        EXPECT_LT(time::clockState().accumulator, 0.02) << owed;
        world.runFrame(0.02);
        EXPECT_EQ(time::fixedStepCount() - before, time::kMostStepsPerFrame + 1) << owed;
    }
}

}  // namespace

// A hit-stop holds the world for real time while the time scale keeps its value: whatever sets the scale
// meanwhile is what it reads once the hold is over.
TEST(FixedStep, AHoldStopsGameTimeForItsRealSecondsAndLeavesTheTimeScaleAlone) {
    log::setEchoToStandardError(false);
    World world;
    world.registerScene("s", [](World&) {});
    world.loadSceneNow("s");
    world.runFrame(0.02);
    ASSERT_EQ(time::fixedStepCount(), 1);

    time::holdFor(0.1);
    time::holdFor(0.05);  // a shorter hold asked for meanwhile does not cut it short
    for (int i = 0; i < 5; ++i) {
        world.runFrame(0.02);
        EXPECT_FLOAT_EQ(time::deltaTime(), 0.0f) << "frame " << i;
        EXPECT_FLOAT_EQ(time::unscaledDeltaTime(), 0.02f);
        EXPECT_FLOAT_EQ(time::timeScale(), 1.0f);
    }
    EXPECT_EQ(time::fixedStepCount(), 1);
    EXPECT_NEAR(time::time(), 0.02, 1e-9);
    EXPECT_EQ(time::heldFor(), 0.0);
    world.runFrame(0.02);
    EXPECT_EQ(time::fixedStepCount(), 2) << "the hold is over after its 0.1 s";

    // A pause neither spends the hold nor ends it; the scale set during the hold is the one that counts.
    time::holdFor(0.04);
    world.setPaused(true);
    world.runFrame(0.02);
    world.setPaused(false);
    EXPECT_NEAR(time::heldFor(), 0.04, 1e-9);
    time::setTimeScale(0.0f);
    world.runFrame(0.02);
    world.runFrame(0.02);
    time::setTimeScale(1.0f);
    world.runFrame(0.02);
    EXPECT_EQ(time::fixedStepCount(), 3);

    // A scene load ends a hold: the next scene starts moving at once.
    time::holdFor(1.0);
    world.loadScene("s");
    world.runFrame(0.02);
    EXPECT_EQ(time::heldFor(), 0.0);
    world.runFrame(0.02);
    EXPECT_EQ(time::fixedStepCount(), 4);
}

// The effects' queues: the renderer takes what was asked since it last looked, oldest first; a queue
// nobody reads (headless) keeps only the latest.
TEST(Effects, TheRendererTakesWhatWasAskedOldestFirstAndAnUnreadQueueKeepsTheLatest) {
    const std::int64_t before = effects::burstsAsked();
    effects::takeBursts([](const effects::Burst&) {});
    for (int i = 1; i <= 11; ++i)
        effects::burst(Vec3(static_cast<float>(i), 0.0f, 0.0f), Color(1.0f), Color(0.5f), i, 1.0f);
    EXPECT_EQ(effects::burstsAsked(), before + 11);
    EXPECT_EQ(effects::lastBurst().count, 11);
    std::vector<int> taken;
    effects::takeBursts([&](const effects::Burst& b) { taken.push_back(b.count); });
    ASSERT_EQ(taken.size(), effects::kQueued);
    EXPECT_EQ(taken.front(), 11 - static_cast<int>(effects::kQueued) + 1);
    EXPECT_EQ(taken.back(), 11);
    taken.clear();
    effects::takeBursts([&](const effects::Burst& b) { taken.push_back(b.count); });
    EXPECT_TRUE(taken.empty()) << "each is handed over once";

    // A scene load forgets what was not drawn: a fall's burst never flies in the next scene's first frame
    // (the gallery draws only the last frames of a script, so nothing takes the queue before the load).
    World world;
    world.registerScene("next", [](World&) {});
    effects::burst(Vec3(0.0f), Color(1.0f), Color(0.5f), 64, 4.5f);
    world.loadSceneNow("next");
    effects::takeBursts([&](const effects::Burst& b) { taken.push_back(b.count); });
    EXPECT_TRUE(taken.empty()) << "the last scene's burst was handed to the next";
}
