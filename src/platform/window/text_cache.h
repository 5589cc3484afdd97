// Label text as textures: DejaVu Sans (regular and bold) found by findFontFile, drawn by SDL2_ttf,
// each label's texture kept until its text, size, boldness or wrap width changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/text_fit.h"
#include "platform/ui/ui.h"
#include "platform/window/gl.h"

struct _TTF_Font;

namespace engine {

// A font file's bytes: mapped read-only from the file where the system can (pages of a file, shared
// and read only where a glyph needs them), else read whole into memory.
class FontBytes {
public:
    FontBytes() = default;
    explicit FontBytes(const std::string& path);
    ~FontBytes();
    FontBytes(FontBytes&& other) noexcept;
    FontBytes& operator=(FontBytes&& other) noexcept;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    const unsigned char* data() const { return mapped_ ? mapped_ : read_.data(); }
    std::size_t size() const { return mapped_ ? mappedSize_ : read_.size(); }
    bool empty() const { return size() == 0; }

private:
    void release();
    unsigned char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::vector<unsigned char> read_;
};

// The two font files the labels are drawn with: found and opened off the main thread while the
// window opens (readFontFiles), so that the first frame neither asks fontconfig nor reads the files
// glyph by glyph.
struct FontFiles {
    std::string regularPath, boldPath;  // empty when not found
    FontBytes regular, bold;            // empty when not found or unreadable
};
FontFiles readFontFiles();

class TextCache final : public text_fit::Measure {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (with a log line) when no font can be found; labels are then not drawn.
    bool open();
    bool open(FontFiles files);

    struct Text {
        GLuint texture = 0;
        int width = 0, height = 0;  // pixels of text
        // The texture's own size: a side as long as a power of two has one more, transparent, pixel
        // (columns on the right, rows below the text), for the GL driver of software rendering builds
        // a variant of the UI's program for each kind of texture side, and one kind keeps it to one.
        int textureWidth = 0, textureHeight = 0;
    };
    // A texture side for `pixels` of text: never a power of two.
    static int paddedSide(int pixels);
    // The label's text fitted into a box of boxWidth x boxHeight pixels: wrapped only between words
    // and shrunk from pixelSize as far as it must (see text_fit.h). A box of 0 x 0 leaves it as it is.
    const Text& textFor(const Label& label, int pixelSize, int boxWidth, int boxHeight);
    // Text that no label owns (the kits' screens): `line` names the texture kept for it from frame
    // to frame, apart from every label's, so a line whose text stays the same is drawn only once.
    const Text& textForLine(std::uint32_t line, const std::string& text, int pixelSize, bool bold);
    // The fonts' measures, for fitting (no GL needed: a test may measure with a cache that draws nothing).
    int width(std::string_view line, int pixelSize, bool bold) override;
    int lineHeight(int pixelSize, bool bold) override;
    // Light labels are drawn inside a dark edge this many pixels wide (0 for dark ones), so that they
    // keep their contrast over sky, grass and stands alike.
    static bool wantsOutline(const Label& label);
    static int outlineFor(int pixelSize, bool outlined);
    // Drops the textures of labels that were not drawn for a while.
    void endFrame();

private:
    struct Entry {
        std::string text;
        int pixelSize = 0, wrapWidth = 0, boxHeight = 0;
        bool bold = false;
        bool outlined = false;
        std::string drawn;  // the text as fitted, with its line breaks
        int drawnSize = 0;
        Label::Align align = Label::Align::Center;
        Text made;
        std::int64_t lastFrame = 0;
    };
    const Text& entryFor(std::uint64_t key, const std::string& text, int pixelSize, int wrapWidth, int boxHeight,
                         bool bold, Label::Align align, bool outlined);
    void render(Entry& entry);
    // The face for a boldness, set to a size and an outline width. SDL_ttf forgets a face's glyphs
    // whenever its size or outline is set, even to what it was: they are set only when they change,
    // and outlined text has faces of its own, so that measuring and drawing a label at one size
    // draws each glyph once.
    _TTF_Font* fontFor(bool bold, int pixelSize, int outline = 0);

    FontFiles files_;
    bool startedTtf_ = false;  // this cache started SDL_ttf (which counts its starts)
    struct Face {
        _TTF_Font* font = nullptr;
        int pixelSize = 0, outline = 0;
    };
    std::array<Face, 4> faces_{};  // regular, bold, and each outlined
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::int64_t frame_ = 0;
};

// The file for a pattern such as "DejaVu Sans:bold"; empty if none. The desktop asks fontconfig for its best
// match; the browser build carries DejaVu Sans in its assets.
std::string findFontFile(const std::string& pattern);

}  // namespace engine
