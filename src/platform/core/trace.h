// The JSON Lines trace: one event per line, stamped with the frames and fixed steps completed.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine::trace {

using Json = nlohmann::ordered_json;

// An event under construction: {"frame":..,"step":..,"ev":name, ...fields}.
class Event : public Json {
public:
    explicit Event(const char* name);
};

// Opens the trace; "-" is standard output. Returns false (and logs) when the file cannot be written.
bool open(const std::string& path);
void close();
bool enabled();
// While suspended nothing is written and enabled() reads false (a second world's frames are not the
// program's). Returns the state before.
bool setSuspended(bool suspended);
void emit(const Json& event);
void flush();
// The trace's file descriptor, -1 while none is open.
int descriptor();

// Tests read the trace from memory instead of a file.
void captureToMemory();
std::string takeCaptured();

}  // namespace engine::trace
