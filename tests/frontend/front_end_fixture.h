// A world with every scene of the game, fresh stored settings and recording kits, for tests of the front end.
#pragma once

#include <string>
#include <string_view>

#include "scenes/creditos.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/inicio.h"
#include "scenes/logo.h"
#include "scenes/selector_personajes.h"
#include "scenes/tutorial.h"

namespace zintaro::testing {

class FrontEndTest : public GameplayTest {
protected:
    void registerScenesUnderTest(engine::World& w) override {
        GameplayTest::registerScenesUnderTest(w);
        registerLogoScene(w);
        registerTutorialScene(w);
        registerInicioScene(w);
        registerCreditosScene(w);
        registerSelectorPersonajesScene(w);
    }

    // Runs frames until the scene has been loaded anew, at most `limit` frames; true when it was.
    bool framesUntilScene(std::string_view name, int limit = 600) {
        const std::int64_t loadsBefore = world->scenesLoaded();
        for (int i = 0; i < limit; ++i) {
            frames();
            if (world->sceneName() == name && world->scenesLoaded() != loadsBefore) return true;
        }
        return false;
    }
    // As a script's press: a button in a closed folding panel ("More") is pressed with the panel opened.
    static bool click(const char* buttonObject) {
        engine::Button* b = engine::ui::buttonToPress(engine::World::current(), buttonObject);
        EXPECT_NE(b, nullptr) << buttonObject;
        return b && b->click();
    }
    static bool logged(const engine::log::Capture& log, engine::log::Level level, std::string_view start) {
        for (const engine::log::Line& l : log.lines())
            if (l.level == level && std::string_view(l.text).substr(0, start.size()) == start) return true;
        return false;
    }
};

}  // namespace zintaro::testing
