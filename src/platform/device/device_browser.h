// Handing a checked web address to the browser: xdg-open on the desktop, a new tab in the browser build.
#pragma once

#include <string>

namespace engine::device {

// False, with a "device:" log line, when the browser could not be started.
bool startBrowser(const std::string& url);

}  // namespace engine::device
