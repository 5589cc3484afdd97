// Text the player types into one field at a time (a display name): the game opens the field, reads the
// text as it grows and sees it finished or cancelled; the platform feeds it. On the desktop the window
// takes SDL's text input while a field is open, headless the script's `type` feeds it, and the browser
// shows the page's own text input so that a phone's keyboard opens.
#pragma once

#include <string>
#include <string_view>

namespace engine::text_input {

enum class Status { Closed, Typing, Finished, Cancelled };

// --- For the game -----------------------------------------------------------------------------------
// Opens the field with an empty text: the platform starts taking typed characters (and shows its
// keyboard). `maxLength` counts characters (code points), not bytes; typing past it is dropped.
void begin(std::string_view placeholder, int maxLength);
// The text typed so far, UTF-8; empty while closed.
const std::string& text();
const std::string& placeholder();
int maxLength();
Status status();
bool typing();     // open, neither finished nor cancelled
bool finished();   // the player confirmed the text (Enter, the keyboard's done key)
bool cancelled();  // the player gave up (Escape, the back key)
// The game may confirm or give up for the player (its own OK and back buttons).
void finish();
void cancel();
// Closes the field: the platform stops taking text (and hides its keyboard); the text reads empty.
void end();

// --- For the platform (and the script) --------------------------------------------------------------
// Characters typed; control characters are dropped, the rest is cut at the field's length. Nothing
// happens unless the field is typing.
void type(std::string_view utf8);
// The last character goes (the backspace key).
void erase();
// The whole text at once, as a platform's own input field holds it (cut at the length likewise).
void replace(std::string_view utf8);

// What a platform does when a field opens and closes. One is installed per world; with none (headless)
// the field is fed by `type` and the calls above alone.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void opened(std::string_view placeholder, int maxLength) = 0;
    virtual void closed() = 0;
};
// Installs `backend` in the current world (nullptr: none); the caller keeps it alive while installed.
void installBackend(Backend* backend);

// The number of characters (code points) of a UTF-8 text.
int characterCount(std::string_view utf8);

}  // namespace engine::text_input
