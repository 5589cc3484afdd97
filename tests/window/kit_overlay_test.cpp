// The kits' screens in a window on a private X display: drawn over the game, the only ones to get the
// pointer and the back key while open, closed by × through the kit, the ad closing on its own, and
// none of them standing still (with less motion asked for, nothing on them travels).
#include "platform/window/kit_overlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "kits/kit_test_fixture.h"
#include "picture_checks.h"
#include "platform/kits/ads_kit.h"
#include "platform/kits/games_kit.h"
#include "platform/render/presentation.h"
#include "platform/window/window_backend.h"
#include "support/ci.h"
#include "test_display.h"
#include "window_helpers.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::kit_overlay::Screen;
namespace kits = engine::kits;
namespace fs = std::filesystem;

using window_test::Counter;
using window_test::push;

bool near(const std::uint8_t* p, const engine::Color& c) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(p[i]) - static_cast<int>(std::lround(c[i] * 255.0f))) > 8) return false;
    return true;
}

// Joins the kits' fixture to a real window on a private display. A test calls open first, since
// signIn and frame both use the backend it makes, then pushes SDL events and runs frames to have
// them handled.
class KitOverlayTest : public kit_test::KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        display = std::make_unique<window_test::TestDisplay>();
        // Without a display a developer's machine skips the test, but CI fails it, so that a
        // broken set-up there cannot pass as a skip.
        if (!display->started()) {
            if (test_support::inCi()) FAIL() << display->reason() << " (in CI the set-up installs what this needs)";
            GTEST_SKIP() << display->reason();
        }
    }
    void TearDown() override {
        // The window goes first, while the kits' fixture and the display it draws on are still up.
        // The display is a member and lives until the fixture itself is destroyed.
        backend.reset();
        KitFixture::TearDown();
    }

    // A pitch under a canvas with one game button in the middle of the screen.
    void open(int w, int h) {
        // Kept because screen, middle and closeButton work out their places from this size.
        width = w;
        height = h;
        backend = window_test::openTestWindow(world, w, h);
        ASSERT_TRUE(backend) << "a window opens on the test display";

        window_test::grassScene(world, Vec3(1, 1, 4));
        engine::GameObject& canvas = world.create("Canvas");
        canvas.add<engine::Canvas>();
        // The counter sits on the canvas, and the button below calls it by the name Count. Its
        // clicks field is how the tests tell whether a tap reached the game.
        counter = &canvas.add<Counter>();
        engine::GameObject& button = world.create("Button", &canvas);
        button.add<engine::UIRect>().size = {300, 200};
        button.add<engine::Image>().color = {0.9f, 0.7f, 0.1f, 1};
        button.add<engine::Button>().bind(*counter, "Count");
        frame();
    }

    // Needs open to have been called. The sign-in passes no callback, so the test lets three
    // frames go by and then asks the kit for the result.
    void signIn() {
        startKits();
        kits::games().authenticate(nullptr);
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_TRUE(kits::games().isAuthenticated());
    }

    void frame() { window_test::frame(world, *backend); }
    // Both events are queued before the next frame, which therefore handles a whole click. The
    // point is in window pixels from the top-left, as SDL counts them, and is cut to whole pixels.
    static void click(Vec2 topLeft) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            push(window_test::mouse(type, static_cast<int>(topLeft.x), static_cast<int>(topLeft.y)));
    }
    static void key(Uint32 type, SDL_Keycode code) { push(window_test::key(type, code)); }
    Vec2 screen() const { return Vec2(static_cast<float>(width), static_cast<float>(height)); }
    Vec2 middle() const { return screen() * 0.5f; }
    // The middle of the open screen's × in window pixels from the top-left.
    Vec2 closeButton(Screen open) const {
        // The layout counts y upwards from the bottom and the mouse counts it downwards from the
        // top, hence the flip below: in a window 360 high, a centre at y 340 is clicked at y 20.
        const auto& close = engine::kit_overlay::frameFor(open, screen()).close;
        const Vec2 centre = close.position + close.size * 0.5f;
        return Vec2(centre.x, screen().y - centre.y);
    }
    engine::png::Picture screenshot() { return window_test::screenshot(*backend); }

    std::unique_ptr<window_test::TestDisplay> display;
    std::unique_ptr<engine::WindowBackend> backend;
    // Owned by the canvas in the world, not by the fixture, and null until open has run.
    Counter* counter = nullptr;
    int width = 0, height = 0;
};

