// Shader compiling and linking, with the compiler's own message in the log when it refuses.
#include "platform/window/gl_program.h"

#include <string>

#include "platform/core/log.h"
#include "platform/window/program_cache.h"

namespace engine::gl {

namespace {

// Desktop GL 3.3 core, or WebGL2's ES 3.0: the bodies are written within both. The precision line is
// legal in both and required by ES for fragment shaders; desktop GL ignores it, while phones' GPUs take
// mediump at its word (16 bits), too coarse for positions, so the browser asks for highp.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kPrologue = "#version 300 es\nprecision highp float;\n";
#else
constexpr std::string_view kPrologue = "#version 330 core\nprecision mediump float;\n";
#endif

std::string sourceOf(std::string_view body, std::string_view defines) {
    return std::string(kPrologue) + std::string(defines) + std::string(body);
}

GLuint compile(std::string_view name, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    log::error("renderer: the " + std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint buildProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                    std::string_view defines) {
    const std::string vertexSource = sourceOf(vertexBody, defines), fragmentSource = sourceOf(fragmentBody, defines);
    const bool keeping = keepingPrograms();
    const std::uint64_t key = keeping ? programKey(vertexSource, fragmentSource) : 0;
    if (keeping)
        if (const GLuint kept = loadKeptProgram(name, key)) return kept;
    const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
#ifndef __EMSCRIPTEN__
    if (keeping) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        if (keeping) keepProgram(name, key, program);
        return program;
    }
    char message[1024] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    log::error("renderer: the " + std::string(name) + " program does not link: " + message);
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine::gl
