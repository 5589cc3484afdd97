// The end of a run is laid out around the fall: neither the continue offer nor the game-over screen
// puts a panel, a button or a text over the fallen runner or the obstacle, on small, wide and tall
// screens and on tablets either way round, from the fall's first frames through the camera's glide to
// its rest, and no two of their buttons overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/stored_keys.h"
#include "platform/ui/ui_layout.h"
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

bool intersects(const PixelRect& a, const PixelRect& b) { return intersects(a, Box{b.position, b.position + b.size}); }

struct Fall {
    int width, height;
    bool onTheBack;   // lying toward the camera, or face down away from it
    float obstacleX;  // the obstacle in the fallen runner's lane, or in the next one
};

class EndScreensLayout : public GameplayTest {
protected:
    void startRun() {
        engine::settings::setInt(keys::kTutorial, 3);  // past the beginner's runs sent to the tutorial
        GameplayTest::startRun();
    }
    static Vec3 onScreen(const Vec3& world) { return on<engine::Camera>("Main Camera").worldToScreenPoint(world); }
    static void take(Box& area, const Vec3& world) {
        const Vec3 p = onScreen(world);
        area.low = glm::min(area.low, Vec2(p));
        area.high = glm::max(area.high, Vec2(p));
    }
    // The screen rectangle of both runners as they were when the run ended. A runner's object stands
    // half a metre up, its figure's feet on the grass.
    static Box pairArea() {
        Box area;
        for (const Personaje* runner : {&izquierdo(), &derecho()})
            for (float dx : {-0.4f, 0.4f})
                for (float y : {-0.5f, 1.4f})
                    for (float dz : {-1.0f, 1.0f}) take(area, runner->object().position() + Vec3(dx, y, dz));
        return area;
    }
    // The screen rectangle of the fallen runner lying along the pitch and of the obstacle it met.
    Box fallArea() const {
        Box area;
        const Vec3 at = derecho().object().position();
        const float lying = fall_.onTheBack ? -1.9f : 1.9f;
        for (float dx : {-0.4f, 0.4f}) {
            for (float y : {-0.5f, 1.4f})
                for (float dz : {-0.5f, 0.5f, lying}) take(area, at + Vec3(dx, y, dz));
            for (float y : {0.0f, 1.8f})
                for (float dz : {-0.4f, 0.4f}) take(area, obstacleAt_ + Vec3(dx, y, dz));
        }
        return area;
    }
    // Everything the screen can show, shown at once ("New record!", the buttons that come with it); a
    // folding panel ("More") stays closed: open, it lies over the whole screen, as the player asked.
    static void showAllOf(const char* parent) {
        std::vector<engine::GameObject*> pending{&object(parent)};
        while (!pending.empty()) {
            engine::GameObject* o = pending.back();
            pending.pop_back();
            if (o->get<engine::FoldingPanel>()) continue;
            o->setActive(true);
            for (engine::GameObject* child : o->children()) pending.push_back(child);
        }
    }
    // The fallen runner on its back or face down, the obstacle beside it, and the run's end.
    void fallAt(const Fall& fall) {
        fall_ = fall;
        engine::input::setScreenSize(fall.width, fall.height);
        startRun();
        // The runner settled in the lane it was heading for: a fall slows the world, its slide too.
        frames(30);
        engine::GameObject& obstacle = *spawner().EnemigosInactivos.front();
        obstacle.setActive(true);
        obstacle.setPosition(Vec3(fall.obstacleX, 0.0f, 0.9f));
        obstacleAt_ = obstacle.position();
        if (fall.onTheBack) derecho().object().getInChildren<engine::Animator>()->setBool("CaidaEspaldas", true);
        derecho().vivo = false;
    }
    void expectClear(const std::string& where, const Box& area, bool settled = false) {
        const Vec2 screen(static_cast<float>(fall_.width), static_cast<float>(fall_.height));
        ASSERT_GT(area.high.y - area.low.y, 0.1f * screen.y) << where << ": the fall is in the picture";
        // On its way the camera may still leave the fall's near end below the picture; at rest it is whole.
        if (settled) {
            EXPECT_GT(area.low.x, 0.0f) << where;
            EXPECT_GT(area.low.y, 0.0f) << where;
            EXPECT_LT(area.high.x, screen.x) << where;
        }
        ASSERT_LT(area.high.y, screen.y) << where;
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, screen, layout);
        std::vector<const engine::ui_layout::Element*> buttons;
        int seen = 0;
        // On a screen squarer than 16:9 or taller than wide, the answers and the way on stand across the
        // bottom, under the thumb, where the near end of the fall may lie under them.
        const bool thumbBand = fall_.width * 9 < fall_.height * 16;
        for (const engine::ui_layout::Element& e : layout.elements) {
            // The darkened backdrop lies over the whole screen, the runners included.
            if (e.rect.size.x >= screen.x - 1.0f && e.rect.size.y >= screen.y - 1.0f) continue;
            if (thumbBand && inThumbBand(*e.object)) continue;
            const bool panel = e.image && e.image->color.a > 0.0f;
            const bool text = e.label && !e.label->text.empty();
            if (!panel && !text && !e.button) continue;
            ++seen;
            EXPECT_FALSE(intersects(e.rect, area))
                << where << ": " << e.object->name() << " at (" << e.rect.position.x << ", " << e.rect.position.y
                << ") size " << e.rect.size.x << "x" << e.rect.size.y << " covers the fall at (" << area.low.x << ", "
                << area.low.y << ")-(" << area.high.x << ", " << area.high.y << ")";
            if (e.button) buttons.push_back(&e);
        }
        EXPECT_GE(seen, 4) << where;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(intersects(buttons[i]->rect, buttons[j]->rect))
                    << where << ": " << buttons[i]->object->name() << " and " << buttons[j]->object->name()
                    << " overlap";
    }
    static bool inThumbBand(const engine::GameObject& o) {
        static const std::set<std::string> band{"play",    "cerrar", "select",     "share",
                                                "ranking", "logros", "botonRetry", "botonNoGracias"};
        for (const engine::GameObject* p = &o; p; p = p->parent())
            if (band.count(p->name())) return true;
        return false;
    }
    void declineAndExpectClear(int elapsed) {
        juego().NoGracias();
        frames(2);
        ASSERT_FALSE(shown("fondoRetry"));
        ASSERT_TRUE(shown("play")) << "declining shows the game-over screen";
        showAllOf("_Game_over_Parent");
        expectClear(named("the game-over screen", elapsed + 2), fallArea(),
                    elapsed >= 90 || engine::settings::getInt(keys::kReducedMotion) == 1);
        if (elapsed == 2 && engine::settings::getInt(keys::kReducedMotion) == 0)
            expectClear(named("the game-over screen", elapsed + 2), pairArea());
    }
    std::string named(const char* screenName, int frameCount) const {
        return std::string(screenName) + " at " + std::to_string(fall_.width) + "x" + std::to_string(fall_.height) +
               (fall_.onTheBack ? " on the back" : " face down") + ", " + std::to_string(frameCount) + " frames on";
    }

    Fall fall_{};
    Vec3 obstacleAt_{0.0f};
};

