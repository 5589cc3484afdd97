// Input state, advanced once per frame from the queued events.
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <string>
#include <utility>

#include "platform/core/world_state.h"

namespace engine::input {

namespace {

// One waiting input event. The kind decides which fields count: touch events use finger and,
// except for a lift, position; key events use only key. The remaining fields are filler.
struct Queued {
    enum Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } kind;
    int finger = 0;
    Vec2 position{0.0f};
    Key key = Key::Escape;
};

}  // namespace

// Input of one world, defined here so that the header needs only the declaration. Events in queued
// are applied by the next applyQueued(); those in afterNextFrame move into queued at the end of
// that call, so they take effect one frame later.
struct State::Data {
    std::vector<Touch> touches;
    std::vector<Queued> queued;
    std::vector<Queued> afterNextFrame;
    std::array<bool, static_cast<int>(Key::Count)> held{};
    // wentDown and wentUp last a single frame, while held carries over until a key-up or reset().
    std::array<bool, static_cast<int>(Key::Count)> wentDown{};
    std::array<bool, static_cast<int>(Key::Count)> wentUp{};
    int width = 1280;
    int height = 720;
};

namespace {

// The input of the world that runs on this thread now.
State::Data& live() { return WorldState::current().input.data(); }
// The screen's, shared by every world; only the window sets it.
std::atomic<float> density{0.0f};
std::atomic<float> pixelsPerPoint{1.0f};

// Indexed by the value of Key, so the order must follow the enum. A name left out at the end would
// compile as a null pointer, which keyFromName() would then compare against.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kKeyNames = {
    "escape", "left",  "right", "up",  "down", "a",     "d",   "w",        "s",
    "space",  "enter", "f1",    "f11", "f12",  "pause", "tab", "shift-tab"};

