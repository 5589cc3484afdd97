// Anisotropic texture filtering where the driver or browser offers it (an extension on both).
#pragma once

#include "platform/window/gl.h"

namespace engine::gl {

inline constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)

// The largest anisotropy to ask for, at most 8; 1 without the extension. Turns the extension on in a browser.
float maxAnisotropy();
// True on a rasteriser that runs on the processor (Mesa's llvmpipe or softpipe, SwiftShader).
bool softwareRenderer();

}  // namespace engine::gl
