// The tutorial as a beginner meets it: passes over many seeds reach the third hint with both runners
// up, and the end panel, when it shows, leaves the hints and the runners in view.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/ui_layout.h"
#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

// The third hint (the second right one) stands at its home and pulses from this step of a pass on.
constexpr std::int64_t kTercerPulso = 628;

class TutorialHints : public TutorialTest {};

TEST_F(TutorialHints, NearlyEveryPassReachesTheThirdHintWithBothRunnersUp) {
    constexpr int kPasadas = 50;
    int completas = 0;
    std::string caidas;
    for (int seed = 1; seed <= kPasadas; ++seed) {
        engine::random::overrideClockSeed(static_cast<std::uint32_t>(seed));
        loadTutorial();
        bool arriba = true;
        while (arriba && engine::time::fixedStepCount() - firstStep < kTercerPulso) {
            world->runFrame(kFrame);
            arriba = izquierdo().vivo && derecho().vivo;
        }
        // The pass did meet its defenders, and the script is where the step count says.
        EXPECT_FALSE(obstacles().empty()) << seed;
        if (arriba) {
            EXPECT_TRUE(juego().fase4) << seed;
            EXPECT_TRUE(juego().tapDerecho->object().get<engine::Animator>()->getBool("playable")) << seed;
            ++completas;
        } else {
            caidas += " " + std::to_string(seed);
        }
    }
    EXPECT_GE(completas, 45) << "seeds with a fall before the third hint:" << caidas;
}

// Rectangles that share more than an edge.
bool overlap(const engine::ui_layout::PixelRect& a, const engine::ui_layout::PixelRect& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

// The sizes the end panel is laid out for: small, wide and tall screens, and tablets either way round.
const engine::Vec2 kScreens[] = {{1280.0f, 720.0f}, {800.0f, 600.0f},  {1920.0f, 1080.0f}, {1024.0f, 768.0f},
                                 {720.0f, 1280.0f}, {768.0f, 1024.0f}, {1080.0f, 2400.0f}};

class TutorialEndPanel : public TutorialTest {
protected:
    // A runner down, the panel up and the first hint at its home; the left one brought home too, so that
    // both are checked.
    void tackled() {
        loadTutorial();
        spawner().ACTIVADO = false;
        untilStep(100);
        derecho().vivo = false;
        untilStep(143);
        ASSERT_TRUE(juego().botonRetry->object().activeInHierarchy());
        juego().tapIzquierdo->object().setLocalPosition(juego()._Posicion_tap_I);
    }
    // Whether the element belongs to the end panel: the card, its lines and its buttons.
    static bool inPanel(const engine::ui_layout::Element& e) {
        const engine::GameObject* panel[] = {&juego().puntuacionFinal->object(), &juego().botonRetry->object(),
                                             &juego().tweet->object(), &juego().Face->object()};
        for (const engine::GameObject* p = e.object; p; p = p->parent())
            for (const engine::GameObject* part : panel)
                if (p == part) return true;
        return false;
    }
    static std::string at(engine::Vec2 screen) {
        return " at " + std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
    }
};

TEST_F(TutorialEndPanel, NeverCoversAHint) {
    tackled();
    const engine::GameObject* hints[] = {&juego().tapIzquierdo->object(), &juego().tapDerecho->object()};
    for (const engine::Vec2 screen : kScreens) {
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, screen, layout);
        for (const engine::GameObject* hint : hints) {
            std::size_t hintAt = layout.elements.size();
            for (std::size_t i = 0; i < layout.elements.size(); ++i)
                if (layout.elements[i].object == hint) hintAt = i;
            ASSERT_LT(hintAt, layout.elements.size()) << hint->name();
            const engine::ui_layout::PixelRect& h = layout.elements[hintAt].rect;
            EXPECT_GE(h.position.y, 0.0f) << hint->name() << at(screen);
            for (std::size_t i = 0; i < layout.elements.size(); ++i) {
                const engine::ui_layout::Element& e = layout.elements[i];
                if (!inPanel(e)) continue;
                // Drawn after the hint and over it is what hides it.
                EXPECT_FALSE(i > hintAt && overlap(e.rect, h))
                    << e.object->name() << " covers " << hint->name() << at(screen);
                EXPECT_FALSE(overlap(e.rect, h)) << e.object->name() << " touches " << hint->name() << at(screen);
            }
        }
    }
}

// The tutorial has no fall camera: the runners stay where the run's view has them, one of them lying
// along the pitch, and the panel is laid out around them as the run's end screens are.
TEST_F(TutorialEndPanel, LeavesTheRunnersInSight) {
    tackled();
    for (const engine::Vec2 screen : kScreens) {
        engine::input::setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const engine::Camera& camera = on<engine::Camera>("Main Camera");
        engine::ui_layout::PixelRect runners{engine::Vec2(1e9f), engine::Vec2(-2e9f)};
        engine::Vec2 low(1e9f), high(-1e9f);
        for (const Personaje* runner : {&izquierdo(), &derecho()})
            for (float dx : {-0.4f, 0.4f})
                for (float y : {-0.5f, 1.4f})
                    for (float dz : {-1.9f, 1.9f}) {
                        const engine::Vec3 p =
                            camera.worldToScreenPoint(runner->object().position() + engine::Vec3(dx, y, dz));
                        low = glm::min(low, engine::Vec2(p));
                        high = glm::max(high, engine::Vec2(p));
                    }
        runners = {low, high - low};
        ASSERT_GT(runners.size.y, 0.1f * screen.y) << at(screen);
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, screen, layout);
        int seen = 0;
        for (const engine::ui_layout::Element& e : layout.elements) {
            if (!inPanel(e)) continue;
            ++seen;
            EXPECT_FALSE(overlap(e.rect, runners))
                << e.object->name() << " (" << e.rect.position.x << ", " << e.rect.position.y << ") size "
                << e.rect.size.x << "x" << e.rect.size.y << " covers the runners (" << low.x << ", " << low.y << ")-("
                << high.x << ", " << high.y << ")" << at(screen);
            EXPECT_GE(e.rect.position.x, 0.0f) << e.object->name() << at(screen);
            EXPECT_LE(e.rect.position.x + e.rect.size.x, screen.x) << e.object->name() << at(screen);
            EXPECT_LE(e.rect.position.y + e.rect.size.y, screen.y) << e.object->name() << at(screen);
        }
        EXPECT_GE(seen, 6) << at(screen);
        // Each button stands wholly on the card or clear of it, and apart from the other buttons.
        const engine::GameObject* parts[] = {&juego().puntuacionFinal->object(), &juego().botonRetry->object(),
                                             &juego().tweet->object(), &juego().Face->object()};
        std::vector<engine::ui_layout::PixelRect> rects;
        for (const engine::GameObject* part : parts)
            for (const engine::ui_layout::Element& e : layout.elements)
                if (e.object == part) rects.push_back(e.rect);
        ASSERT_EQ(rects.size(), std::size(parts)) << at(screen);
        const engine::ui_layout::PixelRect& card = rects[0];
        for (std::size_t i = 1; i < rects.size(); ++i) {
            const engine::ui_layout::PixelRect& b = rects[i];
            const bool onCard = b.position.x >= card.position.x && b.position.y >= card.position.y &&
                                b.position.x + b.size.x <= card.position.x + card.size.x &&
                                b.position.y + b.size.y <= card.position.y + card.size.y;
            EXPECT_TRUE(onCard || !overlap(b, card)) << parts[i]->name() << " straddles the card's edge" << at(screen);
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlap(b, rects[j])) << parts[i]->name() << " and " << parts[j]->name() << at(screen);
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
