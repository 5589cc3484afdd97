// The kept programs' files: a header (what it is, the sources' key, a checksum of the format and the
// binary, the driver's binary format, the binary's length) and the binary, written beside and renamed over.
#include "platform/window/program_cache.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/outside_files.h"

namespace engine::gl {

namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'Z', 'P', 'R', 'O', 'G', 'R', 'M', '1'};

struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::uint64_t checksum;
    std::uint32_t format;
    std::uint32_t length;
};

// Far above any real program's binary (a few tens of kilobytes); a longer length is a damaged file.
constexpr std::uint32_t kLongestBinary = 16u << 20;

fs::path keptFolder;
bool toldUnwritable = false;
int binaryFormats = -1;  // the driver's count, asked once

constexpr std::uint64_t kFnvStart = 14695981039346656037u;

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211u;
    }
    return hash;
}

// Over the binary's format too, so that a damaged format is never handed to the GL.
std::uint64_t checksumOf(std::uint32_t format, const std::vector<char>& binary) {
    const std::uint64_t withFormat =
        fnv1a(kFnvStart, std::string_view(reinterpret_cast<const char*>(&format), sizeof format));
    return fnv1a(withFormat, std::string_view(binary.data(), binary.size()));
}

std::string_view glText(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text ? std::string_view(text) : std::string_view();
}

// "instanced textured" keeps as "instanced-textured.program".
fs::path fileFor(std::string_view name) {
    std::string file(name);
    for (char& c : file)
        if (c == ' ' || c == '/') c = '-';
    return keptFolder / (file + ".program");
}

bool driverKeepsBinaries() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (binaryFormats < 0) {
        binaryFormats = 0;
        if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
            glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
    }
    return binaryFormats > 0;
#endif
}

}  // namespace

void keepProgramsIn(const fs::path& folder) {
    keptFolder = folder;
    toldUnwritable = false;
}

namespace {
// A thread that warms the driver up builds its programs for nothing but the driver's own cache.
thread_local bool keepingOnThisThread = true;
}  // namespace

void keepNoProgramsOnThisThread() { keepingOnThisThread = false; }

bool keepingPrograms() { return keepingOnThisThread && !keptFolder.empty() && driverKeepsBinaries(); }

bool anyKeptPrograms() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(keptFolder, error))
        if (entry.path().extension() == ".program") return true;
    return false;
}

std::uint64_t programKey(std::string_view vertexSource, std::string_view fragmentSource) {
    std::uint64_t hash = kFnvStart;
    for (const std::string_view part : {glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION), vertexSource,
                                        std::string_view("\n--\n"), fragmentSource})
        hash = fnv1a(fnv1a(hash, part), std::string_view("\0", 1));
    return hash;
}

GLuint loadKeptProgram(std::string_view name, std::uint64_t key) {
#ifdef __EMSCRIPTEN__
    (void)name;
    (void)key;
    return 0;
#else
    if (!keepingPrograms()) return 0;
    const fs::path file = fileFor(name);
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(file, missing))) return 0;  // never kept yet
    // The cache folder is anyone's to write to: only a regular file of a program's size at most is read.
    const files::Read read = files::readRegular(file, sizeof(Header) + kLongestBinary);
    if (!read.bytes) {
        log::info("renderer: the kept " + std::string(name) + " program " + file.string() +
                  " is refused: " + read.error + "; it is built again");
        return 0;
    }
    const std::string& bytes = *read.bytes;
    Header header{};
    std::vector<char> binary;
    // Another key: the sources changed since (a new version of the game) or the driver did; the program
    // is built again and kept anew, silently.
    if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
    const bool ours = bytes.size() >= sizeof header && header.magic == kMagic && header.key == key;
    const bool whole = ours && header.length <= kLongestBinary && bytes.size() == sizeof header + header.length;
    if (whole) binary.assign(bytes.begin() + sizeof header, bytes.end());
    if (!ours) return 0;
    if (!whole || checksumOf(header.format, binary) != header.checksum) {
        log::info("renderer: the kept " + std::string(name) + " program is damaged; it is built again");
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    log::info("renderer: the GL refuses the kept " + std::string(name) + " program; it is built again");
    return 0;
#endif
}

void keepProgram(std::string_view name, std::uint64_t key, GLuint program) {
#ifdef __EMSCRIPTEN__
    (void)name;
    (void)key;
    (void)program;
#else
    if (!keepingPrograms()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    binary.resize(static_cast<std::size_t>(written));
    Header header{kMagic, key, checksumOf(static_cast<std::uint32_t>(format), binary),
                  static_cast<std::uint32_t>(format), static_cast<std::uint32_t>(binary.size())};

    std::error_code error;
    fs::create_directories(keptFolder, error);
    const fs::path file = fileFor(name);
    // Two launches at once each write their own part; the last rename wins, and both are whole.
    const fs::path part = file.string() + ".part-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(part.c_str(), "wb");
    bool done = out && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                std::fwrite(binary.data(), 1, binary.size(), out) == binary.size();
    if (out) done = std::fclose(out) == 0 && done;
    if (done) fs::rename(part, file, error);
    if (!done || error) {
        fs::remove(part, error);
        if (toldUnwritable) return;
        toldUnwritable = true;
        log::info("renderer: the " + std::string(name) + " program cannot be kept in " + keptFolder.string() +
                  "; the next launch builds its programs again");
    }
#endif
}

}  // namespace engine::gl
