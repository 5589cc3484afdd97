// The in-game inspector: its lines built from listFields alone, its walk through the objects, and in
// a window on a private X display, F1 showing its panel on the left and Tab moving its selection.
#include "platform/window/inspector.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "picture_checks.h"
#include "platform/engine.h"
#include "platform/window/window_backend.h"
#include "test_display.h"
#include "window_fixture.h"
#include "window_helpers.h"

namespace {

using engine::Vec3;
using engine::inspector::Line;
using engine::trace::Json;
namespace fs = std::filesystem;

// A component with a number, a text and a list, so that the lines show three shapes of JSON. Its
// type name is the heading the inspector must print above the fields.
class Probe : public engine::ComponentOf<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    float speed = 2.5f;
    std::string caption = "Hola";
    std::vector<int> lanes{1, 2};
    // The names and the order given here are the ones the expected lines repeat. A field added or
    // moved here changes the list in the object test.
    void listFields(engine::Fields& f) const override {
        f.add("speed", speed);
        f.add("caption", caption);
        f.add("lanes", lanes);
    }
};

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character.
// \"Año\" has four bytes but gives 3, so a line's length can be checked in characters rather than
// bytes.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return n;
}

TEST(InspectorLines, FieldIsItsNameAndItsCompactJsonCutToOneLine) {
    EXPECT_EQ(engine::inspector::fieldLine("speed", engine::fieldValue(2.5f), 40), "speed: 2.5");
    EXPECT_EQ(engine::inspector::fieldLine("target", Json(nullptr), 40), "target: null");
    EXPECT_EQ(engine::inspector::fieldLine("pos", engine::fieldValue(Vec3(1, -2, 0.5f)), 40), "pos: [1.0,-2.0,0.5]");
    EXPECT_EQ(engine::inspector::fieldLine("text", Json("Año"), 40), "text: \"Año\"")
        << "unescaped, as the game holds it";

    // The limit of 16 includes the ellipsis: text: and its space and opening quote take 7 places,
    // eight x take 8, and the ellipsis takes the last one. The closing quote is lost in the cut.
    const std::string cut = engine::inspector::fieldLine("text", Json(std::string(100, 'x')), 16);
    EXPECT_EQ(codePoints(cut), 16u);
    EXPECT_EQ(cut, "text: \"xxxxxxxx\u2026");
    // The line is exactly 8 characters long, so a limit of 8 must not cost it its last character
    // for an ellipsis.
    EXPECT_EQ(engine::inspector::fieldLine("n", Json(12345), 8), "n: 12345") << "a line that fits is kept whole";

    // Eight characters in twelve bytes. A limit of 4 keeps three characters and the ellipsis; a
    // cut by bytes could split an ñ and leave text that is not valid UTF-8.
    std::string spanish = "ñañañaña";
    engine::inspector::fitToLine(spanish, 4);
    EXPECT_EQ(spanish, "ñañ\u2026") << "cut between characters, never inside one";
    std::string none = "abc";
    // With no room at all not even the ellipsis is added, so the result never exceeds the limit.
    engine::inspector::fitToLine(none, 0);
    EXPECT_EQ(none, "");
}

