// The page's text field: an unseen HTML <input> that has the focus while the game's text input is open
// (the game draws the field), so that a phone's keyboard opens; what the player types there is handed to
// the text input as it changes, Enter finishes it, Escape cancels it.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/ui/text_input.h"
#include "platform/web/page_text_input.h"

// The JavaScript below is kept out of the formatter's hands: it would take === for == and =.
// clang-format off

// One field, made at the first opening and kept hidden between. Its key presses stay its own: the
// game's window-wide key listeners would otherwise take Backspace or Escape as the game's keys.
EM_JS(void, zintaroOpenTextField, (const char* placeholder, int maxLength), {
    var field = document.getElementById("zintaro-text");
    if (!field) {
        field = document.createElement("input");
        field.id = "zintaro-text";
        field.type = "text";
        field.autocomplete = "off";
        field.spellcheck = false;
        field.setAttribute("autocapitalize", "words");
        field.setAttribute("enterkeyhint", "done");
        // Unseen, in a corner: the game draws the field, its text and its caret.
        field.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;z-index:20;margin:0;padding:0;" +
            "border:0;opacity:0;font-size:16px;caret-color:transparent;outline:none;display:none";
        // The page keeps its text from being picked; the field's own must be, or some browsers take no typing.
        field.style.userSelect = field.style.webkitUserSelect = "text";
        // A phone opens its keyboard only for a focus given while the player touches the page: any touch
        // of the game while the field is open gives it (the touch still reaches the game).
        var refocus = function() {
            if (field.style.display === "block" && document.activeElement !== field) field.focus({preventScroll : true});
        };
        Module.canvas.addEventListener("touchend", refocus);
        Module.canvas.addEventListener("mouseup", refocus);
        var tell = function(what) { Module.ccall("zintaro_text_field", null, ["number", "string"], [what, field.value]); };
        field.addEventListener("input", function() { tell(0); });
        field.addEventListener("keydown", function(e) {
            e.stopPropagation();
            if (e.key === "Enter") {
                e.preventDefault();
                tell(1);
            } else if (e.key === "Escape") {
                e.preventDefault();
                tell(2);
            }
        });
        ["keyup", "keypress", "selectstart", "touchstart", "touchend", "mousedown", "mouseup", "contextmenu"].forEach(
            function(name) { field.addEventListener(name, function(e) { e.stopPropagation(); }); });
        document.body.appendChild(field);
    }
    field.placeholder = UTF8ToString(placeholder);
    if (maxLength > 0) field.maxLength = maxLength; else field.removeAttribute("maxlength");
    field.value = "";
    field.style.display = "block";
    // Right after the player's tap that opened the field, most browsers open the keyboard for this focus.
    field.focus({preventScroll : true});
});

EM_JS(void, zintaroCloseTextField, (), {
    var field = document.getElementById("zintaro-text");
    if (!field) return;
    field.blur();
    field.value = "";
    field.style.display = "none";
    if (Module.canvas) Module.canvas.focus();
});

// clang-format on

namespace engine::web {

namespace {

class PageTextField : public text_input::Backend {
public:
    void opened(std::string_view placeholder, int maxLength) override {
        zintaroOpenTextField(std::string(placeholder).c_str(), maxLength);
    }
    void closed() override { zintaroCloseTextField(); }
};

PageTextField pageField;

}  // namespace

void installPageTextInput() { text_input::installBackend(&pageField); }

}  // namespace engine::web

extern "C" {

// The page's field changed (0), was finished with Enter (1) or cancelled with Escape (2). The page calls
// between frames, when the program's world is the thread's.
EMSCRIPTEN_KEEPALIVE void zintaro_text_field(int what, const char* text) {
    namespace field = engine::text_input;
    if (what == 2) return field::cancel();
    field::replace(text ? text : "");
    if (what == 1) field::finish();
}

}  // extern "C"
