// UI layout: anchors, pivots, offsets and scales on landscape and portrait screens; which button a touch hits.
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/button_presses.h"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace ui_layout = engine::ui_layout;

struct UiScene {
    engine::World world;
    engine::GameObject& canvas = world.create("Canvas");
    UiScene() { canvas.add<engine::Canvas>(); }

    engine::GameObject& element(const char* name, Vec2 anchor, Vec2 size, Vec2 pivot, Vec2 offset,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.create(name, parent ? parent : &canvas);
        auto& r = o.add<engine::UIRect>();
        r.anchor = anchor;
        r.size = size;
        r.pivot = pivot;
        o.setLocalPosition(Vec3(offset, 0.0f));
        o.add<engine::Image>();
        return o;
    }
    ui_layout::PixelRect rectOf(const ui_layout::Layout& layout, const engine::GameObject& o) {
        for (const auto& e : layout.elements)
            if (e.object == &o) return e.rect;
        ADD_FAILURE() << o.name() << " not laid out";
        return {};
    }
};

void expectRect(const ui_layout::PixelRect& r, Vec2 position, Vec2 size) {
    EXPECT_NEAR(r.position.x, position.x, 0.01f);
    EXPECT_NEAR(r.position.y, position.y, 0.01f);
    EXPECT_NEAR(r.size.x, size.x, 0.01f);
    EXPECT_NEAR(r.size.y, size.y, 0.01f);
}

TEST(UiLayout, CornerAnchorsStayAtTheScreenCornersAndTheReferenceFitsOnEveryShape) {
    // The scale follows the shorter side: a phone held upright draws the interface as large as the
    // landscape screen of the same shorter side, and the reference turned its way round fits it.
    struct Case {
        Vec2 screen;
        float scale;
    };
    for (const Case c : {Case{{1280, 720}, 1.0f}, Case{{720, 1280}, 1.0f}, Case{{2560, 1080}, 1.5f},
                         Case{{800, 600}, 0.625f}, Case{{600, 800}, 0.625f}, Case{{1080, 2400}, 1.5f}}) {
        UiScene s;
        auto& topRight = s.element("score", {1, 1}, {200, 50}, {1, 1}, {-10, -20});
        const bool tall = c.screen.y > c.screen.x;
        auto& centred =
            s.element("panel", {0.5f, 0.5f}, tall ? Vec2(720, 1280) : Vec2(1280, 720), {0.5f, 0.5f}, {0, 0});
        ui_layout::Layout layout;
        ui_layout::build(s.world, c.screen, layout);
        const float k = c.scale;
        EXPECT_NEAR(engine::canvasScale(c.screen, {1280, 720}), k, 1e-4f);
        expectRect(s.rectOf(layout, topRight), c.screen - Vec2(10 + 200, 20 + 50) * k, Vec2(200, 50) * k);
        const auto panel = s.rectOf(layout, centred);
        EXPECT_LE(panel.size.x, c.screen.x + 0.01f);
        EXPECT_LE(panel.size.y, c.screen.y + 0.01f);
        EXPECT_NEAR(panel.position.x + panel.size.x / 2, c.screen.x / 2, 0.01f);
    }
}

TEST(UiLayout, AnElementWithAPortraitPlacementTakesItOnlyOnATallScreen) {
    UiScene s;
    auto& panel = s.element("panel", {0.5f, 0.5f}, {400, 300}, {0.5f, 0.5f}, {0, 20});
    panel.get<engine::UIRect>()->portrait = engine::UIRect::Placement{{0.5f, 1.0f}, {700, 200}, {0.5f, 1.0f}, {0, -10}};
    auto& inside = s.element("inside", {0, 0}, {100, 50}, {0, 0}, {0, 0}, &panel);
    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    expectRect(s.rectOf(layout, panel), {440, 230}, {400, 300});
    expectRect(s.rectOf(layout, inside), {440, 230}, {100, 50});
    ui_layout::build(s.world, {720, 1280}, layout);
    // Hung from the top edge, 10 units down; its children follow it.
    expectRect(s.rectOf(layout, panel), {10, 1280 - 10 - 200}, {700, 200});
    expectRect(s.rectOf(layout, inside), {10, 1280 - 10 - 200}, {100, 50});
}

