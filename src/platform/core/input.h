// Input as the game reads it: touches with phases, keys going down and up, the screen's size and density.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};  // pixels, origin at the top-left corner of the screen
    TouchPhase phase = TouchPhase::Began;
};

// Pause is the P key, the keyboard's Pause key and a gamepad's start button. BackTab is Shift+Tab.
enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Enter, F1, F11, F12, Pause, Tab, BackTab, Count };

// A game pad's buttons, each standing for a key: A for Enter, B and Back for Escape, Start for Pause, the
// d-pad and the shoulders for the arrows (the left and right shoulder for the left and right arrow).
enum class PadButton { A, B, Back, Start, Up, Down, Left, Right, LeftShoulder, RightShoulder, Count };

int touchCount();
const Touch& touch(int index);
// The key went down / up in this frame; is held now.
bool keyDown(Key key);
bool keyUp(Key key);
bool keyHeld(Key key);

int screenWidth();
int screenHeight();
void setScreenSize(int width, int height);
// The screen's density in its own pixels per inch, as the system states it; 0 when unknown.
float screenDensity();
void setScreenDensity(float dotsPerInch);
// The screen's pixels per point (per CSS pixel in a browser): 2 or 3 on a sharp phone, else 1.
float screenPixelsPerPoint();
void setScreenPixelsPerPoint(float pixelsPerPoint);

bool keyFromName(std::string_view name, Key& key);
const char* keyName(Key key);
bool padButtonFromName(std::string_view name, PadButton& button);
Key keyOf(PadButton button);

// Feeding input: events are queued and applied at the start of the next frame.
void queueTouchDown(int fingerId, Vec2 position);
void queueTouchMove(int fingerId, Vec2 position);
void queueTouchUp(int fingerId);
// A touch that begins in the next frame and ends in the frame after.
void queueTap(int fingerId, Vec2 position);
void queueKeyDown(Key key);
void queueKeyUp(Key key);
// A key that goes down in the next frame and up in the frame after.
void queueKeyPress(Key key);
// A pad's button pressed and released: its key's press (a window and a script alike).
void queuePadPress(PadButton button);

// Everything the input of one world holds: touches, queued events, keys, the screen size
// (platform/core/world_state.h).
class State {
public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    struct Data;
    Data& data() { return *data_; }

private:
    std::unique_ptr<Data> data_;
};

namespace loop {
void applyQueued();
// Drops the input queued for the next frame except that of `fingers` fingers from `firstFingerId` on (a
// replay plays its own taps).
void discardQueuedExcept(int firstFingerId, int fingers = 1);
void reset();
}  // namespace loop

}  // namespace engine::input