// A kit screen with the window size to show it in; the name becomes the end of the test's name.
struct PanelCase {
    const char* name;
    Screen screen;
    int width, height;
};
// GoogleTest finds this by the parameter's type and prints the name in its messages. Without it
// the struct would be shown as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class GamesPanelTest : public KitOverlayTest, public ::testing::WithParamInterface<PanelCase> {};

// Runs the whole exchange: the game's button works, the screen opens and takes the clicks, ×
// closes it, and the button works again.
TEST_P(GamesPanelTest, CoversTheGameAndOnlyItsCloseButtonClosesIt) {
    const PanelCase& c = GetParam();
    open(c.width, c.height);
    signIn();
    const std::vector<std::string> ids = kits::config::list(kits::config::kAchievements);
    // The sixth achievement, ids[5], is used below, so a shorter list must stop the test here.
    ASSERT_GE(ids.size(), 6u);
    // One achievement is complete and another stands at 40 percent, so the list has rows in
    // different states; the score gives the leaderboard an entry.
    kits::games().reportProgress(ids[0], 100.0, nullptr);
    kits::games().reportProgress(ids[5], 40.0, nullptr);
    kits::games().reportScore(120, "Ranking");
    for (int i = 0; i < 3; ++i) frame();

    // Nothing is drawn over the game until the kit opens a screen.
    click(middle());
    frame();
    // This click is the baseline. Only because it lands do the unchanged counts further down prove
    // that the screen caught the later ones.
    ASSERT_EQ(counter->clicks, 1) << "the game's button is there to be hit";
    if (c.screen == Screen::Achievements)
        kits::games().showAchievements();
    else
        kits::games().showLeaderboard();
    frame();

    const engine::png::Picture picture = screenshot();
    // The middle fifth each way, where the game's button would show. At 640 by 360 it is 256 to
    // 384 by 144 to 216, which makes 9216 pixels.
    const window_test::Region centre{c.width * 2 / 5, c.height * 2 / 5, c.width * 3 / 5, c.height * 3 / 5};
    const int area = (centre.x1 - centre.x0) * (centre.y1 - centre.y0);
    // Panel and row colours only: neither the yellow button nor the pitch shows through.
    const int panel = window_test::count(picture, centre, [](const std::uint8_t* p) {
        // Accepts the panel colour or a clear blue, with blue over red by more than 60 and over
        // green by more than 40. The button's yellow, about (230, 179, 26), fails both.
        return near(p, engine::kit_overlay::kPanel) || (p[2] > p[0] + 60 && p[2] > p[1] + 40);
    });
    // Six tenths leaves space for text and other colours on the rows, while the game's button
    // showing through would take up far more than the rest.
    EXPECT_GT(panel, area * 6 / 10);
    EXPECT_EQ(window_test::count(picture, centre, window_test::isGrass), 0);
    const auto frame0 = engine::kit_overlay::frameFor(c.screen, Vec2(c.width, c.height));
    // The title's place is flipped like the close button's, and its upper edge becomes the smaller
    // y. In a window 360 high, a title at y 320 and 30 high covers rows 10 to 40.
    const window_test::Region title{static_cast<int>(frame0.title.position.x),
                                    c.height - static_cast<int>(frame0.title.position.y + frame0.title.size.y),
                                    static_cast<int>(frame0.title.position.x + frame0.title.size.x),
                                    c.height - static_cast<int>(frame0.title.position.y)};
    EXPECT_GT(window_test::count(picture, title, window_test::isWhite), 100) << "the screen's title";
    const Vec2 close = closeButton(c.screen);
    EXPECT_TRUE(near(picture.pixel(static_cast<int>(close.x) + 8, static_cast<int>(close.y) + 8),
                     engine::kit_overlay::kCloseButton));

    // A click on the game's button under the panel reaches neither the button nor the pitch.
    click(middle());
    frame();
    EXPECT_EQ(counter->clicks, 1);
    // The pitch would see the tap as a touch rather than a click, so both ways into the game are
    // checked.
    EXPECT_EQ(engine::input::touchCount(), 0);
    EXPECT_NE(kits::games().openScreen(), kits::GamesScreen::None);

    // The click that closes the screen must be used up by it. If it fell through, the count below
    // would already have changed.
    click(close);
    frame();
    EXPECT_EQ(kits::games().openScreen(), kits::GamesScreen::None);
    EXPECT_EQ(counter->clicks, 1) << "the press on × is not the game's";
    click(middle());
    frame();
    EXPECT_EQ(counter->clicks, 2);
}