TEST(InspectorLines, ObjectShowsPathActiveFlagPositionAndEveryComponentsFields) {
    engine::World world;
    engine::GameObject& parent = world.create("Pitch");
    parent.setLocalPosition(Vec3(1, 0, 0));
    engine::GameObject& child = world.create("Marker", &parent);
    child.setLocalPosition(Vec3(0, 2, 3));
    child.add<Probe>().speed = 4.0f;
    // Only the parent is switched off. The child must still read as inactive, since the flag shown
    // is the one that counts its ancestors.
    parent.setActive(false);

    std::vector<Line> lines;
    engine::inspector::describe(child, 60, lines);
    std::vector<std::string> texts;
    for (const Line& l : lines) texts.push_back(l.text);
    // The position is the one in the world: the parent's (1, 0, 0) plus the child's local (0, 2,
    // 3) gives (1, 2, 3). The component's heading comes before its fields, which keep the order of
    // listFields.
    EXPECT_EQ(texts, (std::vector<std::string>{"Pitch/Marker", "active: false", "pos: [1.0,2.0,3.0]", "Probe",
                                               "speed: 4.0", "caption: \"Hola\"", "lanes: [1,2]"}));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].kind, Line::Kind::Object);
    EXPECT_EQ(lines[3].kind, Line::Kind::Component);
    EXPECT_EQ(lines[4].kind, Line::Kind::Field);

    // The reused list shrinks to a smaller object's lines.
    engine::inspector::describe(parent, 60, lines);
    // The parent has no component, so only path, flag and position remain. Seven lines here or ten
    // would mean that describe kept the old ones.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(InspectorLines, ObjectsGoRootByRootWithChildrenDepthFirstActiveOrNot) {
    engine::World world;
    engine::GameObject& a = world.create("A");
    engine::GameObject& b = world.create("B");
    engine::GameObject& a1 = world.create("A1", &a);
    engine::GameObject& a1x = world.create("A1x", &a1);
    engine::GameObject& c = world.create("C");
    c.setActive(false);
    engine::GameObject& gone = world.create("Gone");
    world.destroy(gone);
    // The objects were made in the order A, B, A1, A1x, C, so a plain list by creation would put B
    // second. C counts although it is inactive, while the destroyed object is left out at once,
    // with no frame in between.
    std::vector<engine::GameObject*> order;
    engine::inspector::listObjects(world, order);
    EXPECT_EQ(order, (std::vector<engine::GameObject*>{&a, &a1, &a1x, &b, &c}));
}

TEST(InspectorLines, PanelTakesTheLeftThirdOrTheWholeWidthOfATallScreen) {
    // A third of 1280 is 426.67, cut down to 426 whole pixels. The second screen is taller than
    // wide, where a third would be too narrow for the lines, so the panel takes all 720.
    const auto wide = engine::inspector::panelFor(engine::Vec2(1280, 720));
    EXPECT_EQ(wide.position, engine::Vec2(0, 0));
    EXPECT_EQ(wide.size, engine::Vec2(426, 720));
    const auto tall = engine::inspector::panelFor(engine::Vec2(720, 1280));
    EXPECT_EQ(tall.size, engine::Vec2(720, 1280));
}

// Holds a 640 by 360 window with a pitch and a Marker under it. The tests send SDL events and run
// frames, then look at the inspector's state or at a screenshot.
class InspectorWindowTest : public window_test::WindowFixture<640, 360> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Returning from the base SetUp does not end this one, so the check must come before world
        // and backend are used.
        if (!windowOpen()) return;
        engine::GameObject& pitch = window_test::grassScene(*world, Vec3(4, 1, 4));
        world->create("Marker", &pitch).add<Probe>();
        frame();
    }

    void frame() { window_test::frame(*world, *backend); }
    static void key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        window_test::push(window_test::key(type, code, mod));
    }
    // The press and the release go into separate frames, so one call runs two frames and the
    // inspector sees a complete keystroke.
    void press(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        key(SDL_KEYDOWN, code, mod);
        frame();
        key(SDL_KEYUP, code, mod);
        frame();
    }
    engine::png::Picture screenshot() { return window_test::screenshot(*backend); }
};