TEST(UiLayout, ButtonsGrowToAFingertipAtTheScreensDensity) {
    struct Case {
        float dotsPerInch;
        float minimum;  // pixels
        float pixelsPerPoint = 1.0f;
    };
    // Unknown density: a phone's 160 dpi; 9 mm at a desktop's 96 dpi is under the 44 px floor.
    // A phone's page at three pixels a CSS pixel: 44 of them, more than 9 mm at its stated 288 dpi.
    for (const Case c : {Case{0.0f, 9.0f / 25.4f * 160.0f}, Case{96.0f, 44.0f}, Case{320.0f, 9.0f / 25.4f * 320.0f},
                         Case{288.0f, 132.0f, 3.0f}}) {
        SCOPED_TRACE(c.dotsPerInch);
        EXPECT_NEAR(ui_layout::minimumTouchPixels(c.dotsPerInch, c.pixelsPerPoint), c.minimum, 0.01f);
        UiScene s;
        auto& small = s.element("small", {0.5f, 0.5f}, {300, 30}, {0.5f, 0.5f}, {0, 0});
        small.add<engine::Button>();
        auto& caption = s.element("caption", {0.5f, 0.5f}, {300, 30}, {0.5f, 0.5f}, {0, 0}, &small);
        auto& big = s.element("big", {0, 0}, {200, 150}, {0, 0}, {0, 0});
        big.add<engine::Button>();
        auto& picture = s.element("picture", {1, 1}, {20, 20}, {1, 1}, {0, 0});
        ui_layout::Layout layout;
        ui_layout::build(s.world, {1280, 720}, layout, c.dotsPerInch, c.pixelsPerPoint);
        // About its centre, wider ones keep their width; a caption stays centred on its button.
        expectRect(s.rectOf(layout, small), {490, 360 - c.minimum / 2}, {300, c.minimum});
        expectRect(s.rectOf(layout, caption), {490, 345}, {300, 30});
        expectRect(s.rectOf(layout, big), {0, 0}, {200, 150});
        expectRect(s.rectOf(layout, picture), {1260, 700}, {20, 20});
        // The grown edge is where a touch lands on it.
        EXPECT_EQ(ui_layout::buttonAt(layout, {640, 360 - c.minimum / 2 + 1}), small.get<engine::Button>());
    }
}

TEST(UiLayout, AButtonGrownPastAnEdgeIsMovedBackWholeOntoTheScreen) {
    UiScene s;
    // 30 units high, its centre 10 units under the top edge: grown to 57 px it would stick out by 18.
    auto& corner = s.element("corner", {1, 1}, {120, 30}, {0.5f, 0.5f}, {-70, -10});
    corner.add<engine::Button>();
    auto& caption = s.element("caption", {0.5f, 0.5f}, {100, 20}, {0.5f, 0.5f}, {0, 0}, &corner);
    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    const float minimum = ui_layout::minimumTouchPixels(0.0f);
    expectRect(s.rectOf(layout, corner), {1280 - 70 - 60, 720 - minimum}, {120, minimum});
    // Its caption stays in the middle of it.
    expectRect(s.rectOf(layout, caption), {1280 - 70 - 50, 720 - minimum / 2 - 10}, {100, 20});
}

TEST(UiLayout, BarWithItsPivotAtTheLeftShrinksFromTheLeftEdge) {
    UiScene s;
    auto& bar = s.element("timeBar", {0.5f, 0.5f}, {400, 20}, {0, 0.5f}, {-200, 0});
    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    expectRect(s.rectOf(layout, bar), {440, 350}, {400, 20});
    bar.get<engine::Image>()->setScale(Vec3(0.25f, 1, 1));
    ui_layout::build(s.world, {1280, 720}, layout);
    expectRect(s.rectOf(layout, bar), {440, 350}, {100, 20});
}

