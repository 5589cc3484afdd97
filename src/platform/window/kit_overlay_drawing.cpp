// Drawing the kits' screens: the ad as a short animated video with its countdown, the games service's
// achievements with their progress and its leaderboard, each with × in its top-right corner. None
// stands still: the titles shimmer in colour, the row to look at breathes, the video's disc bounces and
// its bar glints; with less motion asked for, only the fades remain.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/kits/ads_kit.h"
#include "platform/kits/games_kit.h"
#include "platform/kits/kit_config.h"
#include "platform/render/presentation.h"
#include "platform/window/kit_overlay.h"

namespace engine {

namespace {

using kit_overlay::Frame;
using kit_overlay::Screen;
using ui_layout::PixelRect;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kSoftText{0.74f, 0.80f, 0.92f, 1.0f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
const Color kRow{0.16f, 0.22f, 0.40f, 1.0f};
const Color kOwnRow{0.24f, 0.32f, 0.56f, 1.0f};
const Color kTrack{0.07f, 0.09f, 0.17f, 1.0f};
const Color kGold{0.97f, 0.76f, 0.22f, 1.0f};
const Color kDone{0.33f, 0.80f, 0.42f, 1.0f};
const Color kIconOff{0.26f, 0.32f, 0.48f, 1.0f};
const Color kDarkText{0.08f, 0.10f, 0.16f, 1.0f};
const Color kSky{0.38f, 0.64f, 0.93f, 1.0f};
const Color kGrass{0.20f, 0.58f, 0.27f, 1.0f};
const Color kGrassStripe{0.24f, 0.65f, 0.31f, 1.0f};
const Color kShadow{0.0f, 0.0f, 0.0f, 0.28f};
const Color kPaleGold{1.0f, 0.93f, 0.70f, 1.0f};
constexpr float kTwoPi = 6.2831853f;

// Each line of text keeps its texture under a number of its own; rows count up from their base.
enum Line : std::uint32_t {
    kTitleLine = 1,
    kSubtitleLine,
    kCloseLine,
    kCountdownLine,
    kEmptyLine,
    kRowLines = 100,  // three lines a row
};

// 12345 as "12,345".
std::string groupedDigits(std::int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

PixelRect rect(float x, float y, float w, float h) { return {Vec2(x, y), Vec2(w, h)}; }

// The open screen's clock and whether things may travel on it, or only fade.
struct Motion {
    float seconds = 0.0f;
    bool reduced = false;
};

// 0 to 1 and back once every `period` seconds, smoothly: a breath.
float breath(float seconds, float period) { return 0.5f - 0.5f * std::cos(seconds * kTwoPi / period); }

Color mixed(const Color& a, const Color& b, float t) { return glm::mix(a, b, t); }

// A glow around a box that comes and goes, and the box itself lit a little with it.
void drawBreathing(UiRenderer& ui, const PixelRect& box, const Color& fill, const Color& lit, float radius, float u,
                   float amount) {
    const float grow = 3.0f * u;
    ui.fill(rect(box.position.x - grow, box.position.y - grow, box.size.x + 2.0f * grow, box.size.y + 2.0f * grow),
            Color(kGold.r, kGold.g, kGold.b, 0.15f + 0.55f * amount), radius + grow);
    ui.fill(box, mixed(fill, lit, amount), radius);
}

// A title that shimmers slowly: it warms to a pale gold and back (a fade, so with less motion too).
void drawTitle(UiRenderer& ui, std::uint32_t line, const std::string& title, int size, const PixelRect& box,
               const Motion& motion) {
    ui.text(line, title, size, true, mixed(kWhite, kPaleGold, 0.6f * breath(motion.seconds, 4.0f)), box,
            Label::Align::Center);
}

int pixels(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The largest size up to `size` at which the line fits `width` pixels, never under half of it.
int fitted(UiRenderer& ui, const std::string& text, int size, bool bold, float width) {
    const float measured = ui.measure(text, size, bold);
    if (measured <= width || measured <= 0.0f) return size;
    const int smallest = std::max(1, size / 2);
    int at = std::max(smallest, static_cast<int>(std::floor(static_cast<float>(size) * width / measured)));
    while (at > smallest && ui.measure(text, at, bold) > width) --at;
    return at;
}
Color lighter(Color c) { return Color(glm::mix(Vec3(c), Vec3(1.0f), 0.2f), c.a); }

void drawClose(UiRenderer& ui, const PixelRect& close, Vec2 mouse) {
    const Color color = close.contains(mouse) ? lighter(kit_overlay::kCloseButton) : kit_overlay::kCloseButton;
    ui.fill(close, color, close.size.x * 0.5f);
    ui.text(kCloseLine, "\u00d7", pixels(close.size.y * 0.72f), true, kWhite, close, Label::Align::Center);
}

// A field of grass under a sky, and a disc that bounces across it; with less motion it rests in the middle.
void drawPlainPicture(UiRenderer& ui, const PixelRect& picture, float seconds, float u) {
    const float width = picture.size.x, height = picture.size.y;
    ui.fill(picture, kSky, 12.0f * u);
    const float grassTop = picture.position.y + height * 0.45f;
    ui.fill(rect(picture.position.x, picture.position.y, width, grassTop - picture.position.y), kGrass, 12.0f * u);
    for (int stripe = 0; stripe < 3; ++stripe)
        ui.fill(rect(picture.position.x, picture.position.y + height * (0.05f + 0.14f * static_cast<float>(stripe)),
                     width, height * 0.07f),
                kGrassStripe);
    const float disc = height * 0.14f;
    const float across = picture.position.x + width * (0.5f + 0.38f * std::sin(seconds * 1.7f)) - disc * 0.5f;
    const float lift = std::abs(std::sin(seconds * 4.2f)) * height * 0.32f;
    const float shadowWidth = disc * (1.0f - 0.4f * lift / (height * 0.32f));
    ui.fill(rect(across + (disc - shadowWidth) * 0.5f, grassTop - disc * 0.45f, shadowWidth, disc * 0.22f), kShadow,
            disc * 0.11f);
    ui.fill(rect(across, grassTop - disc * 0.3f + lift, disc, disc), kWhite, disc * 0.5f);
}

// The game's own picture, its shapes kept within the picture's box.
void drawGamePicture(UiRenderer& ui, const presentation::Table& table, const PixelRect& picture, float seconds,
                     bool reduced) {
    static std::vector<presentation::PictureShape> shapes;  // the overlay draws on one thread; kept for its room
    shapes.clear();
    table.videoPicture(seconds, reduced, shapes);
    const Vec2 low = picture.position, high = picture.position + picture.size;
    for (const presentation::PictureShape& s : shapes) {
        const Vec2 from = glm::max(low, low + Vec2(s.x, s.y) * picture.size);
        const Vec2 to = glm::min(high, low + Vec2(s.x + s.width, s.y + s.height) * picture.size);
        if (to.x <= from.x || to.y <= from.y) continue;
        ui.fill(rect(from.x, from.y, to.x - from.x, to.y - from.y), Color(s.r, s.g, s.b, s.a),
                s.radius * picture.size.y);
    }
}

void drawVideo(UiRenderer& ui, const Frame& f, const kits::AdScreen& ad, bool rewarded, const Motion& motion) {
    const float u = f.unit;
    ui.fill(f.panel, kit_overlay::kVideoBackdrop);
    const presentation::Table& texts = presentation::current();
    const std::string title =
        presentation::kitLine(texts, rewarded ? presentation::KitLine::VideoTitle : presentation::KitLine::BreakTitle);
    drawTitle(ui, kTitleLine, title, fitted(ui, title, pixels(32.0f * u), true, f.title.size.x), f.title, motion);

    // The picture, 16:9: the game's own, or a field of grass under a sky with a disc that bounces across it
    // as the seconds go.
    const float width = std::min(f.body.size.x, f.body.size.y * 16.0f / 9.0f), height = width * 9.0f / 16.0f;
    const PixelRect picture = rect(f.body.position.x + (f.body.size.x - width) * 0.5f,
                                   f.body.position.y + (f.body.size.y - height) * 0.5f, width, height);
    const float seconds = motion.reduced ? 0.0f : static_cast<float>(ad.totalSeconds - ad.remainingSeconds);
    if (texts.videoPicture) {
        drawGamePicture(ui, texts, picture, seconds, motion.reduced);
    } else {
        drawPlainPicture(ui, picture, seconds, u);
    }

    // How far the video has got, and what the player gets at its end.
    const float done = ad.totalSeconds > 0.0 ? static_cast<float>(1.0 - ad.remainingSeconds / ad.totalSeconds) : 1.0f;
    const PixelRect bar = rect(picture.position.x, picture.position.y - 20.0f * u, width, 8.0f * u);
    ui.fill(bar, kTrack, 4.0f * u);
    const float filled = bar.size.x * clamp01(done);
    ui.fill(rect(bar.position.x, bar.position.y, filled, bar.size.y), kGold, 4.0f * u);
    // A glint runs along the filled part of the bar.
    const float glint = 36.0f * u;
    if (!motion.reduced && filled > glint * 1.5f) {
        const float along = std::fmod(motion.seconds * 0.7f, 1.0f) * (filled - glint);
        ui.fill(rect(bar.position.x + along, bar.position.y, glint, bar.size.y), Color(1.0f, 1.0f, 1.0f, 0.45f),
                bar.size.y * 0.5f);
    }
    const int secondsLeft = static_cast<int>(std::ceil(ad.remainingSeconds));
    std::string countdown;
    Color countdownColour = kSoftText;
    if (rewarded) {
        countdown = secondsLeft > 0
                        ? presentation::kitLine(texts, presentation::KitLine::RewardIn, std::to_string(secondsLeft))
                        : presentation::kitLine(texts, presentation::KitLine::RewardEarned);
        // Earned: the line glows gold until the screen goes.
        if (secondsLeft <= 0) countdownColour = mixed(kGold, kPaleGold, breath(motion.seconds, 1.6f));
    } else {
        countdown =
            presentation::kitLine(texts, presentation::KitLine::ClosesIn, std::to_string(std::max(secondsLeft, 1)));
    }
    ui.text(kCountdownLine, countdown, pixels(30.0f * u), false, countdownColour,
            rect(bar.position.x, bar.position.y - 60.0f * u, width, 48.0f * u), Label::Align::Center);
}

void drawPanel(UiRenderer& ui, const Frame& f, Vec2 screenPixels, const std::string& title, const std::string& subtitle,
               const Motion& motion) {
    const float u = f.unit;
    ui.fill(rect(0.0f, 0.0f, screenPixels.x, screenPixels.y), kDim);
    ui.fill(f.panel, kit_overlay::kPanel, 18.0f * u);
    drawTitle(ui, kTitleLine, title, fitted(ui, title, pixels(40.0f * u), true, f.title.size.x), f.title, motion);
    ui.text(kSubtitleLine, subtitle, fitted(ui, subtitle, pixels(22.0f * u), false, f.subtitle.size.x), false,
            kSoftText, f.subtitle, Label::Align::Center);
}

void drawAchievements(UiRenderer& ui, const Frame& f, Vec2 screenPixels, const Motion& motion) {
    const std::vector<kits::AchievementProgress> list = kits::games().achievements();
    const std::vector<std::string> slotIds = kits::config::list(kits::config::kAchievements);
    const int count = static_cast<int>(list.size());
    const int unlocked =
        static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& a) { return a.completed; }));
    const presentation::Table& texts = presentation::current();
    drawPanel(ui, f, screenPixels, presentation::kitLine(texts, presentation::KitLine::AchievementsTitle),
              count == 0 ? presentation::kitLine(texts, presentation::KitLine::NoAchievements)
                         : presentation::kitLine(texts, presentation::KitLine::Unlocked, std::to_string(unlocked),
                                                 std::to_string(count)),
              motion);
    if (count == 0) return;
    // The row that breathes: the locked achievement nearest to done, else (all unlocked) the first.
    int next = 0;
    double nearest = -1.0;
    for (int i = 0; i < count; ++i) {
        const kits::AchievementProgress& a = list[static_cast<std::size_t>(i)];
        if (!a.completed && a.percentCompleted > nearest) {
            nearest = a.percentCompleted;
            next = i;
        }
    }
    const float highlight = breath(motion.seconds, 2.6f);

    const float u = f.unit, gapX = 16.0f * u, gapY = 6.0f * u;
    // A layout of the rows in one or two columns: their height, width and one text size for them all (the
    // row's share of its height, at most a comfortable reading size, and small enough that the longest
    // title fits between its badge and a full "100%").
    struct Rows {
        int columns = 1, rows = 1;
        float height = 0.0f, width = 0.0f;
        int textSize = 1;
    };
    const auto rowsIn = [&](int columns) {
        Rows r;
        r.columns = columns;
        r.rows = (count + columns - 1) / columns;
        r.height =
            std::min((f.body.size.y - gapY * static_cast<float>(r.rows - 1)) / static_cast<float>(r.rows), 64.0f * u);
        r.width = (f.body.size.x - gapX * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        const float pad = r.height * 0.2f, icon = r.height * 0.62f;
        r.textSize = pixels(std::min(r.height * 0.36f, 22.0f * u));
        const float room = r.width - 4.0f * pad - icon - ui.measure("100%", r.textSize, true);
        for (int i = 0; i < count; ++i)
            r.textSize = std::min(
                r.textSize, fitted(ui,
                                   presentation::current().achievements.titleFor(list[static_cast<std::size_t>(i)].id,
                                                                                 slotIds, static_cast<std::size_t>(i)),
                                   r.textSize, true, room));
        return r;
    };
    // Two columns on a wide panel; on a narrower one, whichever reads larger.
    Rows layout = rowsIn(1);
    if (f.body.size.x >= 880.0f * u) {
        layout = rowsIn(2);
    } else if (f.body.size.x >= 600.0f * u) {
        const Rows two = rowsIn(2);
        if (two.textSize > layout.textSize) layout = two;
    }
    const int rows = layout.rows;
    const float rowHeight = layout.height, columnWidth = layout.width;
    const int textSize = layout.textSize;
    if (rowHeight <= 0.0f) return;
    const float bodyTop = f.body.position.y + f.body.size.y;
    const float pad = rowHeight * 0.2f, icon = rowHeight * 0.62f;

    for (int i = 0; i < count; ++i) {
        const kits::AchievementProgress& a = list[static_cast<std::size_t>(i)];
        const int column = i / rows, row = i % rows;
        const PixelRect box = rect(f.body.position.x + static_cast<float>(column) * (columnWidth + gapX),
                                   bodyTop - static_cast<float>(row + 1) * rowHeight - static_cast<float>(row) * gapY,
                                   columnWidth, rowHeight);
        if (i == next)
            drawBreathing(ui, box, kRow, kOwnRow, 8.0f * u, u, highlight);
        else
            ui.fill(box, kRow, 8.0f * u);
        const PixelRect badge = rect(box.position.x + pad, box.position.y + (rowHeight - icon) * 0.5f, icon, icon);
        ui.fill(badge, a.completed ? kDone : kIconOff, icon * 0.5f);
        const std::uint32_t lines = kRowLines + 3u * static_cast<std::uint32_t>(i);
        if (a.completed) ui.text(lines, "\u2713", pixels(icon * 0.8f), true, kDarkText, badge, Label::Align::Center);

        const float left = badge.position.x + icon + pad, right = box.position.x + box.size.x - pad;
        const PixelRect upper = rect(left, box.position.y + rowHeight * 0.38f, right - left, rowHeight * 0.56f);
        const int percent = static_cast<int>(std::floor(std::clamp(a.percentCompleted, 0.0, 100.0)));
        const float percentWidth = ui.text(lines + 1, std::to_string(percent) + "%", textSize, a.completed,
                                           a.completed ? kDone : kSoftText, upper, Label::Align::Right);
        PixelRect titleBox = upper;
        titleBox.size.x = std::max(0.0f, upper.size.x - percentWidth - pad);
        const std::string title =
            presentation::current().achievements.titleFor(a.id, slotIds, static_cast<std::size_t>(i));
        ui.text(lines + 2, title, textSize, a.completed, kWhite, titleBox, Label::Align::Left);
        const PixelRect track =
            rect(left, box.position.y + rowHeight * 0.16f, right - left, std::max(3.0f, rowHeight * 0.12f));
        ui.fill(track, kTrack, track.size.y * 0.5f);
        const float share = static_cast<float>(std::clamp(a.percentCompleted, 0.0, 100.0) / 100.0);
        ui.fill(rect(left, track.position.y, track.size.x * share, track.size.y), a.completed ? kDone : kGold,
                track.size.y * 0.5f);
    }
}

void drawLeaderboard(UiRenderer& ui, const Frame& f, Vec2 screenPixels, const Motion& motion) {
    const std::string player = kits::games().playerName();
    const presentation::Table& texts = presentation::current();
    drawPanel(ui, f, screenPixels, presentation::kitLine(texts, presentation::KitLine::LeaderboardTitle),
              player.empty() ? presentation::kitLine(texts, presentation::KitLine::TopScores)
                             : presentation::kitLine(texts, presentation::KitLine::SignedInAs, player),
              motion);
    // The game keeps one leaderboard; its identifier is configuration and is never shown.
    const std::vector<std::string> boards = kits::games().leaderboards();
    constexpr int kShown = 10;
    const std::vector<kits::ScoreEntry> scores =
        boards.empty() ? std::vector<kits::ScoreEntry>{} : kits::games().topScores(boards.front(), kShown);
    const float u = f.unit;
    if (scores.empty()) {
        ui.text(kEmptyLine, presentation::kitLine(texts, presentation::KitLine::NoScores), pixels(28.0f * u), false,
                Color(kSoftText.r, kSoftText.g, kSoftText.b, 0.55f + 0.45f * breath(motion.seconds, 2.6f)), f.body,
                Label::Align::Center);
        return;
    }
    const float gap = 6.0f * u;
    const float rowHeight = std::min((f.body.size.y - gap * (kShown - 1)) / kShown, 56.0f * u);
    if (rowHeight <= 0.0f) return;
    const float width = std::min(f.body.size.x, 760.0f * u);
    const float left = f.body.position.x + (f.body.size.x - width) * 0.5f, top = f.body.position.y + f.body.size.y;
    // The player's own row breathes, or the leader's when the player is not on the board.
    std::size_t lit = 0;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (!player.empty() && scores[i].player == player) {
            lit = i;
            break;
        }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const float row = static_cast<float>(i);
        const PixelRect box = rect(left, top - (row + 1.0f) * rowHeight - row * gap, width, rowHeight);
        const bool own = !player.empty() && scores[i].player == player;
        if (i == lit)
            drawBreathing(ui, box, own ? kOwnRow : kRow, lighter(kOwnRow), 8.0f * u, u, breath(motion.seconds, 2.6f));
        else
            ui.fill(box, own ? kOwnRow : kRow, 8.0f * u);
        const float pad = rowHeight * 0.35f;
        const std::uint32_t lines = kRowLines + 3u * static_cast<std::uint32_t>(i);
        const int size = pixels(rowHeight * 0.42f);
        const PixelRect rank = rect(box.position.x + pad, box.position.y, rowHeight, rowHeight);
        ui.text(lines, std::to_string(i + 1), size, true, i < 3 ? kGold : kSoftText, rank, Label::Align::Left);
        const PixelRect inner =
            rect(rank.position.x + rank.size.x, box.position.y, box.size.x - 2.0f * pad - rank.size.x, rowHeight);
        const float scoreWidth =
            ui.text(lines + 1, groupedDigits(scores[i].value), size, true, kWhite, inner, Label::Align::Right);
        PixelRect nameBox = inner;
        nameBox.size.x = std::max(0.0f, inner.size.x - scoreWidth - pad);
        ui.text(lines + 2, scores[i].player, fitted(ui, scores[i].player, size, own, nameBox.size.x), own, kWhite,
                nameBox, Label::Align::Left);
    }
}

}  // namespace

void KitOverlay::draw(UiRenderer& ui, Vec2 screenPixels, Vec2 mouse) {
    const Screen screen = kit_overlay::openScreen();
    // A screen opened again, or another one, starts its clock afresh.
    const std::int64_t frame = time::frameCount();
    if (screen != drawn_ || frame > drawnFrame_ + 1) {
        drawn_ = screen;
        seconds_ = 0.0;
        const presentation::Table& table = presentation::current();
        reducedMotion_ = table.reducedMotion && table.reducedMotion();
    } else {
        // Real time: the game's clock stands still under an ad.
        seconds_ += static_cast<double>(time::realDeltaTime());
    }
    drawnFrame_ = frame;
    if (screen == Screen::None) return;
    const Motion motion{static_cast<float>(seconds_), reducedMotion_};
    const Frame f = kit_overlay::frameFor(screen, screenPixels);
    ui.beginShapes(static_cast<int>(screenPixels.x), static_cast<int>(screenPixels.y));
    switch (screen) {
        case Screen::RewardedVideo:
        case Screen::Interstitial:
            drawVideo(ui, f, kits::ads().screen(), screen == Screen::RewardedVideo, motion);
            break;
        case Screen::Achievements: drawAchievements(ui, f, screenPixels, motion); break;
        case Screen::Leaderboard: drawLeaderboard(ui, f, screenPixels, motion); break;
        case Screen::None: break;
    }
    drawClose(ui, f.close, mouse);
    ui.endShapes();
}

}  // namespace engine
