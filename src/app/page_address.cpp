// Reading the browser page's address into the game's command-line options.
#include "app/page_address.h"

#include <algorithm>
#include <cctype>

#include "services/online/online_config.h"

namespace zintaro::app {

namespace {

// The longest entry number taken: an int64 holds any 18 digits.
constexpr std::size_t kMostDigits = 18;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: "+" is a space, "%XX" a byte; a broken escape stays as it is.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Digits only, and not 0: the board's entries are numbered from 1.
bool isEntryNumber(const std::string& text) {
    return !text.empty() && text.size() <= kMostDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           text.find_first_not_of('0') != std::string::npos;
}

// Printable ASCII of at most 60 characters, for a log line about what the address held.
std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text.substr(0, 60)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return "\"" + out + (text.size() > 60 ? "...\"" : "\"");
}

}  // namespace

PageOptions pageOptions(std::string_view query) {
    PageOptions page;
    if (query.starts_with('?')) query.remove_prefix(1);
    std::string mode;  // the first of race, watch and daily
    bool serverGiven = false;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        const std::string key = decoded(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1));
        if (key == "race" || key == "watch" || key == "daily") {
            if (!mode.empty()) {
                page.ignored.push_back("web: the address asks for " + key + " after " + mode + "; only " + mode +
                                       " is opened");
                continue;
            }
            if (key == "daily") {
                mode = key;
                page.args.push_back("--daily");
                continue;
            }
            if (!isEntryNumber(value)) {
                page.ignored.push_back("web: the address's " + key + "=" + shown(value) +
                                       " is not an entry's number; it is ignored");
                continue;
            }
            mode = key;
            page.args.push_back("--" + key);
            page.args.push_back(value);
        } else if (key == "server" && !serverGiven) {
            std::string address = value;
            while (address.ends_with('/')) address.pop_back();
            if (!online::isServerAddress(address)) {
                page.ignored.push_back("web: the address's server=" + shown(value) +
                                       " is not an http:// or https:// address; it is ignored");
                continue;
            }
            serverGiven = true;
            page.args.push_back("--server");
            page.args.push_back(address);
        }
    }
    return page;
}

}  // namespace zintaro::app
