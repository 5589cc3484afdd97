// Which online service the game talks to: --server, else ZINTARO_SERVER, else the stored setting.
#pragma once

#include <string>
#include <string_view>

namespace zintaro::online {

// The stored setting that names a server (a text; empty: none).
inline constexpr const char* kServerSetting = "online.server";

// The server's address without a trailing "/", or empty when none is configured; `fromCommandLine`
// wins when not empty, and `byDefault` (the browser page's own origin, when the service served it) is
// taken when nothing else names one. An address that is not http:// or https:// is refused with a
// warning, as none.
std::string configuredServer(std::string_view fromCommandLine, std::string_view byDefault = {});
// Whether the text is an address the game can talk to.
bool isServerAddress(std::string_view address);

}  // namespace zintaro::online
