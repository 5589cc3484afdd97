// Script line parsing: words, quoted names, numbers and comments, then the verb's row of the table.
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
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
            if (i >= line.size())
                w.unterminatedQuote = true;
            else
                ++i;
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
    } catch (...) { return false; }
}

// What a verb's words are, in order, and where each goes in the command.
enum class Arg {
    Key,            // a settings key: name
    Int32,          // a 32-bit integer to store: number
    Count,          // a whole number of frames or steps: number
    RestOfLine,     // the rest of the line as written: text
    SceneName,      // name
    KeyName,        // a key the input knows: key
    PadName,        // a pad's button the input knows: pad
    X,              // pixels: x
    Y,              // pixels: y
    ObjectName,     // the rest of the words, joined by one blank (unquoted names with blanks): name
    Object,         // one word or a quoted name: name
    Type,           // a component type: text
    Operation,      // operation
    OptionalInt32,  // an integer argument, or none: argument
    Text,           // one word or a quoted text: text
};

const char* placeholder(Arg a) {
    switch (a) {
        case Arg::Key: return "KEY";
        case Arg::Int32:
        case Arg::Count: return "N";
        case Arg::RestOfLine: return "TEXT";
        case Arg::SceneName:
        case Arg::KeyName: return "NAME";
        case Arg::PadName: return "BUTTON";
        case Arg::X: return "X";
        case Arg::Y: return "Y";
        case Arg::ObjectName:
        case Arg::Object: return "OBJECT";
        case Arg::Type: return "TYPE";
        case Arg::Operation: return "OP";
        case Arg::OptionalInt32: return "[INT]";
        case Arg::Text: return "TEXT";
    }
    return "?";
}

struct Verb {
    const char* name;
    Command::Kind kind;
    std::vector<Arg> args;
    // What the verb takes, as a bad line's message names it.
    const char* takes;
};

const std::vector<Verb>& verbs() {
    using K = Command::Kind;
    static const std::vector<Verb> table = {
        {"set", K::Set, {Arg::Key, Arg::Int32}, "KEY N"},
        {"set-text", K::SetText, {Arg::Key, Arg::RestOfLine}, "KEY TEXT"},
        {"wait", K::Wait, {Arg::Count}, "a number"},
        {"wait-steps", K::WaitSteps, {Arg::Count}, "a number"},
        {"wait-scene", K::WaitScene, {Arg::SceneName}, "a scene name"},
        {"tap", K::Tap, {Arg::X, Arg::Y}, "X Y in pixels"},
        {"touch-down", K::TouchDown, {Arg::X, Arg::Y}, "X Y in pixels"},
        {"touch-up", K::TouchUp, {}, "no arguments"},
        {"key", K::Key, {Arg::KeyName}, "a key name"},
        {"key-down", K::KeyDown, {Arg::KeyName}, "a key name"},
        {"key-up", K::KeyUp, {Arg::KeyName}, "a key name"},
        {"type", K::Type, {Arg::Text}, "a word or a \"quoted text\""},
        {"pad", K::Pad, {Arg::PadName}, "a pad button's name"},
        {"press", K::Press, {Arg::ObjectName}, "an object name"},
        {"call",
         K::Call,
         {Arg::Object, Arg::Type, Arg::Operation, Arg::OptionalInt32},
         "OBJECT TYPE OP [INT] (quote names with blanks)"},
        {"pause", K::Pause, {}, "no arguments"},
        {"resume", K::Resume, {}, "no arguments"},
        {"load", K::Load, {Arg::SceneName}, "a scene name"},
        {"dump", K::Dump, {}, "no arguments"},
        {"quit", K::Quit, {}, "no arguments"},
    };
    return table;
}

// The words a verb needs at least and may have at most: a trailing [INT] may be left out, the rest of
// the line may be empty, and an object's name takes every word that follows.
bool wordCountFits(const Verb& v, std::size_t argc) {
    const std::size_t most = v.args.size();
    if (most == 0) return argc == 0;
    switch (v.args.back()) {
        case Arg::RestOfLine: return argc + 1 >= most;
        case Arg::ObjectName: return argc >= most;
        case Arg::OptionalInt32: return argc + 1 >= most && argc <= most;
        default: return argc == most;
    }
}

bool inInt32(std::int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

// The text after the key word, as written, blanks at both ends and the comment taken off.
std::string restAfter(const std::string& line, const Words& words, std::size_t word, std::size_t commentAt) {
    const std::size_t start = words.starts[word];
    const std::size_t end = start + (line[start] == '"' ? words.items[word].size() + 2 : words.items[word].size());
    std::string rest = line.substr(end, commentAt - end);
    const auto first = rest.find_first_not_of(" \t");
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    return rest;
}

}  // namespace

std::vector<std::string> scriptCommandForms() {
    std::vector<std::string> forms;
    for (const Verb& v : verbs()) {
        std::string form = v.name;
        for (Arg a : v.args) form += std::string(" ") + placeholder(a);
        forms.push_back(form);
    }
    return forms;
}

ParsedLine parseScriptLine(const std::string& rawLine, int lineNumber) {
    ParsedLine result;
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t commentAt = 0;
    const Words words = splitWords(line, commentAt);
    if (words.items.empty()) return result;
    auto bad = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    if (words.unterminatedQuote) return bad("a quoted name has no closing quote");

    const std::string& name = words.items[0];
    const auto found = std::find_if(verbs().begin(), verbs().end(), [&](const Verb& v) { return name == v.name; });
    if (found == verbs().end()) return bad("unknown command \"" + name + "\"");
    const Verb& verb = *found;
    const std::string quoted = "\"" + name + "\"";
    const std::size_t argc = words.items.size() - 1;
    if (!wordCountFits(verb, argc)) return bad(quoted + " takes " + verb.takes);

    Command c;
    c.kind = verb.kind;
    c.line = lineNumber;
    for (std::size_t i = 0; i < verb.args.size() && i < argc; ++i) {
        const std::string& word = words.items[i + 1];
        std::int64_t n = 0;
        switch (verb.args[i]) {
            case Arg::Key:
            case Arg::SceneName:
            case Arg::Object: c.name = word; break;
            case Arg::Type:
            case Arg::Text: c.text = word; break;
            case Arg::Operation: c.operation = word; break;
            case Arg::Int32:
                if (!toInt64(word, n) || !inInt32(n))
                    return bad(quoted + " stores a 32-bit integer, not \"" + word + "\"");
                c.number = n;
                break;
            case Arg::OptionalInt32:
                if (!toInt64(word, n) || !inInt32(n))
                    return bad(quoted + " takes a 32-bit integer argument, not \"" + word + "\"");
                c.argument = static_cast<int>(n);
                break;
            case Arg::Count:
                if (!toInt64(word, n) || n < 0) return bad(quoted + " needs a whole number, not \"" + word + "\"");
                c.number = n;
                break;
            case Arg::X:
            case Arg::Y:
                if (!toFloat(word, verb.args[i] == Arg::X ? c.x : c.y)) return bad(quoted + " takes " + verb.takes);
                break;
            case Arg::KeyName:
                if (!engine::input::keyFromName(word, c.key)) return bad("unknown key \"" + word + "\"");
                break;
            case Arg::PadName:
                if (!engine::input::padButtonFromName(word, c.pad)) return bad("unknown pad button \"" + word + "\"");
                break;
            case Arg::RestOfLine: c.text = restAfter(line, words, i, commentAt); break;
            case Arg::ObjectName:
                c.name = word;
                for (std::size_t more = i + 2; more < words.items.size(); ++more) c.name += " " + words.items[more];
                break;
        }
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
