// The browser build's page: its language, the back gesture, the audio unlock, the first frame's signal.
#pragma once

#include <string>

namespace engine::web {

// The browser's preferred language tag, such as "es-ES" (empty when it gives none).
std::string browserLanguageTag();

// The browser's back (button or gesture) becomes the back key. The page keeps one history entry of its
// own on top, put back at the player's next touch or key, so a second back in a row leaves the page.
void watchBackGesture();
// Hands the back presses since the last call to the window's events, as key presses of the back key.
void deliverBackPresses();

// Browsers keep audio suspended until a user gesture: resumes SDL's audio context at the first touch,
// click or key, whatever state the context reports (headless browsers claim it runs before any gesture).
void unlockAudioAtFirstGesture();

// A short buzz through the Vibration API, on the phones whose browser has one; elsewhere nothing.
void vibrate(int milliseconds);

// Tells the page that a frame is on screen: window.zintaroFirstFrameMs at the first, window.zintaro.ready.
void markFrameDrawn();

}  // namespace engine::web
