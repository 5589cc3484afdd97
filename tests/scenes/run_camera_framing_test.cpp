// The run's camera on screens of every shape, from a phone held upright (1:2.2) to a wide monitor
// (21:9): both runners whole and inside the screen with a margin, the pitch ahead in view up to the far
// end, and what comes at a runner in his own lane not hidden behind him while it is still coming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/stored_keys.h"
#include "platform/ui/ui_layout.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

struct Screen {
    int width, height;
};

// Phones upright (the usual web page, a tall Android one, 1:2.2), a tablet upright, a square window, the
// desktop's shapes and an ultra-wide one.
constexpr Screen kScreens[] = {{390, 844},   {1080, 2400}, {500, 1100}, {720, 1280},  {768, 1024},
                               {1000, 1000}, {800, 600},   {1280, 720}, {1920, 1080}, {2520, 1080}};

struct Rect {
    Vec2 low{1e9f}, high{-1e9f};
    void take(Vec2 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bool holds(Vec2 p) const { return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y; }
};

class RunCameraFraming : public GameplayTest {
protected:
    static Vec2 onScreen(const Vec3& world) {
        return Vec2(on<engine::Camera>("Main Camera").worldToScreenPoint(world));
    }
    // A runner's figure on the screen: his object stands half a metre up, the figure's feet on the
    // grass, its head 1.4 m above the object, arms out to 0.4 m either side.
    static Rect figure(const Personaje& runner) {
        Rect r;
        for (float dx : {-0.4f, 0.4f})
            for (float y : {-0.5f, 1.4f})
                for (float dz : {-0.3f, 0.3f}) r.take(onScreen(runner.object().position() + Vec3(dx, y, dz)));
        return r;
    }
};

TEST_F(RunCameraFraming, BothRunnersWholeAndThePitchAheadInViewOnEveryShape) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::input::setScreenSize(s.width, s.height);
        loadGameplay();
        frames();
        const float margin = 0.04f * static_cast<float>(std::min(s.width, s.height));
        // The pair starts on the two outer lanes: both whole means the three lanes are in view.
        for (const Personaje* runner : {&izquierdo(), &derecho()}) {
            const Rect r = figure(*runner);
            EXPECT_GT(r.low.x, margin) << runner->object().name();
            EXPECT_LT(r.high.x, static_cast<float>(s.width) - margin) << runner->object().name();
            EXPECT_GT(r.low.y, margin) << runner->object().name();
            EXPECT_LT(r.high.y, static_cast<float>(s.height) - margin) << runner->object().name();
        }
        // The pitch up to 60 m ahead, in the middle lane, is on the screen at every shape.
        const Vec2 far = onScreen(Vec3(0.0f, 0.0f, 60.0f));
        EXPECT_LT(far.y, static_cast<float>(s.height)) << "the pitch 60 m ahead is above the screen";
    }
}

TEST_F(RunCameraFraming, WhatComesInARunnersLaneShowsOverHimUntilItIsNearlyThere) {
    // A cone's tip, 0.7 m up, seen down to 1.5 m ahead (it hid from 2.5 m before); a defender's head,
    // 1.8 m up, down to the distance at which he meets the runner (their bodies touch at 0.6 m).
    struct Obstacle {
        const char* name;
        float top;
        float nearest;
    };
    const Obstacle obstacles[] = {{"cone", 0.7f, 1.5f}, {"defender", 1.8f, 0.6f}};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::input::setScreenSize(s.width, s.height);
        loadGameplay();
        frames();
        for (const Personaje* runner : {&izquierdo(), &derecho()}) {
            const Rect body = figure(*runner);
            const Vec3 feet = runner->object().position() - Vec3(0.0f, 0.5f, 0.0f);
            for (const Obstacle& o : obstacles)
                for (float ahead = 8.0f; ahead >= o.nearest; ahead -= 0.1f)
                    EXPECT_FALSE(body.holds(onScreen(feet + Vec3(0.0f, o.top, ahead))))
                        << o.name << " " << ahead << " m ahead of " << runner->object().name() << " is behind him";
        }
    }
}

