// The scene below full scale: the 3D scene drawn on fewer pixels and stretched, the interface over it
// still drawn at full size, pixel for pixel as at full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "picture_checks.h"
#include "platform/engine.h"
#include "window_fixture.h"
#include "window_helpers.h"

namespace {

using engine::Vec3;

class ScaledSceneTest : public window_test::WindowFixture<640, 360> {
protected:
    static constexpr float kPoleWidth = 0.035f;
    void SetUp() override {
        WindowFixture::SetUp();
        if (!windowOpen()) return;
        engine::World& w = *world;
        window_test::grassScene(w, Vec3(1, 1, 4));
        // A black pole about one and a half pixels wide at full scale: some pixels wholly inside it.
        engine::GameObject& pole = w.create("Pole");
        auto& mesh = pole.add<engine::MeshRenderer>();
        mesh.mesh = engine::Mesh::Box;
        mesh.material.color = {0.0f, 0.0f, 0.0f, 1.0f};
        mesh.material.unlit = true;
        pole.setLocalPosition(Vec3(0.0f, 0.5f, 1.0f));
        pole.setLocalScale(Vec3(kPoleWidth, 1.0f, kPoleWidth));
        engine::GameObject& canvas = w.create("Canvas");
        canvas.add<engine::Canvas>();
        window_test::whiteTitle(w, canvas);
    }

    engine::png::Picture drawnAt(float scale) {
        backend->pinSceneScale(scale);
        for (int i = 0; i < 2; ++i) window_test::frame(*world, *backend);
        EXPECT_FLOAT_EQ(backend->sceneScale(), scale);
        return window_test::screenshot(*backend);
    }
};

// The darkest pixel of a region, by its brightest channel.
int darkest(const engine::png::Picture& p, window_test::Region r) {
    int least = 255;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t* q = p.pixel(x, y);
            least = std::min(least, int(std::max({q[0], q[1], q[2]})));
        }
    return least;
}

// Pixels of a region that differ between two pictures by more than `by` in a channel.
int differing(const engine::png::Picture& a, const engine::png::Picture& b, window_test::Region r, int by) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs = differs || std::abs(int(p[c]) - int(q[c])) > by;
            n += differs ? 1 : 0;
        }
    return n;
}

TEST_F(ScaledSceneTest, TheSceneIsDrawnOnFewerPixelsAndTheTitleStaysSharp) {
    const engine::png::Picture full = drawnAt(1.0f), half = drawnAt(0.5f);
    ASSERT_EQ(half.width, kWidth);
    ASSERT_EQ(half.height, kHeight);
    // The title's letters: the same white pixels, and their edges as sharp.
    const window_test::Region title{kWidth / 4, 0, kWidth * 3 / 4, kHeight / 6};
    const int letters = window_test::count(full, title, window_test::isWhite);
    ASSERT_GT(letters, 300) << "the title's letters";
    EXPECT_NEAR(window_test::count(half, title, window_test::isWhite), letters, letters / 50);
    int lettersMoved = 0;
    for (int y = title.y0; y < title.y1; ++y)
        for (int x = title.x0; x < title.x1; ++x)
            lettersMoved += window_test::isWhite(full.pixel(x, y)) != window_test::isWhite(half.pixel(x, y)) ? 1 : 0;
    EXPECT_LT(lettersMoved, letters / 50) << "letters drawn where they are at full scale";
    // The scene below: drawn differently; the pole, narrower than two of the smaller frame's pixels, has
    // no pixel wholly its own once stretched, only blends with the grass.
    const window_test::Region scene{0, kHeight / 3, kWidth, kHeight};
    EXPECT_GT(differing(full, half, scene, 8), 100) << "the scene is drawn at another scale";
    const window_test::Region aroundThePole{kWidth / 2 - 8, kHeight / 2 - 20, kWidth / 2 + 8, kHeight / 2 + 10};
    EXPECT_LT(darkest(full, aroundThePole), 20) << "the pole's core at full scale";
    EXPECT_GT(darkest(half, aroundThePole), 30) << "the pole drawn on half the pixels, stretched";
    // And back at full scale, the picture is the full scale's again.
    EXPECT_EQ(differing(full, drawnAt(1.0f), {0, 0, kWidth, kHeight}, 1), 0);
}

}  // namespace
