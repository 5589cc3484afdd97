// A hash of the game's state after a fixed step, so that two runs can be shown to be the same run.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/world.h"

namespace zintaro {

// FNV-1a over the scene name, the time scale and every object in tree order: its name, tag, layer,
// active flag, the exact bits of its local position, rotation and scale, and each component's type
// and listed fields (the same list the dump and the inspector use).
std::uint64_t stateHash(const engine::World& world);
// The same over the run scene alone, as recorded runs check it: objects that survive scene loads
// (services, music, carried state) are left out, and so are sound sources, whose state follows the
// audio device and the sound switch rather than the run, and so are labels, whose texts are in the
// player's language, and so is the ghost of a raced run (tag
// "Fantasma"), which follows the runs stored beside it.
std::uint64_t runStateHash(const engine::World& world);

// Writes "STEP HASH" (hash in 16 hexadecimal digits) after every fixed step of the world.
class StateHashRecorder {
public:
    // False when the file cannot be written.
    bool open(const std::string& path);
    void attach(engine::World& world);
    void close();

private:
    std::ofstream out_;
};

}  // namespace zintaro
