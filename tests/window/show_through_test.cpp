// A part marked to show through: where something nearer hides it, it is drawn over that faintly, and
// nowhere else; unmarked, the nearer thing hides it whole.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture_checks.h"
#include "platform/engine.h"
#include "window_fixture.h"
#include "window_helpers.h"

namespace {

using engine::Color;
using engine::Vec3;

// Pure blue (the nearer box), and blue with red mixed into it (the hidden box drawn through it).
bool isBlue(const std::uint8_t* p) { return p[2] > 150 && p[0] < 60; }
bool isTinted(const std::uint8_t* p) { return p[2] > 60 && p[0] > 70 && p[1] < 90; }
bool isRed(const std::uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; }

class ShowThroughTest : public window_test::WindowFixture<320, 240> {
protected:
    engine::MeshRenderer& box(Vec3 at, Vec3 scale, Color color) {
        engine::GameObject& o = world->create("Box");
        auto& m = o.add<engine::MeshRenderer>();
        m.mesh = engine::Mesh::Box;
        m.material.color = color;
        m.material.unlit = true;
        o.setLocalPosition(at);
        o.setLocalScale(scale);
        return m;
    }
};

TEST_F(ShowThroughTest, AMarkedPartShowsFaintlyWhereANearerOneHidesItAndOnlyThere) {
    if (!windowOpen()) return;
    window_test::grassScene(*world, Vec3(1, 1, 4));
    // A wide red box behind a narrow blue one: red shows on both sides of the blue in any case.
    engine::MeshRenderer& hidden = box(Vec3(0, 1.0f, 2.0f), Vec3(2.0f, 0.8f, 0.3f), Color(0.95f, 0.05f, 0.05f, 1.0f));
    box(Vec3(0, 1.0f, 0.0f), Vec3(0.6f, 1.4f, 0.3f), Color(0.05f, 0.05f, 0.95f, 1.0f));
    struct Case {
        bool showThrough;
        bool tinted;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.showThrough ? "shown through" : "hidden");
        hidden.showThrough = c.showThrough;
        for (int i = 0; i < 3; ++i) window_test::frame(*world, *backend);
        const engine::png::Picture picture = window_test::screenshot(*backend);
        const window_test::Region all{0, 0, kWidth, kHeight};
        EXPECT_GT(window_test::count(picture, all, isRed), 300) << "the red box's ends beside the blue";
        EXPECT_GT(window_test::count(picture, all, isBlue), 200) << "the blue box, where it hides nothing";
        const int tinted = window_test::count(picture, all, isTinted);
        if (c.tinted) {
            EXPECT_GT(tinted, 200) << "red drawn faintly over the blue where the blue hides it";
        } else {
            EXPECT_EQ(tinted, 0);
        }
    }
}

}  // namespace
