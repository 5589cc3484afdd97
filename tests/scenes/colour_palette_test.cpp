// The colour-blind-safe option: when the run or the tutorial is built with it, its obstacles and tap
// hints wear the safe palette; without it, the usual one.
#include "play/colour_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stored_keys.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/tutorial.h"
#include "tutorial/controlador_enem1.h"

namespace zintaro::testing {
namespace {

// Both scenes are registered in one world, since the test switches between them, and the templates
// are read from whichever spawner the loaded scene holds.
class ColourPaletteTest : public RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override {
        registerGameplayScene(w);
        registerTutorialScene(w);
    }
    // The templates the scene's spawner copies its obstacles from.
    static std::vector<const engine::Template*> obstacleTemplates() {
        if (const auto* run = engine::scene::findComponent<ControladorEnem>()) return run->tiposEnemigos;
        if (const auto* tutorial = engine::scene::findComponent<ControladorEnem1>()) return tutorial->tiposEnemigos;
        // ADD_FAILURE records the failure without returning, so the empty list still goes back to
        // the caller, whose loop then sees no cone and no defender.
        ADD_FAILURE() << "no spawner";
        return {};
    }
};

TEST_F(ColourPaletteTest, ObstaclesAndHintsWearThePaletteTheOptionAsksFor) {
    struct Scene {
        const char* name;
        const char* hints[2];
    };
    for (const int safe : {0, 1}) {
        const ColourPalette& expected = safe ? colourBlindSafePalette() : usualPalette();
        const ColourPalette& other = safe ? usualPalette() : colourBlindSafePalette();
        for (const Scene s :
             {Scene{"gameplay", {"tapIzquierda", "tapDerecha"}}, Scene{"Tutorial", {"tapIzquierdo", "tapDerecho"}}}) {
            SCOPED_TRACE(std::string(s.name) + (safe ? ", colour-blind-safe" : ", usual"));
            // The option is stored before the load because the palette is chosen while the scene
            // is built.
            engine::settings::setInt(keys::kColourBlindSafe, safe);
            ASSERT_TRUE(world->loadSceneNow(s.name));
            frames();
            for (const char* hint : s.hints) EXPECT_EQ(on<engine::Image>(hint).color, expected.hint) << hint;
            bool sawCone = false, sawDefender = false;
            for (const engine::Template* tpl : obstacleTemplates()) {
                // Each template is instantiated so that the colours are read from a copy like
                // those the spawner makes.
                engine::GameObject& copy = world->instantiate(*tpl);
                // The figure is looked for first: a copy that has one counts as a defender and is
                // judged by its stockings, and only a copy without one is tried as a cone.
                if (const auto* figure = copy.getInChildren<engine::Figure>()) {
                    sawDefender = true;
                    EXPECT_EQ(figure->stockings, expected.defenderSocks);
                } else if (const auto* mesh = copy.getInChildren<engine::MeshRenderer>()) {
                    sawCone = true;
                    EXPECT_EQ(mesh->material.color, expected.cone);
                    // This fails if both palettes hold the same cone colour, a case in which the
                    // check above would pass whatever the option said.
                    EXPECT_NE(mesh->material.color, other.cone);
                }
            }
            // Without this, an empty list or one with a single kind of obstacle would pass
            // unchecked.
            EXPECT_TRUE(sawCone && sawDefender);
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