// Each screen is tried in one shape of window, so landscape and portrait are both covered.
// GoogleTest accepts only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Cases, GamesPanelTest,
                         ::testing::Values(PanelCase{"achievements_landscape", Screen::Achievements, 640, 360},
                                           PanelCase{"leaderboard_portrait", Screen::Leaderboard, 360, 640}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(KitOverlayTest, EscapeClosesTheScreenAndNeverReachesTheGame) {
    open(640, 360);
    signIn();
    kits::games().showLeaderboard();
    frame();
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    // The screen is already closed when the release arrives in a later frame. The overlay must
    // still hold that release back, or the game would get the second half of a keystroke it never
    // saw begin.
    EXPECT_EQ(kits::games().openScreen(), kits::GamesScreen::None);
    EXPECT_FALSE(engine::input::keyDown(engine::input::Key::Escape));
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(engine::input::keyUp(engine::input::Key::Escape));
    // With the screen gone the back key is the game's again.
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    // Shows that the key is only held back for the keystroke that closed the screen, not for good.
    EXPECT_TRUE(engine::input::keyDown(engine::input::Key::Escape));
}

// Says whether × is clicked before the end and how many rewards must follow.
struct VideoCase {
    const char* name;
    bool closeEarly;
    int rewards;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class VideoTest : public KitOverlayTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoTest, PlaysFullScreenAndRewardsOnlyWhenWatchedToItsEnd) {
    const VideoCase& c = GetParam();
    // One second keeps the test short, and it is set before the ad is made.
    engine::settings::setInt("kit.ads.videoSeconds", 1);
    open(640, 360);
    startKits();
    int rewards = 0, closes = 0;
    // Declared after the two counters because its callbacks refer to them, so the ad is destroyed
    // before they are.
    std::unique_ptr<kits::RewardedAd> ad = kits::ads().createRewardedAd("unit");
    ad->onUserEarnedReward = [&](const kits::Reward&) { ++rewards; };
    ad->onAdClosed = [&] { ++closes; };
    ad->load(kits::ads().buildRequest());
    frame();
    // Show comes only after this check; load is given one frame to be answered.
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    frame();
    frame();
    ASSERT_TRUE(kits::ads().screen().open());

    const engine::png::Picture picture = screenshot();
    const window_test::Region corner{0, 0, width / 10, height / 10};
    // Every pixel of the corner must match: at 640 by 360 that is 64 * 36 = 2304. One pixel of the
    // game showing through would fail it.
    EXPECT_EQ(window_test::count(picture, corner,
                                 [](const std::uint8_t* p) { return near(p, engine::kit_overlay::kVideoBackdrop); }),
              (corner.x1 - corner.x0) * (corner.y1 - corner.y0))
        << "the backdrop";
    EXPECT_GT(window_test::count(picture, {0, 0, width, height}, window_test::isGrass), 0) << "the picture's pitch";
    EXPECT_GT(window_test::count(picture, {0, 0, width, height / 6}, window_test::isWhite), 100) << "the title";

    // A tap on the game's button under the video reaches nothing.
    click(middle());
    frame();
    // The tap counts for nothing here, and the same tap at the end must count once.
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_EQ(engine::input::touchCount(), 0);

    // The click is only queued here; the first frame of the loop below delivers it.
    if (c.closeEarly) click(closeButton(Screen::RewardedVideo));
    // The limit of 200 frames makes an ad that never closes fail on the next line instead of
    // hanging the test.
    for (int i = 0; i < 200 && kits::ads().screen().open(); ++i) frame();
    EXPECT_FALSE(kits::ads().screen().open());
    // A few more frames give a late or repeated callback the chance to show up. The ad must report
    // its closing exactly once, whether it was watched or cut short.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(closes, 1);
    click(middle());
    frame();
    EXPECT_EQ(counter->clicks, 1) << "the game has its button back";
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoTest,
                         ::testing::Values(VideoCase{"watched_to_its_end", false, 1},
                                           VideoCase{"closed_early", true, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// Pixels that differ between two pictures of the same size in a region, by more than a trace.
int changed(const engine::png::Picture& a, const engine::png::Picture& b, window_test::Region r) {
    // Counts a pixel when its largest difference in red, green or blue is above 6; a change of 6
    // or less is ignored. From (100, 100, 100) to (104, 107, 100) the largest is 7, so it counts.
    // The region's right and lower ends are left out.
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
            int most = 0;
            for (int i = 0; i < 3; ++i)
                most = std::max(most, std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i])));
            n += most > 6 ? 1 : 0;
        }
    return n;
}

