// The tutorial's passed obstacles fade: whole ahead of the runners, fading behind them down to a trace,
// every part of a defender and of a cone alike; the run keeps its obstacles whole.
#include "tutorial/passed_fade.h"

#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

TEST(PassedFadeOpacity, WholeAheadFadingBehindDownToATrace) {
    const PassedFade fade;
    const struct {
        float z, opacity;
    } cases[] = {{8.0f, 1.0f}, {0.0f, 1.0f}, {-0.3f, 1.0f}, {-1.3f, 0.5f}, {-2.3f, 0.1f}, {-9.0f, 0.1f}};
    for (const auto& c : cases) EXPECT_NEAR(fade.opacityAt(c.z), c.opacity, 1e-5f) << c.z;
}

TEST_F(TutorialTest, AnObstacleBehindTheRunnersFadesAndOneAheadStaysWhole) {
    loadTutorial();
    engine::GameObject* defender = nullptr;
    engine::GameObject* cone = nullptr;
    // The script's spawner puts its first obstacles on the pitch within a few seconds.
    for (int i = 0; i < 600 && !(defender && cone); ++i) {
        frames();
        engine::scene::forEachWithTag("Enemigo", [&](engine::GameObject& o) {
            if (o.name() == "Enem1(Clone)" && !defender) defender = &o;
            if (o.name() == "Cono Prefab(Clone)" && !cone) cone = &o;
        });
    }
    ASSERT_TRUE(defender && cone);
    defender->setPosition(engine::Vec3(0.0f, defender->position().y, -2.5f));
    cone->setPosition(engine::Vec3(1.5f, cone->position().y, 6.0f));
    engine::time::setTimeScale(0.0f);  // where they were put
    frames();
    const engine::Figure& figure = *defender->get<engine::Figure>();
    for (const float a : {figure.top.a, figure.skin.a, figure.shoes.a}) EXPECT_LT(a, 0.2f);
    EXPECT_FLOAT_EQ(cone->get<engine::MeshRenderer>()->material.color.a, 1.0f);
    for (const engine::GameObject* part : cone->children())
        EXPECT_FLOAT_EQ(part->get<engine::MeshRenderer>()->material.color.a, 1.0f) << part->name();

    cone->setPosition(engine::Vec3(1.5f, cone->position().y, -1.3f));
    frames();
    EXPECT_NEAR(cone->get<engine::MeshRenderer>()->material.color.a, 0.5f, 1e-4f);
    for (const engine::GameObject* part : cone->children())
        EXPECT_NEAR(part->get<engine::MeshRenderer>()->material.color.a, 0.5f, 1e-4f) << part->name();
}

}  // namespace
}  // namespace zintaro::testing
