// libcurl opened at the first exchange instead of at the program's loading: a launch that sends nothing
// (no service configured) never maps it and the dozens of libraries it brings (TLS, Kerberos, LDAP...).
#pragma once

#include <curl/curl.h>

namespace engine::network {

// The functions of libcurl that the HTTP client calls, found in the library once it is opened.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* curl);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// Opens libcurl and initialises it, once for the program; null (with a log line, once) when the library
// or one of its functions is missing. Safe from any thread.
const CurlLibrary* curlLibrary();

}  // namespace engine::network
