// Linked shader programs kept between launches as the GL driver's own binaries, so that a launch that
// finds its programs there never starts the GLSL compiler.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/window/gl.h"

namespace engine::gl {

// The folder the programs are kept in; empty (the default) keeps none. Not in the browser, whose WebGL2
// has no program binaries.
void keepProgramsIn(const std::filesystem::path& folder);
bool keepingPrograms();
// The programs built on the calling thread from now on are neither looked for nor kept.
void keepNoProgramsOnThisThread();
// Whether the folder holds any kept program: none after an install, or once the cache is emptied.
bool anyKeptPrograms();

// A key for a program's sources: any change of them, or of the GL driver, makes another.
std::uint64_t programKey(std::string_view vertexSource, std::string_view fragmentSource);

// The kept program of that name made from sources of that key, linked; 0 when there is none, it was made
// from other sources or by another driver, or the driver refuses it.
GLuint loadKeptProgram(std::string_view name, std::uint64_t key);
// Keeps a linked program under its name, in place of any earlier one of that name. A folder that cannot
// be written to only costs the next launch its time.
void keepProgram(std::string_view name, std::uint64_t key, GLuint program);

}  // namespace engine::gl
