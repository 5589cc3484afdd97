// The end of a run under the thumb: on phones upright and turned, tablets and desktops, at their
// densities, the continue offer's answer and "Play again" lie in the bottom part of the screen, no two
// buttons the player can touch overlap, every one is at least a fingertip wide and high, and the "More"
// panel opens over the screen and closes again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stored_keys.h"
#include "platform/ui/ui_layout.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

using engine::Vec2;
using engine::ui_layout::Element;
using engine::ui_layout::Layout;
using engine::ui_layout::PixelRect;

struct Screen {
    int width, height;
    float dotsPerInch;  // 0: unknown
    float pixelsPerPoint = 1.0f;
};

// Phones upright (a page at 390x844, the same page at three pixels a CSS pixel, a 1080x2400 screen), the
// same turned, a tablet, desktops.
const Screen kScreens[] = {{390, 844, 0.0f},     {1170, 2532, 288.0f, 3.0f}, {1080, 2400, 0.0f},
                           {1080, 2400, 420.0f}, {720, 1280, 0.0f},          {1280, 720, 0.0f},
                           {2520, 1080, 0.0f},   {2520, 1080, 420.0f},       {2532, 1170, 288.0f, 3.0f},
                           {800, 600, 0.0f},     {768, 1024, 264.0f, 2.0f},  {1920, 1080, 96.0f}};

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

bool covers(const PixelRect& outer, const PixelRect& inner) {
    return outer.position.x <= inner.position.x && outer.position.y <= inner.position.y &&
           outer.position.x + outer.size.x >= inner.position.x + inner.size.x &&
           outer.position.y + outer.size.y >= inner.position.y + inner.size.y;
}

class ThumbReach : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine::settings::setInt(keys::kTutorial, 3);  // past the beginner's runs sent to the tutorial
    }
    void at(const Screen& s) {
        screen_ = s;
        engine::input::setScreenSize(s.width, s.height);
    }
    Layout layout() const {
        Layout l;
        engine::ui_layout::build(*world, Vec2(static_cast<float>(screen_.width), static_cast<float>(screen_.height)), l,
                                 screen_.dotsPerInch, screen_.pixelsPerPoint);
        return l;
    }
    // The buttons a touch can reach: shown, and not wholly under a panel drawn over them.
    static std::vector<const Element*> touchable(const Layout& l) {
        std::vector<const Element*> buttons;
        for (std::size_t i = 0; i < l.elements.size(); ++i) {
            const Element& e = l.elements[i];
            if (!e.button.get() || !e.button->interactable) continue;
            bool hidden = false;
            for (std::size_t j = i + 1; j < l.elements.size() && !hidden; ++j)
                hidden = l.elements[j].blocksTouches && covers(l.elements[j].rect, e.rect);
            if (!hidden) buttons.push_back(&e);
        }
        return buttons;
    }
    static const Element* named(const Layout& l, const char* name) {
        for (const Element& e : l.elements)
            if (e.object->name() == name) return &e;
        return nullptr;
    }
    std::string where(const char* screenName) const {
        return std::string(screenName) + " at " + std::to_string(screen_.width) + "x" + std::to_string(screen_.height) +
               ", " + std::to_string(static_cast<int>(screen_.dotsPerInch)) + " dpi";
    }
    // The main action in the bottom part, whole and on screen; every touchable button apart and big enough.
    void expectForTheThumb(const std::string& screenName, const char* mainAction) {
        const Layout l = layout();
        const float minimum = engine::ui_layout::minimumTouchPixels(screen_.dotsPerInch, screen_.pixelsPerPoint);
        const Element* main = named(l, mainAction);
        ASSERT_NE(main, nullptr) << screenName << ": " << mainAction;
        const float height = static_cast<float>(screen_.height);
        EXPECT_LT(main->rect.position.y + main->rect.size.y, 0.3f * height)
            << screenName << ": " << mainAction << " stands in the bottom part";
        EXPECT_GE(main->rect.position.y, 0.0f) << screenName;
        EXPECT_GE(main->rect.position.x, 0.0f) << screenName;
        EXPECT_LE(main->rect.position.x + main->rect.size.x, static_cast<float>(screen_.width)) << screenName;
        const std::vector<const Element*> buttons = touchable(l);
        EXPECT_GE(buttons.size(), 2u) << screenName;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const PixelRect& r = buttons[i]->rect;
            EXPECT_GE(r.size.x, minimum - 0.01f) << screenName << ": " << buttons[i]->object->name();
            EXPECT_GE(r.size.y, minimum - 0.01f) << screenName << ": " << buttons[i]->object->name();
            EXPECT_TRUE(r.position.x >= 0.0f && r.position.y >= 0.0f &&
                        r.position.x + r.size.x <= static_cast<float>(screen_.width) &&
                        r.position.y + r.size.y <= static_cast<float>(screen_.height))
                << screenName << ": " << buttons[i]->object->name() << " is on the screen";
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlap(r, buttons[j]->rect)) << screenName << ": " << buttons[i]->object->name()
                                                           << " and " << buttons[j]->object->name() << " overlap";
        }
    }
    void fall() {
        startRun();
        derecho().vivo = false;
        frames(2);
        untilTheEndScreen();
    }

    Screen screen_{};
};

