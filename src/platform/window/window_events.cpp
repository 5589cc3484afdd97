// Window events into the game's input: mouse and fingers as touches, keys and pads as keys and as the
// taps the presentation table gives them, presses on buttons kept away from the game's touches, focus loss as the
// application's pause; while a kit's screen is open, the pointer and the keys go to it instead; the
// inspector's own keys are its alone.
#include <SDL.h>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/render/presentation.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_focus.h"
#include "platform/window/window_backend.h"

namespace engine {

namespace {

constexpr int kMouseFinger = 0;
constexpr int kFirstScreenFinger = 1;  // SDL's finger ids are large; the game sees 1, 2, ...
constexpr int kFirstKeyFinger = 100;   // taps made from keys and pads, apart from real fingers
constexpr int kKeyFingers = 8;
constexpr SDL_FingerID kMousePointer = -1;  // the mouse among SDL's fingers, which are never negative

bool keyFor(SDL_Keycode code, input::Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = input::Key::Escape; return true;
        case SDLK_LEFT: key = input::Key::Left; return true;
        case SDLK_RIGHT: key = input::Key::Right; return true;
        case SDLK_UP: key = input::Key::Up; return true;
        case SDLK_DOWN: key = input::Key::Down; return true;
        case SDLK_a: key = input::Key::A; return true;
        case SDLK_d: key = input::Key::D; return true;
        case SDLK_w: key = input::Key::W; return true;
        case SDLK_s: key = input::Key::S; return true;
        case SDLK_SPACE: key = input::Key::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = input::Key::Enter; return true;
        case SDLK_F1: key = input::Key::F1; return true;
        case SDLK_F11: key = input::Key::F11; return true;
        case SDLK_F12: key = input::Key::F12; return true;
        case SDLK_p:
        case SDLK_PAUSE: key = input::Key::Pause; return true;
        case SDLK_TAB: key = input::Key::Tab; return true;
        default: return false;
    }
}

// While a text field is open, the keys that write or edit text are the field's: letters and the
// space come as SDL's text events, Backspace erases, Enter finishes and Escape gives up. True when taken.
bool typedKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE: text_input::erase(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: text_input::finish(); return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: text_input::cancel(); return true;
        default: return code >= SDLK_SPACE && code < SDLK_DELETE;
    }
}

}  // namespace

Vec2 WindowBackend::toPixels(int x, int y) const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    // On high-DPI screens the drawable has more pixels than the window has points.
    const float sx = windowW > 0 ? static_cast<float>(width_) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(height_) / static_cast<float>(windowH) : 1.0f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

void WindowBackend::tapForKey(input::Key key) {
    const float w = static_cast<float>(input::screenWidth()), h = static_cast<float>(input::screenHeight());
    for (const presentation::KeyTap& tap : presentation::current().keyTaps) {
        if (tap.key != key) continue;
        input::queueTap(kFirstKeyFinger + nextKeyFinger_, Vec2(tap.x * w, tap.y * h));
        nextKeyFinger_ = (nextKeyFinger_ + 1) % kKeyFingers;
    }
}

int WindowBackend::gameFinger(SDL_FingerID pointer, bool create) {
    if (pointer == kMousePointer) {
        if (create) mouseTouching_ = true;
        return mouseTouching_ ? kMouseFinger : -1;
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == pointer) return kFirstScreenFinger + static_cast<int>(i);
    if (!create) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = pointer;
            return kFirstScreenFinger + static_cast<int>(i);
        }
    }
    return -1;  // more fingers than anyone plays with
}

void WindowBackend::releaseGameFinger(SDL_FingerID pointer) {
    if (pointer == kMousePointer) {
        mouseTouching_ = false;
        return;
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == pointer) fingerUsed_[i] = false;
}

void WindowBackend::pointerDown(SDL_FingerID pointer, Vec2 p, std::uint32_t ticks) {
    if (kitOverlay_.pointerDown(fromBottom(p), screenPixels(), pointer)) return;
    ui_focus::pointerUsed();
    if (buttonPresses_.down(layout_, pointer, fromBottom(p), static_cast<double>(ticks) / 1000.0)) return;
    const int finger = gameFinger(pointer, true);
    if (finger >= 0) input::queueTouchDown(finger, p);
}

void WindowBackend::pointerMove(SDL_FingerID pointer, Vec2 p) {
    const int finger = gameFinger(pointer, false);
    if (finger >= 0) input::queueTouchMove(finger, p);
}

void WindowBackend::pointerUp(SDL_FingerID pointer, Vec2 p, std::uint32_t ticks) {
    if (kitOverlay_.pointerUp(fromBottom(p), screenPixels(), pointer)) return;
    // No click while a kit's screen lies over the interface.
    if (buttonPresses_.up(layout_, pointer, fromBottom(p), !kitOverlay_.isOpen(), static_cast<double>(ticks) / 1000.0))
        return;
    const int finger = gameFinger(pointer, false);
    if (finger < 0) return;
    releaseGameFinger(pointer);
    input::queueTouchUp(finger);
}

void WindowBackend::setPausedByWindow(World& world, bool paused) {
    if (paused == pausedByWindow_) return;
    // Only undo a pause of our own: a pause the game or a script asked for stays.
    if (paused && world.paused()) return;
    pausedByWindow_ = paused;
    world.setPaused(paused);
}

