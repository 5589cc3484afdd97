// Choosing the online service's address.
#include "services/online/online_config.h"

#include <cstdlib>

#include "platform/engine.h"

namespace zintaro::online {

bool isServerAddress(std::string_view address) {
    const bool scheme = address.starts_with("http://") || address.starts_with("https://");
    const std::size_t host = address.find("//") + 2;
    return scheme && address.size() > host && address.find_first_of(" \t\r\n") == std::string_view::npos;
}

std::string configuredServer(std::string_view fromCommandLine, std::string_view byDefault) {
    std::string address(fromCommandLine);
    std::string where = "--server";
    if (address.empty()) {
        const char* env = std::getenv("ZINTARO_SERVER");
        address = env ? env : "";
        where = "ZINTARO_SERVER";
    }
    if (address.empty()) {
        address = engine::settings::getText(kServerSetting);
        where = std::string("the setting ") + kServerSetting;
    }
    if (address.empty()) {
        address = byDefault;
        where = "the page's own address";
    }
    if (address.empty()) return {};
    while (address.ends_with('/')) address.pop_back();
    if (!isServerAddress(address)) {
        engine::log::warning("online: " + where + " is not an http:// or https:// address; the game stays offline");
        return {};
    }
    return address;
}

}  // namespace zintaro::online