TEST_F(ThumbReach, TheOfferAndTheGameOverScreenPutTheirMainActionUnderTheThumb) {
    for (const Screen& s : kScreens) {
        at(s);
        fall();
        ASSERT_TRUE(shown("botonRetry")) << where("the offer");
        expectForTheThumb(where("the continue offer"), "botonRetry");

        juego().NoGracias();
        frames(2);
        ASSERT_TRUE(shown("play"));
        // A new record, the line of the online service and everything else the screen shows.
        juego().nuevoRecord->object().setActive(true);
        expectForTheThumb(where("the game-over screen"), "play");
        const Layout l = layout();
        for (const char* icon : {"cerrar", "select", "share", "ranking", "logros"}) {
            const Element* e = named(l, icon);
            ASSERT_NE(e, nullptr) << icon;
            EXPECT_LT(e->rect.position.y, 0.5f * static_cast<float>(s.height))
                << where("the game-over screen") << ": " << icon << " lies over \"Play again\", in reach";
        }
        for (const char* folded : {"exportarCarrera", "tuto", "moregames", "verCarrera"})
            EXPECT_FALSE(shown(folded)) << where("the game-over screen") << ": " << folded << " waits under \"More\"";

        // "More" opens its panel, whose buttons are all there and apart; its "Close" closes it again.
        ASSERT_TRUE(on<engine::Button>("botonMas").click());
        frames();
        for (const char* folded : {"exportarCarrera", "importarCarrera", "fantasmaSiNo", "tuto", "moregames"})
            EXPECT_TRUE(shown(folded)) << where("the \"More\" panel") << ": " << folded;
        expectForTheThumb(where("the \"More\" panel"), "play");
        const Layout open = layout();
        for (const Element* e : touchable(open))
            EXPECT_NE(e->object->name(), "play") << where("the \"More\" panel") << ": covered while it is open";
        ASSERT_TRUE(on<engine::Button>("botonCerrarMas").click());
        frames();
        EXPECT_FALSE(shown("tuto")) << where("the \"More\" panel closed");
        EXPECT_TRUE(shown("play"));
    }
}

TEST_F(ThumbReach, TheMorePanelClosesWhenTheGameOverScreenGoesAndItsButtonsArePressedByName) {
    fall();
    juego().NoGracias();
    frames(2);
    EXPECT_EQ(engine::scene::find("tuto"), nullptr);
    // A press by name opens the panel on its way, as the player would.
    engine::Button* tutorial = engine::ui::buttonToPress(*world, "tuto");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(shown("tuto"));
    EXPECT_TRUE(shown("botonCerrarMas"));
    // Something hidden for another reason than a closed panel stays out of reach.
    juego().gameover->object().setActive(false);
    frames();
    EXPECT_FALSE(shown("botonMas"));
    EXPECT_FALSE(shown("botonCerrarMas")) << "the panel closes with the screen";
    EXPECT_EQ(engine::ui::buttonToPress(*world, "botonMas"), nullptr);
}

}  // namespace
}  // namespace zintaro::testing
