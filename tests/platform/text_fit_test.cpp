// Fitting text into a box: the designed size when it fits, breaks only between words, shrinking when
// it must, and a plain "does not fit" below half the size.
#include "platform/ui/text_fit.h"

#include <gtest/gtest.h>

namespace {

using engine::text_fit::fit;

// Every letter half a pixel size wide, every line one pixel size tall.
class Monospace : public engine::text_fit::Measure {
public:
    int width(std::string_view line, int pixelSize, bool) override {
        int letters = 0;
        for (const char c : line) letters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;  // code points
        return letters * pixelSize / 2;
    }
    int lineHeight(int pixelSize, bool) override { return pixelSize; }
};

TEST(TextFit, KeepsTheSizeWrapsBetweenWordsAndShrinksOnlyAsFarAsItMust) {
    Monospace m;
    const struct {
        const char* text;
        int size, boxW, boxH;
        int wantSize;
        const char* wantLines;
        bool fits;
    } cases[] = {
        {"Play", 20, 200, 30, 20, "Play", true},                   // fits as designed
        {"Play again", 20, 60, 45, 20, "Play\nagain", true},       // two lines at the full size
        {"Zurücksetzen", 20, 100, 30, 16, "Zurücksetzen", true},   // one long word shrinks, never cut
        {"Überspringen", 20, 100, 60, 16, "Überspringen", true},   // even with room for two lines
        {"Con sonido", 30, 120, 42, 24, "Con sonido", true},       // one line beats two here
        {"Achievements", 40, 100, 60, 20, "Achievements", false},  // would need less than half: reported
        {"a\nb", 20, 100, 40, 20, "a\nb", true},                   // its own line breaks stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::text_fit::Fitted f = fit(m, c.text, c.size, c.boxW, c.boxH, false);
        EXPECT_EQ(f.fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(f.pixelSize, c.wantSize);
            EXPECT_LE(f.width, c.boxW);
            EXPECT_LE(f.height, c.boxH);
        }
        EXPECT_EQ(f.lines, c.wantLines);
    }
}

}  // namespace
