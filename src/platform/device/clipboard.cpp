// The clipboard behind device::setClipboardText / clipboardText: SDL's while its video is up (a window),
// else a text kept for this launch (headless runs and tests).
#include <SDL.h>

#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"

namespace engine::device {

namespace {
std::string kept;

bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

bool setClipboardText(const std::string& text) {
    kept = text;
    if (!systemClipboard()) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log::warning(std::string("device: the clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    // A system clipboard may take a long text and hand back nothing (X11 without incremental transfers).
    return clipboardText() == text;
}

std::string clipboardText() {
    if (!systemClipboard()) return kept;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine::device
