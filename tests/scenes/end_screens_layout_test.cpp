// The end of a run is laid out around the fallen runners: neither the continue offer nor the game-over
// screen puts a panel, a button or a text over them, on a small, a wide and a tall screen, and no two
// of their buttons overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/stored_keys.h"
#include "platform/window/ui_layout.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui_layout::PixelRect;

struct Box {
    Vec2 low{1e9f}, high{-1e9f};
};

bool intersects(const PixelRect& r, const Box& b) {
    return r.position.x < b.high.x && r.position.x + r.size.x > b.low.x && r.position.y < b.high.y &&
           r.position.y + r.size.y > b.low.y;
}

bool intersects(const PixelRect& a, const PixelRect& b) {
    return intersects(a, Box{b.position, b.position + b.size});
}

class EndScreensLayout : public GameplayTest {
protected:
    // The screen rectangle of both runners, standing or lying along the pitch after the fall. A runner's
    // object stands half a metre up, its figure's feet on the grass.
    static Box runnersArea() {
        const engine::Camera& camera = on<engine::Camera>("Main Camera");
        Box area;
        for (const Personaje* runner : {&izquierdo(), &derecho()})
            for (float dx : {-0.4f, 0.4f})
                for (float y : {-0.5f, 1.4f})
                    for (float dz : {-1.0f, 1.0f}) {
                        const Vec3 p = camera.worldToScreenPoint(runner->object().position() + Vec3(dx, y, dz));
                        area.low = glm::min(area.low, Vec2(p));
                        area.high = glm::max(area.high, Vec2(p));
                    }
        return area;
    }
    // Everything the screen can show, shown at once ("New record!", the sharing and replay buttons).
    static void showAllOf(const char* parent) {
        std::vector<engine::GameObject*> pending{&object(parent)};
        while (!pending.empty()) {
            engine::GameObject* o = pending.back();
            pending.pop_back();
            o->setActive(true);
            for (engine::GameObject* child : o->children()) pending.push_back(child);
        }
    }
    void expectRunnersClear(const char* screenName) {
        for (const Vec2 screen : {Vec2(800.0f, 600.0f), Vec2(1280.0f, 720.0f), Vec2(720.0f, 1280.0f)}) {
            engine::input::setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            const std::string where = std::string(screenName) + " at " + std::to_string(int(screen.x)) + "x" +
                                      std::to_string(int(screen.y));
            const Box runners = runnersArea();
            ASSERT_GT(runners.high.x - runners.low.x, 0.1f * screen.x) << where << ": the runners are in the picture";
            ASSERT_LT(runners.high.y, screen.y) << where;
            engine::ui_layout::Layout layout;
            engine::ui_layout::build(*world, screen, layout);
            std::vector<const engine::ui_layout::Element*> buttons;
            int seen = 0;
            for (const engine::ui_layout::Element& e : layout.elements) {
                // The darkened backdrop lies over the whole screen, the runners included.
                if (e.rect.size.x >= screen.x - 1.0f && e.rect.size.y >= screen.y - 1.0f) continue;
                const bool panel = e.image && e.image->color.a > 0.0f;
                const bool text = e.label && !e.label->text.empty();
                if (!panel && !text && !e.button) continue;
                ++seen;
                EXPECT_FALSE(intersects(e.rect, runners))
                    << where << ": " << e.object->name() << " at (" << e.rect.position.x << ", " << e.rect.position.y
                    << ") size " << e.rect.size.x << "x" << e.rect.size.y << " covers the runners at ("
                    << runners.low.x << ", " << runners.low.y << ")-(" << runners.high.x << ", " << runners.high.y
                    << ")";
                if (e.button) buttons.push_back(&e);
            }
            EXPECT_GE(seen, 4) << where;
            for (std::size_t i = 0; i < buttons.size(); ++i)
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(intersects(buttons[i]->rect, buttons[j]->rect))
                        << where << ": " << buttons[i]->object->name() << " and " << buttons[j]->object->name()
                        << " overlap";
        }
    }
};

TEST_F(EndScreensLayout, TheOfferAndTheGameOverScreenKeepTheFallenRunnersInSight) {
    engine::settings::setInt(keys::kTutorial, 3);  // past the beginner's runs sent to the tutorial
    startRun();
    derecho().vivo = false;
    frames(2);
    ASSERT_TRUE(shown("fondoRetry")) << "the run's end offers to continue";
    ASSERT_FALSE(shown("play"));
    showAllOf("_Ver_video_Parent");
    expectRunnersClear("the continue offer");

    juego().NoGracias();
    frames(2);
    ASSERT_FALSE(shown("fondoRetry"));
    ASSERT_TRUE(shown("play")) << "declining shows the game-over screen";
    showAllOf("_Game_over_Parent");
    expectRunnersClear("the game-over screen");
}

}  // namespace
}  // namespace zintaro::testing
