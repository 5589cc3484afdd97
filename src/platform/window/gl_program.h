// Shader programs for the renderer: GLSL kept within what OpenGL ES 3.0 accepts, so a browser build can
// use the same sources with a different first line.
#pragma once

#include <string_view>

#include "platform/window/gl.h"

namespace engine::gl {

// Compiles and links; 0 with a "renderer:" log line naming the program on failure. `defines` ("#define X\n"
// lines) go before both bodies, so one source can make several programs.
GLuint buildProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                    std::string_view defines = {});

}  // namespace engine::gl
