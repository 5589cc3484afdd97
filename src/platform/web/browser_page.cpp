// The page around the browser build's canvas: language, back gesture, audio unlock, first frame.
#include "platform/web/browser_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(char*, zintaroLanguageTag, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var text = _malloc(size);
    stringToUTF8(tag, text, size);
    return text;
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroWatchBack, (), {
    Module.zintaroBackPresses = 0;
    var guarded = false;
    // Chrome skips history entries pushed without a user gesture, so the guard goes up at one.
    var guard = function() {
        if (guarded) return;
        history.pushState({zintaro : "game"}, "");
        guarded = true;
    };
    ["pointerup", "keydown"].forEach(function(name) { window.addEventListener(name, guard, true); });
    window.addEventListener("popstate", function() {
        if (!guarded) return;
        guarded = false;
        Module.zintaroBackPresses++;
    });
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(int, zintaroTakeBackPresses, (), {
    var n = Module.zintaroBackPresses | 0;
    Module.zintaroBackPresses = 0;
    return n;
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroUnlockAudio, (), {
    // A touch's pointerdown is no user activation yet (its pointerup and touchend are), so the unlock
    // waits for an event that really is one.
    var events = [ "pointerup", "touchend", "mousedown", "keydown", "click" ];
    var unlock = function() {
        var context = Module.SDL2 && Module.SDL2.audioContext;
        if (!context) return;  // audio not open yet: the page's sticky activation lets it start when it opens
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        context.resume();
        Module.zintaroAudioUnlocked = true;
        if (window.zintaro) window.zintaro.audioUnlocked = true;
        events.forEach(function(name) { window.removeEventListener(name, unlock, true); });
        out("info: audio: resumed at the player's first gesture");
    };
    events.forEach(function(name) { window.addEventListener(name, unlock, true); });
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroFrameDrawn, (), {
    if (window.zintaroFirstFrameMs === undefined) window.zintaroFirstFrameMs = performance.now();
    if (window.zintaro) window.zintaro.ready = true;
});
// clang-format on

namespace engine::web {

std::string browserLanguageTag() {
    char* tag = zintaroLanguageTag();
    std::string text = tag ? tag : "";
    std::free(tag);
    return text;
}

void watchBackGesture() { zintaroWatchBack(); }

void vibrate(int milliseconds) { zintaroVibrate(milliseconds); }

void deliverBackPresses() {
    for (int n = zintaroTakeBackPresses(); n > 0; --n) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

void unlockAudioAtFirstGesture() { zintaroUnlockAudio(); }

void markFrameDrawn() { zintaroFrameDrawn(); }

}  // namespace engine::web
