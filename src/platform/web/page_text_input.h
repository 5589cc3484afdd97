// The browser's backend of the game's text input: the page's own <input> over the canvas, so that a
// phone's keyboard opens and the browser's own editing (selection, paste, accents) works.
#pragma once

namespace engine::web {

// Installs the page's text field as the text input's backend of the world running on this thread.
void installPageTextInput();

}  // namespace engine::web