void WindowBackend::windowEvent(World& world, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hadFocus_ = true;
            setPausedByWindow(world, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Without a window manager (a test display) focus can be lost before it was ever had.
            if (hadFocus_) setPausedByWindow(world, true);
            break;
#ifdef __EMSCRIPTEN__
        // A page in a tab that is switched away or a phone's app switcher: hidden, not minimised.
        case SDL_WINDOWEVENT_HIDDEN: setPausedByWindow(world, true); break;
        case SDL_WINDOWEVENT_SHOWN: setPausedByWindow(world, false); break;
#endif
        case SDL_WINDOWEVENT_MINIMIZED: setPausedByWindow(world, true); break;
        case SDL_WINDOWEVENT_RESTORED: setPausedByWindow(world, false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: updateSize(); break;
        default: break;
    }
}

void WindowBackend::pointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send mouse events for their fingers; those come as fingers below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mousePixel_ = toPixels(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                pointerDown(kMousePointer, mousePixel_, event.button.timestamp);
            else
                pointerUp(kMousePointer, mousePixel_, event.button.timestamp);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mousePixel_ = toPixels(event.motion.x, event.motion.y);
            pointerMove(kMousePointer, mousePixel_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p(event.tfinger.x * static_cast<float>(width_), event.tfinger.y * static_cast<float>(height_));
            if (event.type == SDL_FINGERDOWN)
                pointerDown(event.tfinger.fingerId, p, event.tfinger.timestamp);
            else if (event.type == SDL_FINGERMOTION)
                pointerMove(event.tfinger.fingerId, p);
            else
                pointerUp(event.tfinger.fingerId, p, event.tfinger.timestamp);
            break;
        }
        default: break;
    }
}

void WindowBackend::keyDown(World& world, const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // Before the kits' screens, so that the inspector can look at the game under one.
    if (inspector_.takeKeyDown(code, (event.keysym.mod & KMOD_SHIFT) != 0, event.repeat != 0, world)) return;
    if (event.repeat) return;
    if (code == SDLK_F11) toggleFullscreen();
#ifndef __EMSCRIPTEN__
    // In a browser F12 is the developer tools, and a picture in the page's storage helps nobody.
    if (code == SDLK_F12) {
        // Frames drawn straight into the window cannot be read back once shown: the next one is drawn
        // offscreen and saved.
        if (keepLastFrame_) {
            saveScreenshotToDataDirectory();
        } else {
            screenshotWanted_ = true;
        }
    }
#endif
    if (text_input::typing() && typedKey(code)) return;
    input::Key key;
    if (!keyFor(code, key)) return;
    if (key == input::Key::Tab && (event.keysym.mod & KMOD_SHIFT) != 0) key = input::Key::BackTab;
    // A kit's screen takes the keys first: the back key closes it and is not the game's too.
    if (kitOverlay_.takeKeyDown(key)) return;
    tapForKeyUnlessFocus(key);
    input::queueKeyDown(key);
}

void WindowBackend::tapForKeyUnlessFocus(input::Key key) {
    // Where the arrows move the focus over buttons they tap nothing.
    if (!ui_focus::arrowsNavigate(layout_)) tapForKey(key);
}

void WindowBackend::keyUp(const SDL_KeyboardEvent& event) {
    if (inspector_.takeKeyUp(event.keysym.sym)) return;
    input::Key key;
    if (!keyFor(event.keysym.sym, key)) return;
    if (key == input::Key::Tab && (event.keysym.mod & KMOD_SHIFT) != 0) key = input::Key::BackTab;
    if (!kitOverlay_.takeKeyUp(key)) input::queueKeyUp(key);
}

void WindowBackend::controllerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers_.erase(it);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN: controllerButton(event.cbutton.button); break;
        default: break;
    }
}

namespace {
bool padButtonFor(std::uint8_t button, input::PadButton& pad) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: pad = input::PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: pad = input::PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_BACK: pad = input::PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: pad = input::PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: pad = input::PadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad = input::PadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad = input::PadButton::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad = input::PadButton::Right; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: pad = input::PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: pad = input::PadButton::RightShoulder; return true;
        default: return false;
    }
}
}  // namespace

void WindowBackend::controllerButton(std::uint8_t button) {
    input::PadButton pad;
    if (!padButtonFor(button, pad)) return;
    if (kitOverlay_.isOpen()) {
        if (input::keyOf(pad) == input::Key::Escape) kitOverlay_.closeOpenScreen();
        return;
    }
    // The d-pad and the shoulders tap the halves of the screen as the arrows do.
    tapForKeyUnlessFocus(input::keyOf(pad));
    input::queuePadPress(pad);
}

namespace {
// Whether the next queued event came after `until` (seconds on SDL's tick clock, which stamps them).
bool nextEventIsLater(double until) {
    if (until == Backend::kEveryEvent) return false;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    return static_cast<double>(next.common.timestamp) / 1000.0 > until;
}
}  // namespace

bool WindowBackend::pollEvents(World& world, double until) {
    // The settings' switch asked for the other way of showing.
    if (device::windowPlacement().fullscreen != fullscreen_) setFullscreen(!fullscreen_);
    SDL_Event event;
    SDL_PumpEvents();
    while (!nextEventIsLater(until) && SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT: windowEvent(world, event.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: pointerEvent(event); break;
            case SDL_KEYDOWN: keyDown(world, event.key); break;
            case SDL_TEXTINPUT: text_input::type(event.text.text); break;
            case SDL_KEYUP: keyUp(event.key); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN: controllerEvent(event); break;
            default: break;
        }
    }
    return true;
}

}  // namespace engine
