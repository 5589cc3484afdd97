// Fitting a label's text into its box: wrapped only between words, shrunk until it fits.
#pragma once

#include <string>
#include <string_view>

namespace engine::text_fit {

// How wide a line of text is, and how tall a line, at a pixel size: the renderer's fonts answer.
class Measure {
public:
    virtual ~Measure() = default;
    virtual int width(std::string_view line, int pixelSize, bool bold) = 0;
    virtual int lineHeight(int pixelSize, bool bold) = 0;
};

struct Fitted {
    int pixelSize = 0;
    std::string lines;  // the text with a line break wherever it wraps
    int width = 0, height = 0;
    bool fits = false;  // false: even at the smallest size it allows the text spills out of the box
};

// A label never shrinks below this share of its designed size: smaller than that it stops being read.
inline constexpr float kSmallestShare = 0.5f;

// The largest pixel size, from `pixelSize` down, at which the text, broken into lines only at spaces
// (and at its own line breaks), fits a box of boxWidth x boxHeight pixels. A word is never cut.
Fitted fit(Measure& measure, std::string_view text, int pixelSize, int boxWidth, int boxHeight, bool bold);

}  // namespace engine::text_fit
