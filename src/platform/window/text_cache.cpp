// Text rendering: SDL2_ttf draws white text from the font files findFontFile gives, the shader tints it.
#include "platform/window/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "platform/log.h"
#include "platform/object.h"

namespace engine {

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (TTF_WasInit()) TTF_Quit();
}

bool TextCache::open() {
    if (TTF_Init() != 0) {
        log::error(std::string("renderer: SDL_ttf does not start (") + TTF_GetError() + "); labels are not drawn");
        return false;
    }
    const std::string regularFile = findFontFile("DejaVu Sans");
    const std::string boldFile = findFontFile("DejaVu Sans:bold");
    if (regularFile.empty()) {
        log::error("renderer: no font file for DejaVu Sans; labels are not drawn");
        return false;
    }
    regular_ = TTF_OpenFont(regularFile.c_str(), 32);
    bold_ = boldFile.empty() ? nullptr : TTF_OpenFont(boldFile.c_str(), 32);
    if (!regular_) {
        log::error("renderer: cannot open the font " + regularFile + " (" + TTF_GetError() + "); labels are not drawn");
        return false;
    }
    return true;
}

const TextCache::Text& TextCache::textFor(const Label& label, int pixelSize, int wrapWidth) {
    const Handle h = detail::handleOf(label);
    return entryFor((static_cast<std::uint64_t>(h.generation) << 32) | h.slot, label.text, pixelSize, wrapWidth,
                    label.bold, label.align);
}

const TextCache::Text& TextCache::textForLine(std::uint32_t line, const std::string& text, int pixelSize, bool bold) {
    // A label's handle never has slot 0, so keys with slot 0 belong to these lines alone.
    return entryFor(static_cast<std::uint64_t>(line) << 32, text, pixelSize, 0, bold, Label::Align::Left);
}

const TextCache::Text& TextCache::entryFor(std::uint64_t key, const std::string& text, int pixelSize, int wrapWidth,
                                           bool bold, Label::Align align) {
    Entry& e = entries_[key];
    e.lastFrame = frame_;
    if (e.made.texture && e.text == text && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.bold == bold &&
        e.align == align)
        return e.made;
    e.text = text;
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.bold = bold;
    e.align = align;
    render(e);
    return e.made;
}

void TextCache::render(Entry& e) {
    e.made.width = e.made.height = 0;
    TTF_Font* font = (e.bold && bold_) ? bold_ : regular_;
    if (!font || e.text.empty() || e.pixelSize <= 0) return;
    TTF_SetFontSize(font, e.pixelSize);
    TTF_SetFontWrappedAlign(font, e.align == Label::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : e.align == Label::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, e.wrapWidth)));
    if (!drawn) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return;
    if (!e.made.texture) {
        glGenTextures(1, &e.made.texture);
        glBindTexture(GL_TEXTURE_2D, e.made.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, e.made.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e.made.width = rgba->w;
    e.made.height = rgba->h;
    SDL_FreeSurface(rgba);
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 300 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame + 120 < frame_) {
            if (it->second.made.texture) glDeleteTextures(1, &it->second.made.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
