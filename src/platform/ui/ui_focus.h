// Keys and pads on the interface: which button has the focus, how the arrows, Tab and Shift+Tab move it,
// Enter and Space (a pad's A) press it, and whether its ring is shown.
//
// Every button of the layout that a tap could press (shown, interactable, bound to an operation, not
// covered by a panel or a button in front of it) can take the focus; nothing has to be declared for it.
// The arrows move it to the nearest such button in their direction, Tab and Shift+Tab through them in
// reading order (rows from the top, each from the left), wrapping round. The ring is hidden until the
// first key or pad press, which only shows it: on the button a panel gave the focus to when it opened,
// else on the screen's main button (the largest). A touch or a click hides it again. When the focused
// button goes (its panel closed, the scene changed) the focus goes back to the one before it, else to the
// main button. The back key stays the game's: each scene says what it means.
//
// A button over the play itself (Button::overPlay: the run's pause button) is reached by Tab alone; while
// only such buttons are shown the arrows, Enter and Space are left to the game, so that in a run they
// keep their meaning.
#pragma once

#include <array>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world_state.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace engine::ui_focus {

// Whether a key of this frame asks the focus for something, or the ring is shown: only then is a
// layout worth building for step().
bool wantsLayout();
// The whole of a frame's focus on the world's interface, at the screen's size: a layout built when
// wantsLayout(), then step() (a world's input hook calls it).
void frame(const World& world);
// Takes this frame's keys and touches (read after the frame's input is applied, before the components'
// frames), moving the focus, showing or hiding the ring, and pressing the focused button.
void step(const ui_layout::Layout& layout);

// The button with the focus; null when none.
Button* focused();
// Whether its ring is drawn.
bool ringShown();
// A panel that opens gives the focus to its first button (a question's Cancel); the ring stays as it is.
void focus(Button& button);
// A touch or a click: the ring hides, and the next key press shows it afresh.
void pointerUsed();
// Whether the arrows move the focus on this layout (some button not over the play can take it); when
// they do not, they are the game's.
bool arrowsNavigate(const ui_layout::Layout& layout);

// A button that can take the focus, where the layout put it (pixels from the bottom-left).
struct Candidate {
    Button* button = nullptr;
    Vec2 centre{0.0f};
    Vec2 size{0.0f};
};

// What the focus of one world holds (platform/core/world_state.h).
struct State : WorldState::Part {
    // A new scene starts on its own main button; the ring stays as it was.
    void sceneLoading() override;
    // The focused button first, then the ones under the panels opened over it, latest first.
    static constexpr std::size_t kRemembered = 6;
    std::array<Ref<Button>, kRemembered> history;
    bool ringShown = false;
    // Where the focused button was last seen: a button that takes its place (a switch's other face)
    // takes the focus over.
    Vec2 lastCentre{-1.0f};
    Vec2 lastSize{0.0f};
    // The button the trace last saw the ring on.
    Ref<Button> traced;
    // The layout frame() builds and the buttons step() finds in it, kept so that a key pressed in a run
    // (a game played by the arrows) takes no memory.
    ui_layout::Layout layout;
    std::vector<Candidate> candidates;
    State() {
        layout.elements.reserve(256);
        layout.canvases.reserve(8);
        candidates.reserve(64);
    }
};

}  // namespace engine::ui_focus
