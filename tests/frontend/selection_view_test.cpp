// The home camera keeps both selection discs, whole, in the picture of a phone held upright as on a
// wide screen.
#include <gtest/gtest.h>

#include <string>

#include "frontend/front_end_fixture.h"

namespace {

class SelectionViewTest : public zintaro::testing::FrontEndTest {};

TEST_F(SelectionViewTest, BothDiscsStayWholeInThePictureOnEveryShapeOfScreen) {
    ASSERT_TRUE(world->loadSceneNow("inicio"));
    frames();
    const engine::Camera& camera = on<engine::Camera>("Main Camera");
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(720, 1280), engine::Vec2(1080, 2400)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        engine::input::setScreenSize(int(screen.x), int(screen.y));
        frames();  // the home camera fits its view to the new shape
        for (const char* name : {"PuestoIzquierda", "PuestoDerecha"}) {
            const engine::GameObject& disc = object(name);
            const float radius = 0.5f * disc.localScale().x;
            for (const float side : {-1.0f, 1.0f}) {
                const engine::Vec3 edge =
                    camera.worldToScreenPoint(disc.position() + engine::Vec3(side * radius, 0, 0));
                EXPECT_GE(edge.x, 0.0f) << name;
                EXPECT_LE(edge.x, screen.x) << name;
            }
        }
    }
}

}  // namespace