TEST(UiLayout, ChildrenSitInTheirParentAndInheritItsScale) {
    UiScene s;
    auto& parent = s.element("menu", {0, 0}, {400, 200}, {0, 0}, {100, 100});
    parent.setLocalScale(Vec3(0.5f, 0.5f, 1));
    auto& child = s.element("button", {1, 1}, {100, 40}, {1, 1}, {-10, -10}, &parent);
    child.add<engine::Label>().text = "Play";
    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    // The parent covers (100,100)-(300,200); the child's corner is 5 scaled units in from its top-right.
    expectRect(s.rectOf(layout, child), {300 - 5 - 50, 200 - 5 - 20}, {50, 20});
    for (const auto& e : layout.elements)
        if (e.object == &child) { EXPECT_FLOAT_EQ(e.pixelsPerUnit, 0.5f); }
}

TEST(UiLayout, InactiveBranchesAndDisabledCanvasesAreLeftOutAndSortOrderPutsCanvasesInFront) {
    UiScene s;
    auto& hidden = s.element("hidden", {0.5f, 0.5f}, {10, 10}, {0.5f, 0.5f}, {0, 0});
    s.element("underHidden", {0.5f, 0.5f}, {10, 10}, {0.5f, 0.5f}, {0, 0}, &hidden);
    hidden.setActive(false);
    auto& front = s.world.create("FrontCanvas");
    front.add<engine::Canvas>().sortOrder = 5;
    auto& frontImage = s.element("frontImage", {0.5f, 0.5f}, {10, 10}, {0.5f, 0.5f}, {0, 0}, &front);
    auto& back = s.element("backImage", {0.5f, 0.5f}, {10, 10}, {0.5f, 0.5f}, {0, 0});
    auto& off = s.world.create("OffCanvas");
    off.add<engine::Canvas>().enabled = false;
    s.element("offImage", {0.5f, 0.5f}, {10, 10}, {0.5f, 0.5f}, {0, 0}, &off);

    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    ASSERT_EQ(layout.elements.size(), 2u);
    EXPECT_EQ(layout.elements[0].object, &back);
    EXPECT_EQ(layout.elements[1].object, &frontImage);
}

class Counter : public engine::ComponentOf<Counter> {
public:
    static constexpr const char* kTypeName = "Counter";
    int clicks = 0;
    void listOperations(engine::Operations& ops) override {
        ops.add("Click", [this] { ++clicks; });
    }
};

TEST(UiLayout, TouchHitsTheFrontMostLiveInteractableButton) {
    UiScene s;
    Counter& counter = s.canvas.add<Counter>();
    auto& under = s.element("under", {0.5f, 0.5f}, {300, 300}, {0.5f, 0.5f}, {0, 0});
    auto& over = s.element("over", {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0});
    engine::Button& underButton = under.add<engine::Button>();
    engine::Button& overButton = over.add<engine::Button>();
    underButton.bind(counter, "Click");
    overButton.bind(counter, "Click");
    ui_layout::Layout layout;
    ui_layout::build(s.world, {1280, 720}, layout);
    EXPECT_EQ(ui_layout::buttonAt(layout, {640, 360}), &overButton);
    EXPECT_EQ(ui_layout::buttonAt(layout, {520, 360}), &underButton);
    EXPECT_EQ(ui_layout::buttonAt(layout, {100, 100}), nullptr);
    // Switched off, the front button still covers the one under it.
    overButton.interactable = false;
    EXPECT_EQ(ui_layout::buttonAt(layout, {640, 360}), nullptr);
    EXPECT_EQ(ui_layout::buttonAt(layout, {520, 360}), &underButton);
    // Destroyed since the layout was made: never handed out.
    s.world.destroy(under);
    s.world.runFrame(1.0 / 60);
    EXPECT_EQ(ui_layout::buttonAt(layout, {520, 360}), nullptr);
}

