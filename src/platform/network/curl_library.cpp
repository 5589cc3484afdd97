// libcurl's opening: dlopen of the library the build was made against, its functions looked up by name.
#include "platform/network/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/core/log.h"

namespace engine::network {

namespace {

// A function of the opened library into its slot; false when it is missing.
template <typename Function>
bool find(void* library, const char* name, Function& slot) {
    void* found = dlsym(library, name);
    if (!found) return false;
    slot = reinterpret_cast<Function>(found);
    return true;
}

bool open(CurlLibrary& curl) {
    // The major version's name (libcurl.so.4), which the library's own package installs.
    void* library = dlopen(ZINTARO_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        log::error(std::string("network: cannot open ") + ZINTARO_CURL_LIBRARY + " (" + dlerror() + ")");
        return false;
    }
    const bool all =
        find(library, "curl_global_init", curl.global_init) && find(library, "curl_easy_init", curl.easy_init) &&
        find(library, "curl_easy_setopt", curl.easy_setopt) && find(library, "curl_easy_perform", curl.easy_perform) &&
        find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
        find(library, "curl_easy_strerror", curl.easy_strerror) &&
        find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
        find(library, "curl_slist_append", curl.slist_append) &&
        find(library, "curl_slist_free_all", curl.slist_free_all);
    if (!all) {
        log::error(std::string("network: ") + ZINTARO_CURL_LIBRARY + " lacks a function the game calls");
        return false;
    }
    // Kept open for the rest of the program: handles and its TLS state live in it.
    return curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    static CurlLibrary curl{};
    static bool opened = false;
    static std::once_flag once;
    std::call_once(once, [] { opened = open(curl); });
    return opened ? &curl : nullptr;
}

}  // namespace engine::network
