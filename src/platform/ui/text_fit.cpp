// Text fitting: greedy word wrap at each size, from the designed size down.
#include "platform/ui/text_fit.h"

#include <algorithm>
#include <vector>

namespace engine::text_fit {

namespace {

// Cuts at each separator and keeps empty parts, so "a  b" cut at spaces gives "a", "" and "b", and
// an empty text gives one empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Lines of whole words, each as wide as the box allows (a word wider than the box stands alone).
std::vector<std::string> wrap(Measure& measure, std::string_view text, int pixelSize, int boxWidth, bool bold) {
    std::vector<std::string> lines;
    for (std::string_view paragraph : split(text, '\n')) {
        std::string line;
        for (std::string_view word : split(paragraph, ' ')) {
            // Runs of spaces leave empty parts; skipping them makes a run count as a single space.
            if (word.empty()) continue;
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The whole candidate line is measured, not the sum of its words. An empty line takes
            // its first word at any width, so no empty line is pushed ahead of a wide word.
            if (!line.empty() && measure.width(longer, pixelSize, bold) > boxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its height.
        lines.push_back(line);
    }
    return lines;
}

Fitted laidOut(Measure& measure, std::string_view text, int pixelSize, int boxWidth, int boxHeight, bool bold) {
    Fitted f;
    f.pixelSize = pixelSize;
    const std::vector<std::string> lines = wrap(measure, text, pixelSize, boxWidth, bold);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) f.lines += '\n';
        f.lines += lines[i];
        f.width = std::max(f.width, measure.width(lines[i], pixelSize, bold));
    }
    f.height = measure.lineHeight(pixelSize, bold) * static_cast<int>(lines.size());
    f.fits = f.width <= boxWidth && f.height <= boxHeight;
    return f;
}

}  // namespace

Fitted fit(Measure& measure, std::string_view text, int pixelSize, int boxWidth, int boxHeight, bool bold) {
    // The cast truncates: a designed size of 33 gives 16.5, hence 16. The floor of 1 keeps the
    // size positive.
    const int smallest = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * kSmallestShare));
    Fitted f;
    // Each size is wrapped afresh, because the breaks move as the words narrow.
    for (int size = pixelSize; size >= smallest; --size) {
        f = laidOut(measure, text, size, boxWidth, boxHeight, bold);
        if (f.fits) return f;
    }
    // The layout at the smallest size, with `fits` false; a `pixelSize` below 1 skips the loop and
    // returns an empty Fitted.
    return f;
}

}  // namespace engine::text_fit