// The run's own obstacles, in each lane a runner can hold, from 8 m ahead to where they meet him: a
// cone's tip and a defender's head are either clear of the runner's body on the screen or drawn through
// it (the renderer shows a part marked so over what hides it).
TEST_F(RunCameraFraming, TheNearestObstacleInEachLaneStaysInSightUntilItMeetsTheRunner) {
    // Where the body of each meets a runner's capsule (radius 0.3): the cone's box is 0.5 m deep, the
    // defender's 0.6 m.
    struct Obstacle {
        const char* name;
        float contact;
    };
    const Obstacle obstacles[] = {{"Cono Prefab(Clone)", 0.55f}, {"Enem1(Clone)", 0.6f}};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::input::setScreenSize(s.width, s.height);
        // Spread over the outer lanes, then closed up on the left: the middle lane held too.
        for (const bool closed : {false, true}) {
            loadGameplay();
            frames();
            if (closed) {
                withoutObstacles();
                tapLeft();
                frames(60);
            }
            for (const Obstacle& o : obstacles) {
                engine::GameObject* copy = nullptr;
                for (const auto& ref : spawner().EnemigosInactivos)
                    if (ref && ref->name() == o.name) copy = ref.get();
                ASSERT_NE(copy, nullptr) << o.name;
                // Its highest point, and whether that part is drawn through what hides it.
                const engine::MeshRenderer* tip = nullptr;
                for (engine::GameObject* part : copy->children())
                    if (const engine::MeshRenderer* r = part->get<engine::MeshRenderer>(); r && r->showThrough) tip = r;
                const float top = o.name[0] == 'C' ? 0.7f : 1.8f;
                for (const Personaje* runner : {&izquierdo(), &derecho()}) {
                    const Rect body = figure(*runner);
                    const Vec3 feet = runner->object().position() - Vec3(0.0f, 0.5f, 0.0f);
                    for (float ahead = 8.0f; ahead >= o.contact; ahead -= 0.05f) {
                        const bool covered = body.holds(onScreen(feet + Vec3(0.0f, top, ahead)));
                        EXPECT_TRUE(!covered || tip)
                            << o.name << " " << ahead << " m ahead of " << runner->object().name() << " in lane "
                            << runner->carrilActual << " is hidden behind him";
                    }
                }
            }
        }
    }
}

TEST_F(RunCameraFraming, TheDistanceStandsClearOfTheStadiumsScoreboard) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::input::setScreenSize(s.width, s.height);
        loadGameplay();
        frames();
        // The scoreboard is the stadium structure's one dark slab over the end stand, 11 m by 3.6 m.
        const engine::GameObject& structure = object("estructuraEstadio");
        const engine::InstancedMesh& slabs = *structure.get<engine::InstancedMesh>();
        Rect board;
        int boards = 0;
        for (const engine::InstancedMesh::Instance& i : slabs.instances) {
            if (std::abs(i.scale.x - 11.0f) > 0.01f || std::abs(i.scale.y - 3.6f) > 0.01f) continue;
            ++boards;
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {-0.5f, 0.5f}) {
                    board.take(onScreen(structure.position() + i.offset + Vec3(dx * i.scale.x, dy * i.scale.y, 0.0f)));
                }
        }
        ASSERT_EQ(boards, 1);
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), layout);
        bool seen = false;
        for (const engine::ui_layout::Element& e : layout.elements) {
            if (e.object->name() != "marcador") continue;
            seen = true;
            const Vec2 low = e.rect.position, high = e.rect.position + e.rect.size;
            const bool apart =
                high.x <= board.low.x || low.x >= board.high.x || high.y <= board.low.y || low.y >= board.high.y;
            EXPECT_TRUE(apart) << "the distance at (" << low.x << ", " << low.y << ")-(" << high.x << ", " << high.y
                               << ") lies over the scoreboard at (" << board.low.x << ", " << board.low.y << ")-("
                               << board.high.x << ", " << board.high.y << ")";
        }
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace zintaro::testing