// Small, wide and tall screens, and the squarer tablets either way round.
const Fall kFalls[] = {{800, 600, true, 1.5f},   {800, 600, false, 0.0f},   {1280, 720, true, 0.0f},
                       {1280, 720, false, 1.5f}, {1920, 1080, true, 1.5f},  {720, 1280, true, 1.5f},
                       {720, 1280, false, 0.0f}, {1080, 2400, false, 1.5f}, {768, 1024, true, 0.0f},
                       {768, 1024, false, 1.5f}, {1536, 2048, true, 1.5f},  {1024, 768, false, 0.0f},
                       {1024, 768, true, 1.5f}};

// From the fall's first frames (the camera just leaving the run's view), through the glide, to the
// fall's view at rest.
TEST_F(EndScreensLayout, TheOfferAndTheGameOverScreenKeepTheFallInSight) {
    for (const int reducedMotion : {0, 1}) {
        engine::settings::setInt(keys::kReducedMotion, reducedMotion);
        for (const Fall& fall : kFalls) {
            SCOPED_TRACE(reducedMotion ? "reduced motion" : "full motion");
            fallAt(fall);
            frames();
            untilTheEndScreen();  // the fall is seen first, the camera on its way meanwhile
            int elapsed = 0;
            for (const int checkpoint : {2, 20, 90, 180}) {
                frames(checkpoint - elapsed);
                elapsed = checkpoint;
                ASSERT_TRUE(shown("fondoRetry")) << "the run's end offers to continue";
                ASSERT_FALSE(shown("play"));
                showAllOf("_Ver_video_Parent");
                expectClear(named("the continue offer", checkpoint), fallArea(),
                            checkpoint >= 90 || reducedMotion == 1);
                if (checkpoint == 2 && reducedMotion == 0) expectClear(named("the continue offer", 2), pairArea());
            }

            declineAndExpectClear(elapsed);

            // Declined at once: the game-over screen comes while the camera is still on its way.
            fallAt(fall);
            frames();
            untilTheEndScreen();
            frames(2);
            declineAndExpectClear(2);
            frames(90);
            expectClear(named("the game-over screen", 94), fallArea(), true);
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
