// Looking up anisotropic filtering on the desktop's GL or the browser's WebGL2.
#include "platform/window/gl_anisotropy.h"

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine::gl {

namespace {
// Answers two questions about the current GL context: how much anisotropic filtering to ask for,
// and whether drawing runs on the processor. Both need a context to be current.
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
}

float maxAnisotropy() {
#ifdef __EMSCRIPTEN__
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (!context || !emscripten_webgl_enable_extension(context, "EXT_texture_filter_anisotropic")) return 1.0f;
#else
    // The version reads as ten times major plus minor, so 46 is GL 4.6, where this filtering
    // became core and needs no extension.
    if (epoxy_gl_version() < 46 && !epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        return 1.0f;
#endif
    GLfloat largest = 1.0f;
    glGetFloatv(kMaxTextureMaxAnisotropy, &largest);
    // An error pending from an earlier GL call also ends here and gives 1.
    if (glGetError() != GL_NO_ERROR) return 1.0f;
    return std::clamp(largest, 1.0f, 8.0f);
}

bool softwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (std::strstr(name, software)) return true;
    return false;
}

}  // namespace engine::gl
