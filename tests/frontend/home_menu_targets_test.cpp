// The home menu's buttons, small ones included, are each at least a fingertip wide and high on phones
// upright and turned, tablets and desktops at their densities, whole on the screen, and no two overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/front_end_fixture.h"
#include "platform/ui/ui_layout.h"

namespace zintaro::testing {
namespace {

using engine::ui_layout::Element;
using engine::ui_layout::PixelRect;

// Loads the home scene afresh for each entry of kScreens, builds the layout by hand and measures
// the rectangles of the interactable buttons in pixels. The screen size is set before the scene is
// loaded, and the layout is built for that same size. The layout and the minimum touch size take
// the same density values, so the two can be compared directly.
struct Screen {
    int width, height;
    float dotsPerInch, pixelsPerPoint;
};

// 1170x2532 at 3 pixels per point is the 390x844 row times three, and 2532x1170 is that screen
// turned on its side.
const Screen kScreens[] = {{390, 844, 0.0f, 1.0f},    {1170, 2532, 288.0f, 3.0f}, {1080, 2400, 420.0f, 1.0f},
                           {1280, 720, 0.0f, 1.0f},   {2520, 1080, 0.0f, 1.0f},   {2532, 1170, 288.0f, 3.0f},
                           {768, 1024, 264.0f, 2.0f}, {800, 600, 96.0f, 1.0f}};

// The strict comparisons let two buttons share an edge: one spanning x 0 to 100 and one starting
// at 100 do not overlap, since 100 < 100 is false.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

class HomeMenuTargets : public FrontEndTest {};

TEST_F(HomeMenuTargets, EveryButtonIsAFingertipAndNoneOverlap) {
    for (const Screen& s : kScreens) {
        const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                                  std::to_string(static_cast<int>(s.dotsPerInch)) + " dpi";
        engine::input::setScreenSize(s.width, s.height);
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames(3);
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, engine::Vec2(static_cast<float>(s.width), static_cast<float>(s.height)),
                                 layout, s.dotsPerInch, s.pixelsPerPoint);
        const float minimum = engine::ui_layout::minimumTouchPixels(s.dotsPerInch, s.pixelsPerPoint);
        // The pointers lead into layout.elements, so the layout must not change or go away while
        // they are in use.
        std::vector<const Element*> buttons;
        for (const Element& e : layout.elements)
            if (e.button.get() && e.button->interactable) buttons.push_back(&e);
        // With an empty list the loop below would check nothing and the test would pass.
        ASSERT_GE(buttons.size(), 4u) << where;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_GE(buttons[i]->rect.size.x, minimum - 0.01f) << where << ": " << buttons[i]->object->name();
            EXPECT_GE(buttons[i]->rect.size.y, minimum - 0.01f) << where << ": " << buttons[i]->object->name();
            const PixelRect& r = buttons[i]->rect;
            EXPECT_TRUE(r.position.x >= -0.5f && r.position.y >= -0.5f &&
                        r.position.x + r.size.x <= static_cast<float>(s.width) + 0.5f &&
                        r.position.y + r.size.y <= static_cast<float>(s.height) + 0.5f)
                << where << ": " << buttons[i]->object->name() << " is whole on the screen";
            // Starting at i + 1 compares a pair once, which is enough because overlap gives the
            // same answer either way round.
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlap(buttons[i]->rect, buttons[j]->rect))
                    << where << ": " << buttons[i]->object->name() << " and " << buttons[j]->object->name();
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
