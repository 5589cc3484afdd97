// Handing a checked web address to the browser build's browser: a new tab, with no hold on this page.
#include <emscripten.h>

#include "platform/device/device_browser.h"

EM_JS(void, zintaroOpenTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

namespace engine::device {

// With "noopener" the browser gives no window back, so a tab stopped by a pop-up blocker cannot be told apart.
bool startBrowser(const std::string& url) {
    zintaroOpenTab(url.c_str());
    return true;
}

}  // namespace engine::device