// What lies over a button decides whether a touch there reaches it: a shown panel covers it, what
// cannot be seen or is part of the button does not.
TEST(UiLayout, AControlCoveredByAPanelTakesNoTouch) {
    enum class Over { OpaquePanel, ClearPanel, HiddenPanel, Text, OwnCaption, OwnIcon };
    struct Case {
        const char* name;
        Over over;
        bool reached;
    };
    const Case cases[] = {{"a shown panel", Over::OpaquePanel, false}, {"a clear panel", Over::ClearPanel, true},
                          {"a hidden panel", Over::HiddenPanel, true}, {"a text", Over::Text, true},
                          {"its own caption", Over::OwnCaption, true}, {"its own icon", Over::OwnIcon, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        Counter& counter = s.canvas.add<Counter>();
        auto& under = s.element("button", {0.5f, 0.5f}, {300, 100}, {0.5f, 0.5f}, {0, 0});
        engine::Button& button = under.add<engine::Button>();
        button.bind(counter, "Click");
        const bool own = c.over == Over::OwnCaption || c.over == Over::OwnIcon;
        // Over the right half of the button only.
        auto& over = s.element("over", {0.5f, 0.5f}, {150, 100}, {0.0f, 0.5f}, {0, 0}, own ? &under : nullptr);
        if (own) over.get<engine::UIRect>()->anchor = {0.5f, 0.5f};
        engine::Image& image = *over.get<engine::Image>();
        image.color = {0.1f, 0.2f, 0.3f, 0.9f};
        switch (c.over) {
            case Over::ClearPanel: image.color.a = 0.0f; break;
            case Over::HiddenPanel: over.setActive(false); break;
            case Over::Text:
            case Over::OwnCaption:
                over.removeComponent(image);
                over.add<engine::Label>().text = "Play";
                break;
            default: break;
        }
        s.world.runFrame(1.0 / 60);
        ui_layout::Layout layout;
        ui_layout::build(s.world, {1280, 720}, layout);
        EXPECT_EQ(ui_layout::buttonAt(layout, {700, 360}), c.reached ? &button : nullptr);
        EXPECT_EQ(ui_layout::buttonAt(layout, {560, 360}), &button) << "the part left uncovered";
    }
}

}  // namespace

