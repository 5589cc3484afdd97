// The GL driver's preload: its own X connection and one GLX visual query, on a thread.
#include "platform/window/driver_preload.h"

#include <epoxy/glx.h>

#include <cstdlib>

namespace engine {

std::unique_ptr<DriverPreload> DriverPreload::start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    std::unique_ptr<DriverPreload> preload(new DriverPreload());
    preload->thread_ = std::thread([p = preload.get()] { p->load(); });
    return preload;
}

void DriverPreload::load() {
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
