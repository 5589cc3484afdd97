// The density of the window's screen: what SDL says of the display, in the drawable's own pixels.
#include "platform/window/screen_density.h"

namespace engine {

float windowDensity(SDL_Window* window) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    if (windowW <= 0 || drawableW <= 0) return 0.0f;
    // On high-DPI screens the drawable has more pixels than the window has points.
    const float pixelsPerPoint = static_cast<float>(drawableW) / static_cast<float>(windowW);
#ifdef __EMSCRIPTEN__
    return 96.0f * pixelsPerPoint;
#else
    float diagonal = 0.0f, horizontal = 0.0f, vertical = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0.0f;
    // A display without a stated size reports nothing sensible.
    if (horizontal < 20.0f || horizontal > 2000.0f) return 0.0f;
    return horizontal * pixelsPerPoint;
#endif
}

float windowPixelsPerPoint(SDL_Window* window) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    if (windowW <= 0 || drawableW <= 0) return 1.0f;
    return static_cast<float>(drawableW) / static_cast<float>(windowW);
}

}  // namespace engine
