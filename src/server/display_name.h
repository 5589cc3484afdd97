// The rules of a display name: 3 to 16 characters of letters (Latin, with their accents), digits,
// spaces, "-", "_" and "."; no space at either end or two together; not one of our refused words.
#pragma once

#include <string>
#include <string_view>

namespace zintaro::server {

struct NameCheck {
    std::string key;    // the name folded to lower case, what makes two names the same
    std::string error;  // empty when the name is allowed
    // Why, as a word a game can put in its player's language: "encoding", "length", "characters",
    // "spaces" or "not_allowed".
    std::string reason;
};

NameCheck checkDisplayName(std::string_view name);

}  // namespace zintaro::server
