// The GL driver's preload: its own X connection and one GLX visual query, on a thread.
#include "platform/window/driver_preload.h"

#include <dlfcn.h>
#include <epoxy/glx.h>

#include <cstdlib>

namespace engine {

std::unique_ptr<DriverPreload> DriverPreload::start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    // Two threads open connections at once: Xlib's locks on before either (libX11 1.8 turns them on at its
    // loading already; earlier ones want this call before any other).
    if (XInitThreads() == 0) return nullptr;
    std::unique_ptr<DriverPreload> preload(new DriverPreload());
    preload->thread_ = std::thread([p = preload.get()] { p->load(); });
    return preload;
}

void DriverPreload::load() {
    // The library libepoxy takes GLX from; without it (no GL installed) libepoxy would end the program,
    // where SDL's window only fails to open.
    if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL)) return;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, None};
    if (XVisualInfo* visual = glXChooseVisual(display_, DefaultScreen(display_), attributes)) XFree(visual);
}

DriverPreload::~DriverPreload() {
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
}

}  // namespace engine
