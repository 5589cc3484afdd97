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

void setClipboardText(const std::string& text) {
    kept = text;
    if (systemClipboard() && SDL_SetClipboardText(text.c_str()) != 0)
        log::warning(std::string("device: the clipboard refused the text: ") + SDL_GetError());
}

std::string clipboardText() {
    if (!systemClipboard()) return kept;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine::device