// A kit screen and whether less motion is asked for.
struct StillCase {
    const char* name;
    Screen screen;
    bool reducedMotion;
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class KitScreenLifeTest : public KitOverlayTest, public ::testing::WithParamInterface<StillCase> {};

// Over a still pitch, a screen two seconds on is not the same picture; with less motion only fades
// change it: the video's picture (its bouncing ball) stays as it was.
TEST_P(KitScreenLifeTest, NeverStandsStillForTwoSeconds) {
    const StillCase& c = GetParam();
    // Long enough for the video to be still playing when the second picture is taken, 130 frames
    // after it was shown.
    engine::settings::setInt("kit.ads.videoSeconds", 30);
    open(640, 360);
    // Starts from the table in force and swaps one function, so the other settings stay as they
    // are. The answer is copied into the function, which then does not depend on the test's
    // parameter.
    engine::presentation::Table table = engine::presentation::current();
    table.reducedMotion = [reduced = c.reducedMotion] { return reduced; };
    engine::presentation::install(std::move(table));
    signIn();
    std::unique_ptr<kits::RewardedAd> ad;
    if (c.screen == Screen::RewardedVideo) {
        ad = kits::ads().createRewardedAd("unit");
        ad->load(kits::ads().buildRequest());
        frame();
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
    } else {
        const std::vector<std::string> ids = kits::config::list(kits::config::kAchievements);
        ASSERT_GE(ids.size(), 2u);
        // Gives the lists something to show: an achievement under way and a score.
        kits::games().reportProgress(ids[1], 40.0, nullptr);
        kits::games().reportScore(120, "Ranking");
        if (c.screen == Screen::Achievements)
            kits::games().showAchievements();
        else
            kits::games().showLeaderboard();
    }
    for (int i = 0; i < 10; ++i) frame();
    // The screen is checked before both pictures. Otherwise a screen that had closed by itself
    // would change the picture and pass for one that moves.
    ASSERT_EQ(engine::kit_overlay::openScreen(), c.screen);
    const engine::png::Picture before = screenshot();
    // At 60 frames a second these are the two seconds of the test's name.
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_EQ(engine::kit_overlay::openScreen(), c.screen);
    const engine::png::Picture after = screenshot();

    const auto f = engine::kit_overlay::frameFor(c.screen, screen());
    const auto regionOf = [&](const engine::ui_layout::PixelRect& r) {
        // Turns a layout rectangle, counted from the bottom, into picture rows counted from the
        // top, with the rectangle's upper edge as y0.
        return window_test::Region{static_cast<int>(r.position.x), height - static_cast<int>(r.position.y + r.size.y),
                                   static_cast<int>(r.position.x + r.size.x), height - static_cast<int>(r.position.y)};
    };
    // Asked with less motion too: fades alone must then change more than 50 pixels by more than
    // the limit in changed.
    EXPECT_GT(changed(before, after, regionOf(f.panel)), 50) << "the screen moves";
    if (c.screen == Screen::RewardedVideo) {
        // The picture sits in the middle of the body; its inner part holds the ball's whole path.
        const window_test::Region body = regionOf(f.body);
        // An eighth is taken off each side to leave out what surrounds the picture. A body of 400
        // by 200 loses 50 and 25 on each side and leaves 300 by 150.
        const int w = body.x1 - body.x0, h = body.y1 - body.y0;
        const window_test::Region picture{body.x0 + w / 8, body.y0 + h / 8, body.x1 - w / 8, body.y1 - h / 8};
        if (c.reducedMotion)
            EXPECT_EQ(changed(before, after, picture), 0) << "with less motion the ball rests";
        else
            EXPECT_GT(changed(before, after, picture), 50) << "the ball bounces";
    }
}

// Each of the three screens runs with and without less motion, so a screen that moves only in one
// of the two settings is found.
INSTANTIATE_TEST_SUITE_P(Cases, KitScreenLifeTest,
                         ::testing::Values(StillCase{"achievements", Screen::Achievements, false},
                                           StillCase{"achievements_less_motion", Screen::Achievements, true},
                                           StillCase{"leaderboard", Screen::Leaderboard, false},
                                           StillCase{"leaderboard_less_motion", Screen::Leaderboard, true},
                                           StillCase{"video", Screen::RewardedVideo, false},
                                           StillCase{"video_less_motion", Screen::RewardedVideo, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
