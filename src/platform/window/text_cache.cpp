// Text rendering: SDL2_ttf draws white text from the font files findFontFile gives, the shader tints it.
#include "platform/window/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace engine {

// Keeps a GL texture for each text drawn and makes it again only when something it depends on
// changes. open takes the font bytes and starts SDL_ttf before anything is drawn; textFor and
// textForLine then each build a key for entryFor, which returns the kept texture or fits the text
// and hands it to render. Fitting measures through this same cache, so measuring and drawing share
// the faces of fontFor. endFrame counts the frames by which unused entries age. Drawing, endFrame
// and the destructor make GL calls when there are textures, so the GL context must still be
// current then.
FontBytes::FontBytes(const std::string& path) {
    if (path.empty()) return;
#ifndef __EMSCRIPTEN__
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        struct stat about {};
        if (fstat(file, &about) == 0 && about.st_size > 0) {
            void* at = mmap(nullptr, static_cast<std::size_t>(about.st_size), PROT_READ, MAP_PRIVATE, file, 0);
            if (at != MAP_FAILED) {
                mapped_ = static_cast<unsigned char*>(at);
                mappedSize_ = static_cast<std::size_t>(about.st_size);
            }
        }
        ::close(file);
        // A mapping stays valid after its descriptor is closed. When the open, fstat or mmap
        // failed, mapped_ is still null and the file is read through SDL below.
        if (mapped_) return;
    }
#endif
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return;
    const Sint64 size = SDL_RWsize(in);
    if (size > 0) {
        read_.resize(static_cast<std::size_t>(size));
        // A short read leaves the object empty rather than holding part of a font, so empty() is
        // the one test for failure.
        if (SDL_RWread(in, read_.data(), 1, read_.size()) != read_.size()) read_.clear();
    }
    SDL_RWclose(in);
}

FontBytes::~FontBytes() { release(); }

// The members' initialisers run first, so the release inside the assignment finds nothing to
// unmap.
FontBytes::FontBytes(FontBytes&& other) noexcept { *this = std::move(other); }

FontBytes& FontBytes::operator=(FontBytes&& other) noexcept {
    if (this == &other) return *this;
    release();
    // Taking the pointer out of the other object leaves one owner, so the mapping is unmapped
    // once.
    mapped_ = std::exchange(other.mapped_, nullptr);
    mappedSize_ = std::exchange(other.mappedSize_, 0);
    read_ = std::move(other.read_);
    return *this;
}

void FontBytes::release() {
#ifndef __EMSCRIPTEN__
    if (mapped_) munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
    read_.clear();
}

FontFiles readFontFiles() {
    FontFiles files;
    files.regularPath = findFontFile("DejaVu Sans");
    files.boldPath = findFontFile("DejaVu Sans:bold");
    // An empty path gives empty bytes: a missing bold file is no failure here, and fontFor falls
    // back on the regular one.
    files.regular = FontBytes(files.regularPath);
    files.bold = FontBytes(files.boldPath);
    return files;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
    // Open faces still read from the bytes in files_, so they are closed here, before the members
    // are destroyed.
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
    // Only its own start of the library: another cache's (or the program's) goes on.
    if (startedTtf_) TTF_Quit();
}

bool TextCache::open() { return open(readFontFiles()); }

