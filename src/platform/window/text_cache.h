// Label text as textures: DejaVu Sans (regular and bold) found by findFontFile, drawn by SDL2_ttf,
// each label's texture kept until its text, size, boldness or wrap width changes.
#pragma once

#include "platform/window/gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ui.h"

struct _TTF_Font;

namespace engine {

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (with a log line) when no font can be found; labels are then not drawn.
    bool open();

    struct Text {
        GLuint texture = 0;
        int width = 0, height = 0;  // pixels
    };
    // The label's text at a pixel size, wrapped at wrapWidth pixels (0: only at line breaks).
    const Text& textFor(const Label& label, int pixelSize, int wrapWidth);
    // Text that no label owns (the kits' screens): `line` names the texture kept for it from frame
    // to frame, apart from every label's, so a line whose text stays the same is drawn only once.
    const Text& textForLine(std::uint32_t line, const std::string& text, int pixelSize, bool bold);
    // Drops the textures of labels that were not drawn for a while.
    void endFrame();

private:
    struct Entry {
        std::string text;
        int pixelSize = 0, wrapWidth = 0;
        bool bold = false;
        Label::Align align = Label::Align::Center;
        Text made;
        std::int64_t lastFrame = 0;
    };
    const Text& entryFor(std::uint64_t key, const std::string& text, int pixelSize, int wrapWidth, bool bold,
                         Label::Align align);
    void render(Entry& entry);

    _TTF_Font* regular_ = nullptr;
    _TTF_Font* bold_ = nullptr;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::int64_t frame_ = 0;
};

// The file for a pattern such as "DejaVu Sans:bold"; empty if none. The desktop asks fontconfig for its best
// match; the browser build carries DejaVu Sans in its assets.
std::string findFontFile(const std::string& pattern);

}  // namespace engine
