// Tests of the check hash's reading of the game: every component's fields, written as text for the hash,
// read exactly as their JSON dump (the form recorded runs were first checked with), in every scene.
#include <gtest/gtest.h>

#include <string>

#include "replay/run_modes.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/scene_list.h"

namespace zintaro::testing {
namespace {

class TextCollector final : public engine::FieldText {
public:
    std::string text;
    void write(std::string_view piece) override { text.append(piece); }
};

class EverySceneTest : public RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override { registerScenes(w); }
    void TearDown() override {
        runModes().autopilot = false;
        RunWorldTest::TearDown();
    }

    // Every component of every object now in the world, both ways.
    void expectTextEqualsDump(const std::string& where) {
        for (const auto& o : world->objects()) {
            for (const auto& c : o->components()) {
                TextCollector out;
                engine::Fields asText(out);
                c->listFields(asText);
                asText.finish();
                engine::Fields asJson;
                c->listFields(asJson);
                ASSERT_EQ(out.text, asJson.json().dump()) << where << ": " << o->name() << "'s " << c->typeName();
            }
        }
    }
};

TEST_F(EverySceneTest, FieldsReadForTheHashAreTheirJsonDumpInEveryScene) {
    runModes().autopilot = true;
    engine::settings::setInt("tutorial", 3);
    for (const std::string& name : world->sceneNames()) {
        ASSERT_TRUE(world->loadSceneNow(name));
        for (int checks = 0; checks < 4; ++checks) {
            frames(45);
            expectTextEqualsDump(name);
        }
    }
}

TEST_F(EverySceneTest, FieldsReadForTheHashAreTheirJsonDumpThroughARunToTheTopLevel) {
    runModes().autopilot = true;
    engine::settings::setInt("tutorial", 3);
    ASSERT_TRUE(world->loadSceneNow("gameplay"));
    // About 55 s of play: the pace reaches its top level, obstacles of every kind come and go.
    for (int checks = 0; checks < 30; ++checks) {
        frames(110);
        expectTextEqualsDump("gameplay, frame " + std::to_string((checks + 1) * 110));
    }
}

}  // namespace
}  // namespace zintaro::testing
