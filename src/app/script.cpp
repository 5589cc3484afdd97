// Script line parsing: words, quoted names, numbers and comments.
#include "app/script.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace zintaro::app {

namespace {

struct Words {
    std::vector<std::string> items;
    std::vector<std::size_t> starts;  // where each word begins in the line
    bool unterminatedQuote = false;
};

// Splits on blanks; "double quotes" hold names with blanks; a # at the start of a word ends the line.
Words splitWords(const std::string& line, std::size_t& commentAt) {
    Words w;
    commentAt = line.size();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') {
            commentAt = i;
            break;
        }
        w.starts.push_back(i);
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            if (i >= line.size()) w.unterminatedQuote = true;
            else ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        w.items.push_back(std::move(word));
    }
    return w;
}

bool toInt64(const std::string& s, std::int64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

ParsedLine parseScriptLine(const std::string& rawLine, int lineNumber) {
    ParsedLine result;
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t commentAt = 0;
    Words words = splitWords(line, commentAt);
    if (words.items.empty()) return result;
    auto bad = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    if (words.unterminatedQuote) return bad("a quoted name has no closing quote");

    const std::string& verb = words.items[0];
    const std::size_t argc = words.items.size() - 1;
    Command c;
    c.line = lineNumber;
    auto arg = [&](std::size_t i) -> const std::string& { return words.items[i + 1]; };
    auto wantArgs = [&](std::size_t n, const char* form) -> bool {
        if (argc == n) return true;
        result.error = "\"" + verb + "\" takes " + form;
        return false;
    };
    auto wantCount = [&](const std::string& s, std::int64_t& n) -> bool {
        if (toInt64(s, n) && n >= 0) return true;
        result.error = "\"" + verb + "\" needs a whole number, not \"" + s + "\"";
        return false;
    };

    if (verb == "set") {
        if (!wantArgs(2, "KEY N")) return result;
        std::int64_t n = 0;
        if (!toInt64(arg(1), n) || n < INT32_MIN || n > INT32_MAX)
            return bad("\"set\" stores a 32-bit integer, not \"" + arg(1) + "\"");
        c.kind = Command::Kind::Set;
        c.name = arg(0);
        c.number = n;
    } else if (verb == "set-text") {
        if (argc < 1) return bad("\"set-text\" takes KEY TEXT");
        c.kind = Command::Kind::SetText;
        c.name = arg(0);
        // The text is the rest of the line after the key, as written (comment removed).
        std::size_t keyEnd = words.starts[1] + (line[words.starts[1]] == '"' ? arg(0).size() + 2 : arg(0).size());
        std::string rest = line.substr(keyEnd, commentAt - keyEnd);
        const auto first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos ? std::string() : rest.substr(first);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
        c.text = rest;
    } else if (verb == "wait" || verb == "wait-steps") {
        if (!wantArgs(1, "a number")) return result;
        if (!wantCount(arg(0), c.number)) return result;
        c.kind = verb == "wait" ? Command::Kind::Wait : Command::Kind::WaitSteps;
    } else if (verb == "wait-scene") {
        if (!wantArgs(1, "a scene name")) return result;
        c.kind = Command::Kind::WaitScene;
        c.name = arg(0);
    } else if (verb == "tap" || verb == "touch-down") {
        if (!wantArgs(2, "X Y in pixels")) return result;
        if (!toFloat(arg(0), c.x) || !toFloat(arg(1), c.y)) return bad("\"" + verb + "\" takes X Y in pixels");
        c.kind = verb == "tap" ? Command::Kind::Tap : Command::Kind::TouchDown;
    } else if (verb == "touch-up") {
        if (!wantArgs(0, "no arguments")) return result;
        c.kind = Command::Kind::TouchUp;
    } else if (verb == "key" || verb == "key-down" || verb == "key-up") {
        if (!wantArgs(1, "a key name")) return result;
        if (!engine::input::keyFromName(arg(0), c.key)) return bad("unknown key \"" + arg(0) + "\"");
        c.kind = verb == "key" ? Command::Kind::Key : verb == "key-down" ? Command::Kind::KeyDown : Command::Kind::KeyUp;
    } else if (verb == "press") {
        if (argc < 1) return bad("\"press\" takes an object name");
        c.kind = Command::Kind::Press;
        // Unquoted names with blanks ("Main Camera") are taken whole.
        std::string name = words.items[1];
        for (std::size_t i = 2; i < words.items.size(); ++i) name += " " + words.items[i];
        c.name = name;
    } else if (verb == "call") {
        if (argc != 3 && argc != 4) return bad("\"call\" takes OBJECT TYPE OP [INT] (quote names with blanks)");
        c.kind = Command::Kind::Call;
        c.name = arg(0);
        c.text = arg(1);
        c.operation = arg(2);
        if (argc == 4) {
            std::int64_t n = 0;
            if (!toInt64(arg(3), n) || n < INT32_MIN || n > INT32_MAX)
                return bad("\"call\" takes a 32-bit integer argument, not \"" + arg(3) + "\"");
            c.argument = static_cast<int>(n);
        }
    } else if (verb == "pause" || verb == "resume" || verb == "dump" || verb == "quit") {
        if (!wantArgs(0, "no arguments")) return result;
        c.kind = verb == "pause" ? Command::Kind::Pause
                 : verb == "resume" ? Command::Kind::Resume
                 : verb == "dump" ? Command::Kind::Dump
                                  : Command::Kind::Quit;
    } else if (verb == "load") {
        if (!wantArgs(1, "a scene name")) return result;
        c.kind = Command::Kind::Load;
        c.name = arg(0);
    } else {
        return bad("unknown command \"" + verb + "\"");
    }
    result.command = c;
    return result;
}

LineRead readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::sentry ready(in, true);
    if (!ready) return LineRead::End;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        if (line.size() >= kLongestScriptLine) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

}  // namespace zintaro::app
