// The tutorial as a beginner meets it: passes over many seeds reach the third hint with both runners
// up, and the end panel, when it shows, leaves the hints in view.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/ui_layout.h"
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

TEST_F(TutorialHints, TheEndPanelNeverCoversAHint) {
    loadTutorial();
    spawner().ACTIVADO = false;
    untilStep(100);
    derecho().vivo = false;
    untilStep(143);  // the first hint at its home, the panel up
    ASSERT_TRUE(juego().botonRetry->object().activeInHierarchy());
    // Bring the left hint to its home too, so both are checked.
    juego().tapIzquierdo->object().setLocalPosition(juego()._Posicion_tap_I);
    const engine::GameObject* hints[] = {&juego().tapIzquierdo->object(), &juego().tapDerecho->object()};
    const engine::GameObject* panel[] = {&juego().puntuacionFinal->object(), &juego().botonRetry->object(),
                                         &juego().tweet->object(), &juego().Face->object()};
    for (const engine::Vec2 screen : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(800.0f, 600.0f), engine::Vec2(720.0f, 1280.0f),
                                      engine::Vec2(1920.0f, 1080.0f)}) {
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, screen, layout);
        for (const engine::GameObject* hint : hints) {
            std::size_t hintAt = layout.elements.size();
            for (std::size_t i = 0; i < layout.elements.size(); ++i)
                if (layout.elements[i].object == hint) hintAt = i;
            ASSERT_LT(hintAt, layout.elements.size()) << hint->name();
            const engine::ui_layout::PixelRect& h = layout.elements[hintAt].rect;
            EXPECT_GE(h.position.y, 0.0f) << hint->name() << " at " << screen.x << "x" << screen.y;
            for (std::size_t i = 0; i < layout.elements.size(); ++i) {
                const engine::ui_layout::Element& e = layout.elements[i];
                for (const engine::GameObject* p = e.object; p; p = p->parent()) {
                    bool inPanel = false;
                    for (const engine::GameObject* part : panel) inPanel = inPanel || p == part;
                    if (!inPanel) continue;
                    // Drawn after the hint and over it is what hides it.
                    EXPECT_FALSE(i > hintAt && overlap(e.rect, h))
                        << e.object->name() << " covers " << hint->name() << " at " << screen.x << "x" << screen.y;
                    EXPECT_FALSE(overlap(e.rect, h))
                        << e.object->name() << " touches " << hint->name() << " at " << screen.x << "x" << screen.y;
                    break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