bool TextCache::open(FontFiles files) {
    // However often open runs, the library is started once, to match the single TTF_Quit in the
    // destructor.
    if (!startedTtf_ && TTF_Init() != 0) {
        log::error(std::string("renderer: SDL_ttf does not start (") + TTF_GetError() + "); labels are not drawn");
        return false;
    }
    startedTtf_ = true;
    if (files.regularPath.empty()) {
        log::error("renderer: no font file for DejaVu Sans; labels are not drawn");
        return false;
    }
    files_ = std::move(files);
    // Opens the regular face now, so that an unusable file is reported here and not at the first
    // label. The size does not bind: fontFor sets another when asked.
    if (!fontFor(false, 32)) {
        log::error("renderer: cannot open the font " + files_.regularPath + " (" + TTF_GetError() +
                   "); labels are not drawn");
        return false;
    }
    return true;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, so 64 becomes 65, while 100
// & 99 is 96, so 100 stays.
int TextCache::paddedSide(int pixels) { return pixels > 0 && (pixels & (pixels - 1)) == 0 ? pixels + 1 : pixels; }

// A sixteenth of the text size, but at least one pixel: 48 gives 3, and 10 gives 1 where the
// division alone gives 0.
int TextCache::outlineFor(int pixelSize, bool outlined) { return outlined ? std::max(1, pixelSize / 16) : 0; }

bool TextCache::wantsOutline(const Label& label) {
    const Color& c = label.color;
    // Green weighs most and blue least, as the eye sees them: pure green (0.7152) gets an edge,
    // pure red (0.2126) does not.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return c.a > 0.5f && luminance > 0.35f;
}

const TextCache::Text& TextCache::textFor(const Label& label, int pixelSize, int boxWidth, int boxHeight) {
    const Handle h = detail::handleOf(label);
    // The generation fills the high 32 bits and the slot the low ones, so a new label in a reused
    // slot does not meet the old label's entry.
    return entryFor((static_cast<std::uint64_t>(h.generation) << 32) | h.slot, label.text, pixelSize, boxWidth,
                    boxHeight, label.bold, label.align, wantsOutline(label));
}

const TextCache::Text& TextCache::textForLine(std::uint32_t line, const std::string& text, int pixelSize, bool bold) {
    // A label's handle never has slot 0, so keys with slot 0 belong to these lines alone.
    return entryFor(static_cast<std::uint64_t>(line) << 32, text, pixelSize, 0, 0, bold, Label::Align::Left, false);
}

const TextCache::Text& TextCache::entryFor(std::uint64_t key, const std::string& text, int pixelSize, int wrapWidth,
                                           int boxHeight, bool bold, Label::Align align, bool outlined) {
    // References into an unordered_map survive later insertions, so the returned Text stays valid
    // until endFrame erases its entry; a later call with the same key may change what it holds.
    Entry& e = entries_[key];
    e.lastFrame = frame_;
    if (e.made.texture && e.text == text && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
        e.boxHeight == boxHeight && e.bold == bold && e.align == align && e.outlined == outlined)
        return e.made;
    e.outlined = outlined;
    e.text = text;
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.boxHeight = boxHeight;
    e.bold = bold;
    e.align = align;
    if (wrapWidth > 0 && boxHeight > 0) {
        // The edge takes room on both sides. At size 48 it is 3 pixels wide, so a 200 x 60 box
        // leaves 194 x 54 for the text.
        const int edge = 2 * outlineFor(pixelSize, outlined);
        text_fit::Fitted f = text_fit::fit(*this, text, pixelSize, wrapWidth - edge, boxHeight - edge, bold);
        e.drawn = std::move(f.lines);
        e.drawnSize = f.pixelSize;
    } else {
        e.drawn = text;
        e.drawnSize = pixelSize;
    }
    render(e);
    return e.made;
}

TTF_Font* TextCache::fontFor(bool bold, int pixelSize, int outline) {
    // Without a bold file, bold labels are drawn in the regular face.
    if (files_.bold.empty()) bold = false;
    const FontBytes& bytes = bold ? files_.bold : files_.regular;
    if (bytes.empty() || pixelSize <= 0) return nullptr;
    // 0 is regular, 1 bold, 2 regular outlined and 3 bold outlined. The fallback above has to come
    // first, or the regular file would open in a bold place.
    Face& face = faces_[(outline > 0 ? 2u : 0u) + (bold ? 1u : 0u)];
    if (!face.font) {
        // The 1 has SDL_ttf close the stream with the font. The stream only points at the bytes,
        // which must stay where they are while the face is open.
        face.font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
        if (!face.font) return nullptr;
        face.pixelSize = pixelSize;
    }
    if (face.pixelSize != pixelSize) {
        TTF_SetFontSize(face.font, pixelSize);
        face.pixelSize = pixelSize;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

int TextCache::width(std::string_view line, int pixelSize, bool bold) {
    if (line.empty()) return 0;
    // Measured without an outline; entryFor has already taken the edge off the box.
    TTF_Font* font = fontFor(bold, pixelSize);
    if (!font) return 0;
    int w = 0, h = 0;
    // SDL_ttf reads up to a zero byte, which a view into a longer text need not have at its end.
    const std::string text(line);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextCache::lineHeight(int pixelSize, bool bold) {
    TTF_Font* font = fontFor(bold, pixelSize);
    if (!font) return 0;
    return TTF_FontLineSkip(font);
}

void TextCache::render(Entry& e) {
    // Cleared first, so that an early return leaves a text of no size. The texture itself is kept
    // for the entry's next drawing.
    e.made.width = e.made.height = e.made.textureWidth = e.made.textureHeight = 0;
    if (e.drawn.empty() || e.drawnSize <= 0) return;
    TTF_Font* font = fontFor(e.bold, e.drawnSize);
    if (!font) return;
    const int wrappedAlign = e.align == Label::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : e.align == Label::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER;
    // The alignment belongs to the face, which many labels share, so it is set before each
    // drawing.
    TTF_SetFontWrappedAlign(font, wrappedAlign);
    // Fitted text carries its own line breaks: SDL_ttf breaks only there, never inside a word.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, e.drawn.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!drawn) return;
    // Taken from the size after fitting: a label asked for at 48 but shrunk to 30 has an edge of
    // 1, not 3.
    if (const int edge = outlineFor(e.drawnSize, e.outlined); edge > 0) {
        // Light text reads on any ground inside a dark edge: the edge stays black under the label's tint.
        TTF_Font* edgeFont = fontFor(e.bold, e.drawnSize, edge);
        SDL_Surface* edged = nullptr;
        if (edgeFont) {
            TTF_SetFontWrappedAlign(edgeFont, wrappedAlign);
            edged = TTF_RenderUTF8_Blended_Wrapped(edgeFont, e.drawn.c_str(), SDL_Color{0, 0, 0, 255}, 0);
        }
        if (edged) {
            // Blending lets the black show through wherever the white text is transparent. The
            // outlined surface is larger by the edge on each side, hence the offset. If it could
            // not be made, the plain text is used.
            SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_BLEND);
            SDL_Rect at{edge, edge, drawn->w, drawn->h};
            SDL_BlitSurface(drawn, nullptr, edged, &at);
            SDL_FreeSurface(drawn);
            drawn = edged;
        }
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, as GL_RGBA with
    // GL_UNSIGNED_BYTE reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return;
    if (!e.made.texture) {
        glGenTextures(1, &e.made.texture);
        glBindTexture(GL_TEXTURE_2D, e.made.texture);
        // GL's default minifying filter needs mipmaps, and none are made here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, e.made.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int textureWidth = paddedSide(rgba->w), textureHeight = paddedSide(rgba->h);
    if (textureWidth == rgba->w && textureHeight == rgba->h) {
        // A surface's rows may be longer than its width, so GL is told their length in pixels. It
        // is set back to 0 because it would apply to later uploads too.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        // Zeroed bytes are transparent pixels. Text of 64 x 20 goes into 65 x 20, each row copied
        // to its own start, leaving the last column clear.
        std::vector<std::uint8_t> padded(
            static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight) * 4, 0);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                        static_cast<std::size_t>(rgba->w) * 4,
                        &padded[static_cast<std::size_t>(y) * static_cast<std::size_t>(textureWidth) * 4]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     padded.data());
    }
    e.made.width = rgba->w;
    e.made.height = rgba->h;
    e.made.textureWidth = textureWidth;
    e.made.textureHeight = textureHeight;
    SDL_FreeSurface(rgba);
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 300 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // At frame 600 an entry last used in frame 479 goes and one from 480 stays. With a sweep
        // every 300 frames, an unused texture lasts 121 to 420 frames.
        if (it->second.lastFrame + 120 < frame_) {
            if (it->second.made.texture) glDeleteTextures(1, &it->second.made.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
