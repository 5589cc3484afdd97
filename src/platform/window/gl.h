// The OpenGL entry points of the renderer: libepoxy's desktop GL 3.3 core, or WebGL2's OpenGL ES 3.0 in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
