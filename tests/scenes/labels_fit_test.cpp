// Every label of every scene, in every language and at a landscape, a small and a portrait screen,
// fits its box as the renderer fits it: wrapped only between words, shrunk at most to half its size.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "localisation/i18n_dictionary.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/text_cache.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/scene_list.h"
#include "services/online/online_run_line.h"

namespace zintaro::testing {
namespace {

// Every scene with an interface a player sees.
constexpr const char* kScenesWithInterface[] = {"inicio", "gameplay", "Tutorial", "creditos", "selectorPersonajes"};

class LabelsFit : public RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override { registerScenes(w); }
    void TearDown() override {
        engine::device::overrideSystemLanguage("");
        RunWorldTest::TearDown();
    }
    // Everything a scene can show, shown at once: the panels its components open later included.
    void showEverything() {
        std::vector<engine::GameObject*> all;
        for (const auto& o : world->objects())
            if (!o->isDestroyed() && o->getInParent<engine::Canvas>()) all.push_back(o.get());
        for (engine::GameObject* o : all) o->setActive(true);
    }
    // Loads a scene, lets it settle and shows everything it can show.
    void loadShowingEverything(const char* scene) {
        ASSERT_TRUE(world->loadSceneNow(scene)) << scene;
        frames(2);
        showEverything();
        frames();
    }
};

TEST_F(LabelsFit, EveryLabelFitsItsBoxInEveryLanguageAndScreen) {
    // fontconfig keeps its configuration until it is told to let go; the text cache of a window lives
    // to the end of the program, this one only to the end of the test.
    struct ReleaseFontconfig {
        ~ReleaseFontconfig() { FcFini(); }
    } release;
    engine::TextCache fonts;
    ASSERT_TRUE(fonts.open()) << "the labels' font (DejaVu Sans) is part of the game's dependencies";
    const engine::Vec2 screens[] = {{800.0f, 600.0f}, {1280.0f, 720.0f}, {720.0f, 1280.0f}};
    // The home menu's lines with the longest numbers a player reaches.
    engine::settings::setInt("record", 99999);
    engine::settings::setInt("metrosTotales", 9999999);
    int checked = 0;
    for (const char* language : {"English", "Spanish", "French", "German", "Italian", "Portuguese"}) {
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
        for (const char* scene : kScenesWithInterface) {
            loadShowingEverything(scene);
            if (HasFatalFailure()) return;
            for (const engine::Vec2 screen : screens) {
                engine::input::setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
                engine::ui_layout::Layout layout;
                engine::ui_layout::build(*world, screen, layout);
                for (const engine::ui_layout::Element& e : layout.elements) {
                    if (!e.label || e.label->text.empty()) continue;
                    // A button's caption stays on its button.
                    for (const engine::ui_layout::Element& b : layout.elements)
                        if (b.object == e.object->parent() && b.button) {
                            EXPECT_GE(e.rect.position.x + 0.5f, b.rect.position.x) << e.object->name() << " " << scene;
                            EXPECT_LE(e.rect.position.x + e.rect.size.x, b.rect.position.x + b.rect.size.x + 0.5f)
                                << e.object->name() << " " << scene;
                        }
                    const int size =
                        std::clamp(static_cast<int>(std::lround(e.label->fontSize * e.pixelsPerUnit)), 1, 400);
                    // As the renderer draws it: a light label inside its dark edge.
                    const int edge = 2 * engine::TextCache::outlineFor(size, engine::TextCache::wantsOutline(*e.label));
                    const engine::text_fit::Fitted f =
                        engine::text_fit::fit(fonts, e.label->text, size, static_cast<int>(e.rect.size.x) - edge,
                                              static_cast<int>(e.rect.size.y) - edge, e.label->bold);
                    ++checked;
                    EXPECT_TRUE(f.fits) << language << ", " << scene << " at " << screen.x << "x" << screen.y << ": "
                                        << e.object->name() << " \"" << e.label->text << "\" needs " << f.width << "x"
                                        << f.height << " at " << f.pixelSize << " px in a box of " << e.rect.size.x
                                        << "x" << e.rect.size.y;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000) << "the scenes' labels were laid out";
}

// The game-over screen's line about the run online, in each of its states, fits as the others do.
TEST_F(LabelsFit, TheOnlineRunLineFitsInEveryStateLanguageAndScreen) {
    struct ReleaseFontconfig {
        ~ReleaseFontconfig() { FcFini(); }
    } release;
    engine::TextCache fonts;
    ASSERT_TRUE(fonts.open());
    std::vector<online::OnlineStatus> states(7);
    states[0].lastRun = "queued";
    states[0].offline = true;
    states[1].lastRun = "checking";
    states[2].lastRun = "verified";
    states[2].rankToday = 123456;
    const char* verdicts[] = {"drifted", "other_version", "too_soon", "duplicate"};
    for (int i = 0; i < 4; ++i) {
        states[static_cast<std::size_t>(3 + i)].lastRun = "rejected";
        states[static_cast<std::size_t>(3 + i)].verdict = verdicts[i];
    }
    const engine::Vec2 screens[] = {{800.0f, 600.0f}, {1280.0f, 720.0f}, {720.0f, 1280.0f}};
    std::size_t checked = 0;
    for (const char* language : {"English", "Spanish", "French", "German", "Italian", "Portuguese"}) {
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
        loadShowingEverything("gameplay");
        if (HasFatalFailure()) return;
        engine::GameObject* line = world->find("lineaEnLinea");
        ASSERT_NE(line, nullptr);
        for (const online::OnlineStatus& state : states) {
            line->get<engine::Label>()->text = online::onlineRunText(state);
            ASSERT_FALSE(line->get<engine::Label>()->text.empty()) << state.lastRun;
            for (const engine::Vec2 screen : screens) {
                engine::ui_layout::Layout layout;
                engine::ui_layout::build(*world, screen, layout);
                for (const engine::ui_layout::Element& e : layout.elements) {
                    if (e.object != line) continue;
                    ++checked;
                    const int size =
                        std::clamp(static_cast<int>(std::lround(e.label->fontSize * e.pixelsPerUnit)), 1, 400);
                    const int edge = 2 * engine::TextCache::outlineFor(size, engine::TextCache::wantsOutline(*e.label));
                    const engine::text_fit::Fitted f =
                        engine::text_fit::fit(fonts, e.label->text, size, static_cast<int>(e.rect.size.x) - edge,
                                              static_cast<int>(e.rect.size.y) - edge, e.label->bold);
                    EXPECT_TRUE(f.fits) << language << " at " << screen.x << "x" << screen.y << ": \"" << e.label->text
                                        << "\" needs " << f.width << "x" << f.height << " in " << e.rect.size.x << "x"
                                        << e.rect.size.y;
                }
            }
        }
    }
    EXPECT_EQ(checked, 6 * states.size() * std::size(screens)) << "the line was laid out in every case";
}

// On a phone held upright (720x1280) the interface is drawn at its smallest; every button a player
// may touch is still at least 44 px high there.
TEST_F(LabelsFit, EveryButtonIsTallEnoughToTouchOnAPortraitPhone) {
    I18NDictionary::InitXML();
    for (const char* scene : kScenesWithInterface) {
        loadShowingEverything(scene);
        if (HasFatalFailure()) return;
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, engine::Vec2(720.0f, 1280.0f), layout);
        int buttons = 0;
        for (const engine::ui_layout::Element& e : layout.elements) {
            if (!e.button) continue;
            ++buttons;
            EXPECT_GE(e.rect.size.y, 44.0f) << scene << ": " << e.object->name();
        }
        EXPECT_GT(buttons, 0) << scene;
    }
}

}  // namespace
}  // namespace zintaro::testing
