// The density of the screen a window is on, in the window's drawable pixels per inch.
#pragma once

#include <SDL.h>

namespace engine {

// 0 when the system states none. In a browser a CSS pixel is 1/96 inch, so the density is 96 times
// the drawable pixels per CSS pixel (the page's device pixel ratio when the canvas is drawn sharp).
float windowDensity(SDL_Window* window);
// The drawable's pixels per window point (per CSS pixel in a browser); 1 when unknown.
float windowPixelsPerPoint(SDL_Window* window);

}  // namespace engine
