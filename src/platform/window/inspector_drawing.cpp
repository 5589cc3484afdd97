// Drawing the inspector: a translucent panel down the left of the screen with the scene, the
// selection's place among the objects and the selected object's lines, read afresh every frame.
#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/window/gl.h"
#include "platform/window/inspector.h"

namespace engine {

namespace {

using inspector::Line;
using ui_layout::PixelRect;

// While the inspector is open, each draw finds the selection again, derives its sizes from the
// short side of the screen and paints the panel, the header rows, a rule and as many of the
// object's lines as fit. Rows are counted from the panel's top down, though pixels are measured
// from the bottom-left. The members order_, lines_ and header_ are storage kept between frames,
// and resolveSelection has to run before order_ is indexed by selectedIndex_.
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kSoftText{0.70f, 0.76f, 0.88f, 1.0f};
const Color kObjectText{0.98f, 0.80f, 0.30f, 1.0f};
const Color kComponentText{0.50f, 0.78f, 1.0f, 1.0f};
const Color kRule{1.0f, 1.0f, 1.0f, 0.18f};

// Apart from the kits' screens' lines, so that neither re-renders the other's textures.
enum LineId : std::uint32_t {
    kTitleLine = 20000,
    kPlaceLine,
    kHintLine,
    kMoreLine,
    // An object's row i draws under id 20100 + i, so this stays the highest entry; the fixed ids
    // end at 20003.
    kFirstObjectLine = 20100,
};

// DejaVu Sans averages under this many pixel sizes a character in code and numbers; the panel
// clips what a wide line still overruns.
constexpr float kCharacterWidth = 0.6f;

const Color& colorFor(Line::Kind kind) {
    switch (kind) {
        case Line::Kind::Object: return kObjectText;
        case Line::Kind::Component: return kComponentText;
        case Line::Kind::Detail: return kSoftText;
        case Line::Kind::Field: break;
    }
    return kWhite;
}

}  // namespace

void Inspector::draw(UiRenderer& ui, const World& world, Vec2 screenPixels) {
    if (!open_) return;
    resolveSelection(world);
    const PixelRect panel = inspector::panelFor(screenPixels);
    const float u = std::min(screenPixels.x, screenPixels.y) / 720.0f;
    // A short side of 1080 gives u = 1.5 and text of 23 pixels; one of 480 would give 10, which is
    // raised to 11 to stay readable.
    const int pixelSize = std::max(11, static_cast<int>(std::lround(15.0f * u)));
    const float lineHeight = std::round(static_cast<float>(pixelSize) * 1.4f);
    const float pad = std::round(10.0f * u), indent = std::round(14.0f * u);
    const float textWidth = panel.size.x - 2.0f * pad;
    // The clamp at nought matters because turning a negative float into an unsigned size is
    // undefined. At pixel size 15 a character counts as 9 pixels, so a width of 400 holds 44.
    const auto charsIn = [pixelSize](float width) {
        return static_cast<std::size_t>(std::max(0.0f, width / (kCharacterWidth * static_cast<float>(pixelSize))));
    };
    const float top = panel.position.y + panel.size.y;
    // Subtracting n + 1 line heights gives the row's bottom edge, since y grows upwards. The right
    // edge stays put, so a larger `left` narrows the row.
    const auto row = [&](int n, float left) {
        return PixelRect{Vec2(left, top - pad - lineHeight * static_cast<float>(n + 1)),
                         Vec2(panel.position.x + panel.size.x - pad - left, lineHeight)};
    };

    ui.beginShapes(static_cast<int>(screenPixels.x), static_cast<int>(screenPixels.y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(panel.position.x), static_cast<GLint>(panel.position.y),
              static_cast<GLsizei>(panel.size.x), static_cast<GLsizei>(panel.size.y));
    ui.fill(panel, inspector::kPanel);

    const float left = panel.position.x + pad;
    header_ = std::to_string(order_.empty() ? 0 : selectedIndex_ + 1);
    header_ += " / ";
    header_ += std::to_string(order_.size());
    // The place is drawn before the title because both share row 0, and its width decides where
    // the title has to be cut.
    const float placeWidth = ui.text(kPlaceLine, header_, pixelSize, true, kWhite, row(0, left), Label::Align::Right);
    header_ = "Inspector \u2014 ";
    header_ += world.sceneName().empty() ? "(no scene)" : world.sceneName();
    inspector::fitToLine(header_, charsIn(textWidth - placeWidth - pad));
    ui.text(kTitleLine, header_, pixelSize, true, kWhite, row(0, left), Label::Align::Left);
    ui.text(kHintLine, "Tab / Shift+Tab: next / previous \u00b7 F1: close", std::max(10, pixelSize - 2), false,
            kSoftText, row(1, left), Label::Align::Left);
    const PixelRect rule = row(2, left);
    ui.fill({Vec2(left, rule.position.y + rule.size.y * 0.5f), Vec2(textWidth, std::max(1.0f, u))}, kRule);

    constexpr int kFirstRow = 3;
    // Can be nought or less on a very low panel. With height 720, pad 10 and line height 21, 33
    // rows fit and 30 are left below the header.
    const int rows = static_cast<int>((panel.size.y - 2.0f * pad) / lineHeight) - kFirstRow;
    if (order_.empty()) {
        ui.text(kFirstObjectLine, "No objects", pixelSize, false, kSoftText, row(kFirstRow, left), Label::Align::Left);
    } else if (GameObject* object = order_[static_cast<std::size_t>(selectedIndex_)]; rows > 0) {
        inspector::describe(*object, charsIn(textWidth - indent), lines_);
        const bool cut = static_cast<int>(lines_.size()) > rows;
        // A cut list gives up its last row to the notice: 40 lines in 30 rows show 29 and then "11
        // more lines".
        const int shown = cut ? rows - 1 : static_cast<int>(lines_.size());
        for (int i = 0; i < shown; ++i) {
            const Line& line = lines_[static_cast<std::size_t>(i)];
            const bool indented = line.kind == Line::Kind::Field || line.kind == Line::Kind::Detail;
            ui.text(kFirstObjectLine + static_cast<std::uint32_t>(i), line.text, pixelSize,
                    line.kind == Line::Kind::Object, colorFor(line.kind),
                    row(kFirstRow + i, left + (indented ? indent : 0.0f)), Label::Align::Left);
        }
        if (cut) {
            header_ = "\u2026 ";
            header_ += std::to_string(lines_.size() - static_cast<std::size_t>(shown));
            header_ += " more lines";
            ui.text(kMoreLine, header_, pixelSize, false, kSoftText, row(kFirstRow + shown, left), Label::Align::Left);
        }
    }
    // The scissor test is state of the whole GL context; left on, it would clip later drawing to
    // the panel.
    glDisable(GL_SCISSOR_TEST);
    ui.endShapes();
}

}  // namespace engine
