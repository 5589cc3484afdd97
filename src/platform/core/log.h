// The log: information, warning and error lines to standard error and the trace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

const char* levelName(Level level);

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Standard error is on by default; tests and quiet tools turn it off.
void setEchoToStandardError(bool on);

struct Line {
    Level level;
    std::string text;
};

// Collects every line written while it exists (nesting allowed); for tests and tools.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool contains(Level level, std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
    Capture* previous_;
};

}  // namespace engine::log
