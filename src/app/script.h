// Script commands: parsing one line into a command, with a message naming what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace zintaro::app {

struct Command {
    enum class Kind {
        Set,
        SetText,
        Wait,
        WaitSteps,
        WaitScene,
        Tap,
        TouchDown,
        TouchUp,
        Key,
        KeyDown,
        KeyUp,
        Type,
        Pad,
        Press,
        Call,
        Pause,
        Resume,
        Load,
        Dump,
        Quit
    };
    Kind kind = Kind::Dump;
    int line = 0;
    std::string name;  // key, scene, object
    std::string text;  // set-text value, component type
    std::string operation;
    std::int64_t number = 0;
    std::optional<int> argument;
    float x = 0.0f, y = 0.0f;
    engine::input::Key key = engine::input::Key::Escape;
    engine::input::PadButton pad = engine::input::PadButton::A;
};

struct ParsedLine {
    std::optional<Command> command;  // empty for a blank or comment line
    std::string error;               // set when the line is bad
};

ParsedLine parseScriptLine(const std::string& line, int lineNumber);

// Every command the script knows, as "verb ARG ..." in the order of the parser's table (the
// architecture page lists the same).
std::vector<std::string> scriptCommandForms();

// The longest script line read; a longer one is an error rather than a read without end.
inline constexpr std::size_t kLongestScriptLine = 1u << 20;

enum class LineRead { Line, End, TooLong };
// Reads one line (without its line feed) of at most kLongestScriptLine characters.
LineRead readScriptLine(std::istream& in, std::string& line);

}  // namespace zintaro::app