namespace {

struct Clicks : engine::ComponentOf<Clicks> {
    static constexpr const char* kTypeName = "Clicks";
    int count = 0;
    void listOperations(engine::Operations& ops) override {
        ops.add("count", [this] { ++count; });
    }
};

// Two screens one after the other, with a button each at the same place: the second comes at t = 1.
struct TwoScreens : UiScene {
    engine::GameObject& first = element("first", {0.5f, 0.5f}, {200, 100}, {0.5f, 0.5f}, {0, 0});
    engine::GameObject& second = element("second", {0.5f, 0.5f}, {200, 100}, {0.5f, 0.5f}, {0, 0});
    Clicks& firstClicks = canvas.add<Clicks>();
    Clicks& secondClicks = world.create("counter").add<Clicks>();
    engine::ButtonPresses presses;
    ui_layout::Layout layout;
    static constexpr Vec2 kMiddle{640.0f, 360.0f};
    TwoScreens() {
        first.add<engine::Button>().bind(firstClicks, "count");
        second.add<engine::Button>().bind(secondClicks, "count");
        show(first, 0.0);
    }
    void show(engine::GameObject& screen, double at) {
        first.setActive(&screen == &first);
        second.setActive(&screen == &second);
        ui_layout::build(world, {1280, 720}, layout);
        ui_layout::noteShown(layout, at);
    }
};

TEST(ButtonPresses, AButtonTakesOnlyATouchBegunAfterItAppeared) {
    {
        // The touch came down while the first screen was drawn; the layout in which it is matched already
        // holds the second: it is the interface's touch, and presses nothing.
        TwoScreens s;
        s.show(s.second, 1.0);
        EXPECT_TRUE(s.presses.down(s.layout, 7, TwoScreens::kMiddle, 0.9));
        EXPECT_EQ(s.presses.pressed(), nullptr);
        EXPECT_FALSE(s.presses.up(s.layout, 7, TwoScreens::kMiddle, true, 1.1));
        EXPECT_EQ(s.secondClicks.count, 0);
    }
    {
        // Begun once the second screen was there: a press and a click.
        TwoScreens s;
        s.show(s.second, 1.0);
        ASSERT_TRUE(s.presses.down(s.layout, 7, TwoScreens::kMiddle, 1.5));
        EXPECT_EQ(s.presses.pressed(), s.second.get<engine::Button>());
        EXPECT_TRUE(s.presses.up(s.layout, 7, TwoScreens::kMiddle, true, 1.6));
        EXPECT_EQ(s.secondClicks.count, 1);
    }
}

TEST(ButtonPresses, AScreenThatAClickBringsSettlesBeforeItTakesAPress) {
    TwoScreens s;
    ASSERT_TRUE(s.presses.down(s.layout, 1, TwoScreens::kMiddle, 0.5));
    ASSERT_TRUE(s.presses.up(s.layout, 1, TwoScreens::kMiddle, true, 0.6));
    EXPECT_EQ(s.firstClicks.count, 1);
    // The click brings the second screen at the next drawing; the same finger's second tap comes fast.
    s.show(s.second, 0.62);
    EXPECT_TRUE(s.presses.down(s.layout, 1, TwoScreens::kMiddle, 0.75));
    s.presses.up(s.layout, 1, TwoScreens::kMiddle, true, 0.8);
    EXPECT_EQ(s.secondClicks.count, 0) << "a double tap does not reach through to the next screen";
    // Once it has settled it takes a tap.
    const double settled = 0.6 + engine::ButtonPresses::kSettleSeconds + 0.05;
    ASSERT_TRUE(s.presses.down(s.layout, 1, TwoScreens::kMiddle, settled));
    s.presses.up(s.layout, 1, TwoScreens::kMiddle, true, settled + 0.1);
    EXPECT_EQ(s.secondClicks.count, 1);
}

TEST(FoldingPanel, APressByNameOpensTheClosedPanelsItLiesInAndNothingElse) {
    UiScene s;
    engine::GameObject& panel = s.element("panel", {0.5f, 0.5f}, {400, 400}, {0.5f, 0.5f}, {0, 0});
    engine::FoldingPanel& folding = panel.add<engine::FoldingPanel>();
    engine::GameObject& inner = s.element("inner", {0.5f, 0.5f}, {300, 300}, {0.5f, 0.5f}, {0, 0}, &panel);
    inner.add<engine::FoldingPanel>();
    engine::GameObject& deep = s.element("deep", {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0}, &inner);
    deep.add<engine::Button>();
    engine::GameObject& hidden = s.element("hidden", {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0}, &panel);
    hidden.add<engine::Button>();
    hidden.setActive(false);
    engine::GameObject& plainBox = s.element("box", {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0});
    engine::GameObject& underBox = s.element("underBox", {0.5f, 0.5f}, {100, 100}, {0.5f, 0.5f}, {0, 0}, &plainBox);
    underBox.add<engine::Button>();
    plainBox.setActive(false);
    inner.setActive(false);
    folding.close();

    EXPECT_EQ(engine::ui::buttonToPress(s.world, "hidden"), nullptr) << "hidden itself, not by a panel";
    EXPECT_FALSE(folding.isOpen());
    EXPECT_EQ(engine::ui::buttonToPress(s.world, "underBox"), nullptr) << "under a hidden object that is no panel";
    EXPECT_EQ(engine::ui::buttonToPress(s.world, "nobody"), nullptr);
    EXPECT_EQ(engine::ui::buttonToPress(s.world, "deep"), deep.get<engine::Button>());
    EXPECT_TRUE(folding.isOpen());
    EXPECT_TRUE(deep.activeInHierarchy()) << "both panels open on the way";
    folding.toggle();
    EXPECT_FALSE(deep.activeInHierarchy());
}

}  // namespace
