// Lifecycle and frame order of components, scene loads, survivors, clones and safe references.
#include <gtest/gtest.h>

#include "platform/engine.h"

using namespace engine;

namespace {

std::vector<std::string>* events = nullptr;

class Probe : public ComponentOf<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    std::string label;
    void onCreate() override { events->push_back(label + ".create"); }
    void onStart() override { events->push_back(label + ".start"); }
    void onFixedStep() override { events->push_back(label + ".fixed"); }
    void onFrame() override { events->push_back(label + ".frame"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        events = &seen;
    }
    World world;
    std::vector<std::string> seen;
};

TEST_F(WorldTest, FrameOrderStartsBeforeStepsAndFrames) {
    world.registerScene("probe", [](World& w) {
        w.create("a").add<Probe>().label = "a";
        w.create("b").add<Probe>().label = "b";
    });
    ASSERT_TRUE(world.loadSceneNow("probe"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.create", "b.create"}));
    seen.clear();
    world.runFrame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.frame", "b.frame"}));
}

}  // namespace