struct PadName {
    const char* name;
    PadButton button;
    Key key;
};
// Rows stand in PadButton order because keyOf() indexes by the button; padButtonFromName()
// searches the names instead.
constexpr std::array<PadName, static_cast<int>(PadButton::Count)> kPadButtons = {{
    {"a", PadButton::A, Key::Enter},
    {"b", PadButton::B, Key::Escape},
    {"back", PadButton::Back, Key::Escape},
    {"start", PadButton::Start, Key::Pause},
    {"up", PadButton::Up, Key::Up},
    {"down", PadButton::Down, Key::Down},
    {"left", PadButton::Left, Key::Left},
    {"right", PadButton::Right, Key::Right},
    {"left-shoulder", PadButton::LeftShoulder, Key::Left},
    {"right-shoulder", PadButton::RightShoulder, Key::Right},
}};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // Taking the character as unsigned char matters: std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 could give.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Ended touches are skipped, so a finger lifted and put down again within one frame gets a second
// entry with the same id. The pointer holds only until the touch list next changes.
Touch* findTouch(int finger) {
    for (Touch& t : live().touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

std::size_t index(Key k) { return static_cast<std::size_t>(k); }

}  // namespace

int touchCount() { return static_cast<int>(live().touches.size()); }
// The reference is good until the next applyQueued() or reset(), which may remove or shift
// touches.
const Touch& touch(int i) {
    assert(i >= 0 && i < touchCount());
    return live().touches[static_cast<std::size_t>(i)];
}
bool keyDown(Key key) { return live().wentDown[index(key)]; }
bool keyUp(Key key) { return live().wentUp[index(key)]; }
bool keyHeld(Key key) { return live().held[index(key)]; }
int screenWidth() { return live().width; }
int screenHeight() { return live().height; }
void setScreenSize(int w, int h) {
    live().width = w;
    live().height = h;
}
float screenDensity() { return density; }
void setScreenDensity(float dotsPerInch) { density = dotsPerInch > 0.0f ? dotsPerInch : 0.0f; }
float screenPixelsPerPoint() { return pixelsPerPoint; }
// Zero, negative and NaN ratios fall back to 1, so the stored value stays positive.
void setScreenPixelsPerPoint(float ratio) { pixelsPerPoint = ratio > 0.0f ? ratio : 1.0f; }

// Ignores case and maps aliases to table names first: "P" becomes "p", then "pause", found at
// index 14, which is Key::Pause. An unknown name leaves key untouched.
bool keyFromName(std::string_view name, Key& key) {
    std::string lower = lowerCase(name);
    if (lower == "back" || lower == "esc") lower = "escape";
    if (lower == "p" || lower == "start") lower = "pause";
    if (lower == "return") lower = "enter";
    if (lower == "backtab") lower = "shift-tab";
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (lower == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

// Key::Count is no valid argument, as it would index past the table.
const char* keyName(Key key) { return kKeyNames[static_cast<std::size_t>(index(key))]; }

bool padButtonFromName(std::string_view name, PadButton& button) {
    const std::string lower = lowerCase(name);
    for (const PadName& pad : kPadButtons) {
        if (lower == pad.name) {
            button = pad.button;
            return true;
        }
    }
    return false;
}

Key keyOf(PadButton button) { return kPadButtons[static_cast<std::size_t>(button)].key; }

void queueTouchDown(int finger, Vec2 p) { live().queued.push_back({Queued::TouchDown, finger, p, Key::Escape}); }
void queueTouchMove(int finger, Vec2 p) { live().queued.push_back({Queued::TouchMove, finger, p, Key::Escape}); }
void queueTouchUp(int finger) { live().queued.push_back({Queued::TouchUp, finger, Vec2(0.0f), Key::Escape}); }
void queueTap(int finger, Vec2 p) {
    queueTouchDown(finger, p);
    // The lift skips the next frame's queue, so the touch is seen as Began in one frame and Ended
    // in the next.
    live().afterNextFrame.push_back({Queued::TouchUp, finger, p, Key::Escape});
}
void queueKeyDown(Key key) { live().queued.push_back({Queued::KeyDown, 0, Vec2(0.0f), key}); }
void queueKeyUp(Key key) { live().queued.push_back({Queued::KeyUp, 0, Vec2(0.0f), key}); }
void queueKeyPress(Key key) {
    queueKeyDown(key);
    live().afterNextFrame.push_back({Queued::KeyUp, 0, Vec2(0.0f), key});
}
void queuePadPress(PadButton button) { queueKeyPress(keyOf(button)); }

State::State() : data_(std::make_unique<Data>()) {
    // Room for a handful of fingers and events, so that a world's first touches take no memory.
    data_->touches.reserve(16);
    data_->queued.reserve(32);
    data_->afterNextFrame.reserve(32);
}
// Defaulted here rather than in the header, because unique_ptr can delete Data only where the type
// is complete.
State::~State() = default;

namespace loop {

void applyQueued() {
    // Last frame's ended live().touches leave the list; the others are now live().held still.
    std::erase_if(live().touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Must follow the removal above: an ended touch reset to Stationary would never leave the
    // list.
    for (Touch& t : live().touches) t.phase = TouchPhase::Stationary;
    live().wentDown.fill(false);
    live().wentUp.fill(false);

    for (const Queued& q : live().queued) {
        switch (q.kind) {
            case Queued::TouchDown:
                if (Touch* t = findTouch(q.finger)) {
                    // A repeated down for a finger already touching only moves it and keeps its
                    // phase.
                    t->position = q.position;
                } else {
                    live().touches.push_back({q.finger, q.position, TouchPhase::Began});
                }
                break;
            case Queued::TouchMove:
                if (Touch* t = findTouch(q.finger)) {
                    t->position = q.position;
                    // Began outranks Moved, so a touch that starts and moves in one frame is still
                    // reported as new, at its latest position.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case Queued::TouchUp:
                if (Touch* t = findTouch(q.finger)) {
                    // A touch that began in this very frame still reads as began; it ends next frame.
                    if (t->phase == TouchPhase::Began) {
                        // Pushing here is fine during the loop, which walks the other vector.
                        live().afterNextFrame.push_back(q);
                    } else {
                        t->phase = TouchPhase::Ended;
                    }
                }
                break;
            case Queued::KeyDown:
                // Key repeat sends further downs while the key is held; only the first counts as
                // going down. Down and up in one batch set both wentDown and wentUp and leave held
                // false.
                if (!live().held[index(q.key)]) live().wentDown[index(q.key)] = true;
                live().held[index(q.key)] = true;
                break;
            case Queued::KeyUp:
                if (live().held[index(q.key)]) live().wentUp[index(q.key)] = true;
                live().held[index(q.key)] = false;
                break;
        }
    }
    // The deferred events become the next frame's queue. Swapping and then clearing keeps both
    // vectors' capacity for reuse.
    live().queued.swap(live().afterNextFrame);
    live().afterNextFrame.clear();
}

// Keeps touch events of fingers in the half-open range: with firstFinger 10 and fingers 2, those
// of 10 and 11 stay. Key events are dropped whatever the range, and afterNextFrame is not touched.
void discardQueuedExcept(int firstFinger, int fingers) {
    std::erase_if(live().queued, [firstFinger, fingers](const Queued& q) {
        const bool touch = q.kind == Queued::TouchDown || q.kind == Queued::TouchMove || q.kind == Queued::TouchUp;
        return !touch || q.finger < firstFinger || q.finger >= firstFinger + fingers;
    });
}

// Held keys are released without a wentUp, and touches vanish without an Ended phase. The screen
// size stays.
void reset() {
    live().touches.clear();
    live().queued.clear();
    live().afterNextFrame.clear();
    live().held.fill(false);
    live().wentDown.fill(false);
    live().wentUp.fill(false);
}

}  // namespace loop
}  // namespace engine::input
