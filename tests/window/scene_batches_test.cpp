// Copies of a mesh drawn together: each keeps its own place and colour, a mirrored copy still shows its
// face, and a row of cones costs a few draw calls rather than one each; a figure out of sight costs none;
// priming the programs ahead of their first draws shows nothing and changes nothing drawn after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "picture_checks.h"
#include "platform/engine.h"
#include "platform/window/gl.h"
#include "platform/window/offscreen_frame.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/window_backend.h"
#include "test_display.h"
#include "window_fixture.h"
#include "window_helpers.h"

namespace {

using engine::Color;
using engine::Vec3;

bool isRed(const std::uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
bool isYellow(const std::uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] < 90; }
bool isBlue(const std::uint8_t* p) { return p[2] > p[0] + 60 && p[2] > p[1] + 40; }

class SceneBatchesTest : public window_test::WindowFixture<480, 270> {
protected:
    void add(Vec3 at, Vec3 scale, engine::Mesh mesh, Color color) {
        engine::GameObject& o = world->create("Copy");
        auto& m = o.add<engine::MeshRenderer>();
        m.mesh = mesh;
        m.material.color = color;
        o.setLocalPosition(at);
        o.setLocalScale(scale);
    }
};

TEST_F(SceneBatchesTest, CopiesKeepTheirOwnPlaceAndColourAndMirroredOnesStillShow) {
    window_test::grassScene(*world, Vec3(1, 1, 4));
    // Red cones on one side, yellow on the other, interleaved in the scene's order so that a batch
    // sorted by mesh must carry each copy's colour with its placement.
    const Color red(0.9f, 0.1f, 0.1f, 1.0f), yellow(0.95f, 0.85f, 0.1f, 1.0f);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 2; ++i) {
            const float x = 0.9f + 0.7f * static_cast<float>(i);
            const float z = 1.0f + 0.8f * static_cast<float>(row);
            add(Vec3(-x, 0.25f, z), Vec3(0.4f, 0.5f, 0.4f), engine::Mesh::Cone, red);
            add(Vec3(x, 0.25f, z), Vec3(0.4f, 0.5f, 0.4f), engine::Mesh::Cone, yellow);
        }
    // A patch of ground turned over in x: its face winds the other way and must not be culled.
    add(Vec3(0, 0.02f, 0.0f), Vec3(-0.08f, 1.0f, 0.08f), engine::Mesh::Plane, Color(0.1f, 0.2f, 0.95f, 1.0f));

    for (int i = 0; i < 3; ++i) window_test::frame(*world, *backend);
    const engine::png::Picture picture = window_test::screenshot(*backend);
    ASSERT_EQ(picture.width, kWidth);

    const window_test::Region left{0, kHeight / 3, kWidth / 2, kHeight},
        right{kWidth / 2, kHeight / 3, kWidth, kHeight};
    const int redLeft = window_test::count(picture, left, isRed), redRight = window_test::count(picture, right, isRed);
    const int yellowLeft = window_test::count(picture, left, isYellow),
              yellowRight = window_test::count(picture, right, isYellow);
    EXPECT_GT(redLeft + redRight, 400) << "the red cones";
    EXPECT_GT(yellowLeft + yellowRight, 400) << "the yellow cones";
    // Whichever way the view turns x, each colour stays on its own side.
    const bool redOnLeft = redLeft > redRight;
    EXPECT_EQ(redOnLeft ? redRight : redLeft, 0) << "a red cone on the yellow side";
    EXPECT_EQ(redOnLeft ? yellowLeft : yellowRight, 0) << "a yellow cone on the red side";
    EXPECT_GT(window_test::count(picture, window_test::Region{0, kHeight / 3, kWidth, kHeight}, isBlue), 200)
        << "the mirrored patch";
    // The grass, the sixteen cones, the patch and the sky: a handful of calls, not one per copy.
    EXPECT_LE(backend->drawCalls(), 6);
}

TEST_F(SceneBatchesTest, AFigureBehindTheCameraIsNotDrawnAndOneInFrontIs) {
    window_test::grassScene(*world, Vec3(1, 1, 4));
    auto callsWithRunnerAt = [&](Vec3 at) {
        engine::GameObject& runner = world->create("Runner");
        runner.add<engine::Figure>();
        runner.setLocalPosition(at);
        for (int i = 0; i < 2; ++i) window_test::frame(*world, *backend);
        const int calls = backend->drawCalls();
        world->destroy(runner);
        window_test::frame(*world, *backend);
        return calls;
    };
    window_test::frame(*world, *backend);
    const int sceneAlone = backend->drawCalls();
    // The camera stands at z = -6 looking along +z.
    EXPECT_EQ(callsWithRunnerAt(Vec3(0, 0, -12)), sceneAlone);
    EXPECT_GT(callsWithRunnerAt(Vec3(0, 0, 2)), sceneAlone);
}

TEST_F(SceneBatchesTest, PrimingTheProgramsAheadDrawsNothingAndTheNextFrameIsDrawnAsBefore) {
    window_test::grassScene(*world, Vec3(1, 1, 4));
    add(Vec3(-0.8f, 0.25f, 1.0f), Vec3(0.4f, 0.5f, 0.4f), engine::Mesh::Cone, Color(0.9f, 0.1f, 0.1f, 1.0f));
    add(Vec3(0.8f, 0.5f, 1.5f), Vec3(0.6f, 1.0f, 0.6f), engine::Mesh::Box, Color(0.2f, 0.3f, 0.9f, 1.0f));
    world->find("Copy")->get<engine::MeshRenderer>()->castsShadow = true;
    // Copies of both instanced kinds the primes cover: plain and textured.
    for (const char* texture : {"", "grass"}) {
        engine::GameObject& row = world->create("Row");
        auto& copies = row.add<engine::InstancedMesh>();
        copies.material.texture = texture;
        for (int i = 0; i < 4; ++i) {
            engine::InstancedMesh::Instance copy;
            copy.offset = Vec3(-1.5f + static_cast<float>(i), 0.2f, *texture ? 3.0f : 2.2f);
            copy.scale = Vec3(0.3f);
            copies.instances.push_back(copy);
        }
    }
    window_test::frame(*world, *backend);

    // A renderer of the test's own, drawing the same world into a framebuffer of the test's own.
    engine::SceneRenderer renderer;
    ASSERT_TRUE(renderer.create());
    engine::gl::OffscreenFrame frame;
    ASSERT_TRUE(engine::gl::resize(frame, kWidth, kHeight));
    glViewport(0, 0, kWidth, kHeight);
    auto pixels = [&] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    auto drawFrame = [&] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.draw(*world, kWidth, kHeight);
        return pixels();
    };

    const std::vector<std::uint8_t> before = drawFrame();
    EXPECT_EQ(renderer.prepareAhead([] { return true; }), 5)
        << "every prime (the surfaces, the figures, the textured and the plain copies, the shadows) is made while it "
           "is worth it";
    EXPECT_TRUE(pixels() == before) << "the primes cover no pixel";
    EXPECT_TRUE(drawFrame() == before) << "what the primes leave bound changes nothing drawn after them";
    EXPECT_EQ(renderer.prepareAhead([] { return false; }), 0) << "none is made once the frame is drawn";

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine::gl::release(frame);
}

}  // namespace
