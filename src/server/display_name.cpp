// Display names: UTF-8 read by hand (only the Latin letters of U+00C0-U+017F beyond ASCII), folded to
// lower case for uniqueness, and its words held against a short list of our own.
#include "server/display_name.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zintaro::server {

namespace {

constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 16;

// Names that would pass for the game's own or for staff, and words nobody should wear on a board.
constexpr std::array<std::string_view, 22> kRefused = {
    "admin",  "moderator", "zintaro", "official", "support", "staff", "system", "server", "fuck",    "shit", "cunt",
    "nigger", "faggot",    "nazi",    "hitler",   "puta",    "puto",  "mierda", "cabron", "maricon", "coño", "polla",
};

// Decodes one UTF-8 character at i; 0 for a malformed one.
char32_t next(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xe0) == 0xc0 && i + 1 < s.size()) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if ((b1 & 0xc0) != 0x80) return 0;
        const char32_t c = (static_cast<char32_t>(b0 & 0x1f) << 6) | (b1 & 0x3f);
        i += 2;
        return c >= 0x80 ? c : 0;
    }
    return 0;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

bool isLatinLetter(char32_t c) { return c >= 0xc0 && c <= 0x17f && c != 0xd7 && c != 0xf7; }

char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xc0 && c <= 0xde && c != 0xd7) return c + 32;
    // Latin Extended-A pairs its capitals and small letters, mostly capital first.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14a && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xff;
    if ((c == 0x179 || c == 0x17b || c == 0x17d)) return c + 1;
    return c;
}

}  // namespace

NameCheck checkDisplayName(std::string_view name) {
    NameCheck out;
    std::vector<char32_t> chars;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = next(name, i);
        if (c == 0) {
            out.error = "the name is not valid UTF-8 text";
            out.reason = "encoding";
            return out;
        }
        chars.push_back(c);
    }
    if (chars.size() < kShortest || chars.size() > kLongest) {
        out.error = "a name has 3 to 16 characters";
        out.reason = "length";
        return out;
    }
    std::string folded;    // the key
    std::string squeezed;  // letters and digits only: "a.d.m.i.n" is "admin"
    std::vector<std::string> words{""};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || isLatinLetter(c);
        const bool separator = c == ' ' || c == '-' || c == '_' || c == '.';
        if (!letterOrDigit && !separator) {
            out.error = "a name holds only letters, digits, spaces and - _ .";
            out.reason = "characters";
            return out;
        }
        if (c == ' ' && (i == 0 || i + 1 == chars.size() || chars[i - 1] == ' ')) {
            out.error = "a name has no space at either end and never two together";
            out.reason = "spaces";
            return out;
        }
        append(folded, lower(c));
        if (letterOrDigit) {
            append(squeezed, lower(c));
            append(words.back(), lower(c));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    words.push_back(squeezed);
    // Whole words only, so that a name that merely contains one (Nazira, Scunthorpe) stays allowed.
    for (const std::string_view refused : kRefused) {
        bool found = false;
        for (const auto& word : words) found = found || word == refused;
        if (found) {
            out.error = "this name is not allowed";
            out.reason = "not_allowed";
            return out;
        }
    }
    out.key = folded;
    return out;
}

}  // namespace zintaro::server