TEST_F(InspectorWindowTest, F1ShowsThePanelOnTheLeftOverTheGameAndHidesItAgain) {
    // The panel's lower part, below any line of text, and the pitch beside it.
    const window_test::Region underPanel{8, kHeight * 3 / 4, kWidth / 3 - 8, kHeight - 8};
    // The 8 pixels on both sides of the panel's edge at 640 / 3 = 213 keep its border out of both
    // counts: one region ends at 205, the other starts at 221.
    const window_test::Region besidePanel{kWidth / 3 + 8, kHeight * 3 / 4, kWidth * 2 / 3, kHeight - 8};
    const window_test::Region header{0, 0, kWidth / 3, kHeight / 10};
    // This area also sets the limit for besidePanel, which is slightly wider (205 pixels against
    // 197), so nine tenths of it is a little less strict there.
    const int area = (underPanel.x1 - underPanel.x0) * (underPanel.y1 - underPanel.y0);

    engine::png::Picture before = screenshot();
    // Without grass here first, a count of none under the open panel would prove nothing.
    ASSERT_GT(window_test::count(before, underPanel, window_test::isGrass), area * 9 / 10) << "the pitch is there";
    EXPECT_FALSE(backend->inspector().isOpen());

    key(SDL_KEYDOWN, SDLK_F1);
    frame();
    EXPECT_FALSE(engine::input::keyDown(engine::input::Key::F1)) << "F1 is the inspector's, not the game's";
    key(SDL_KEYUP, SDLK_F1);
    frame();
    // The release is held back as well, or the game would see a key come up that it never saw go
    // down.
    EXPECT_FALSE(engine::input::keyUp(engine::input::Key::F1));
    ASSERT_TRUE(backend->inspector().isOpen());

    const engine::png::Picture shown = screenshot();
    EXPECT_EQ(window_test::count(shown, underPanel, window_test::isGrass), 0) << "the panel darkens the pitch";
    // The darkened grass no longer passes as grass, but its green stays above 20. An opaque black
    // panel would fail here.
    EXPECT_GT(window_test::count(shown, underPanel, [](const std::uint8_t* p) { return p[1] > 20; }), area * 9 / 10)
        << "translucent: the pitch shows through, dimmed";
    EXPECT_GT(window_test::count(shown, besidePanel, window_test::isGrass), area * 9 / 10) << "the rest is the game's";
    EXPECT_GT(window_test::count(shown, header, window_test::isWhite), 60) << "the header's text";

    press(SDLK_F1);
    EXPECT_FALSE(backend->inspector().isOpen());
    const engine::png::Picture hidden = screenshot();
    EXPECT_GT(window_test::count(hidden, underPanel, window_test::isGrass), area * 9 / 10);
}

TEST_F(InspectorWindowTest, TabAndPagesStepThroughTheObjectsAndTheSelectionFollowsItsObject) {
    press(SDLK_F1);
    ASSERT_TRUE(backend->inspector().isOpen());
    // The selection runs from 0 to 3. The keys below take it through 1, 2, 3, round to 0, back
    // round to 3 and then to 2, so both ends are crossed once.
    EXPECT_EQ(backend->inspector().objectCount(), 4);
    EXPECT_EQ(backend->inspector().selectedIndex(), 0);

    press(SDLK_TAB);
    EXPECT_EQ(backend->inspector().selectedIndex(), 1);
    press(SDLK_PAGEDOWN);
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(backend->inspector().selectedIndex(), 3) << "Marker, the pitch's child, after the pitch";
    press(SDLK_TAB);
    EXPECT_EQ(backend->inspector().selectedIndex(), 0) << "past the last, the first";
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(backend->inspector().selectedIndex(), 3) << "Shift+Tab goes back, before the first the last";
    press(SDLK_PAGEUP);
    EXPECT_EQ(backend->inspector().selectedIndex(), 2);

    // The pitch stays selected when an object before it goes.
    world->destroy(*world->find("Sun"));
    frame();
    frame();
    // The pitch was at index 2 and moves to 1 when the Sun, listed before it, goes. An inspector
    // that kept the number rather than the object would now have Marker selected.
    EXPECT_EQ(backend->inspector().objectCount(), 3);
    EXPECT_EQ(backend->inspector().selectedIndex(), 1);

    // Closed, Tab is not the inspector's and moves nothing.
    press(SDLK_F1);
    press(SDLK_TAB);
    // The index can still be read while the panel is closed, which is how the test sees that Tab
    // left it alone.
    EXPECT_EQ(backend->inspector().selectedIndex(), 1);
}

}  // namespace
