// Linked programs kept between launches: a kept program is loaded, not built again, and draws as the
// one built from its sources; a damaged, refused or outdated file, or a folder that cannot be written
// to, costs only a build.
#include "platform/window/program_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/window/gl.h"
#include "platform/window/gl_program.h"
#include "platform/window/offscreen_frame.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// One triangle over the frame in the colour of a uniform.
constexpr const char* kVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The colour is a uniform so that a loaded program has to answer glGetUniformLocation too, not
// merely link.
constexpr const char* kFragment = R"(
uniform vec4 uColour;
layout(location = 0) out vec4 outColor;
void main() { outColor = uColour; }
)";

// A file that cannot be opened reads as empty, so callers check for that before they index into
// the result.
std::vector<char> bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates the file where it stands, so a spoiled file keeps the inode of the one it spoils.
void write(const fs::path& file, const std::vector<char>& content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

// How many of the captured lines have that part in them.
int linesWith(const engine::log::Capture& log, std::string_view part) {
    int n = 0;
    for (const engine::log::Line& line : log.lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Tells a file put in place of another from one left alone, which contents could not, as the same
// program may be kept twice. Zero when stat fails, so two missing files compare equal.
ino_t inode(const fs::path& file) {
    struct stat s {};
    return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
}

class ProgramCacheTest : public window_test::WindowFixture<64, 64> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip inside the base SetUp returns from that call alone, so the window is checked
        // again before any GL call here.
        if (!windowOpen()) return;
        folder = fs::temp_directory_path() / ("zintaro-kept-programs-" + std::to_string(std::random_device{}()));
        engine::gl::keepProgramsIn(folder);
        if (!engine::gl::keepingPrograms()) GTEST_SKIP() << "this GL keeps no program binaries";
        // The frame is sized last, after the skip, and released in TearDown, which gtest runs even
        // when SetUp skips.
        ASSERT_TRUE(engine::gl::resize(frame, kWidth, kHeight));
    }
    void TearDown() override {
        // Where programs are kept outlives a single test, so it is cleared before the folder goes.
        // The GL frame is released ahead of the base TearDown, the reverse of SetUp.
        engine::gl::keepProgramsIn({});
        engine::gl::release(frame);
        std::error_code ignored;
        // The folder's name is still empty if SetUp stopped early. The error_code overload keeps a
        // failed removal from throwing.
        if (!folder.empty()) fs::remove_all(folder, ignored);
        WindowFixture::TearDown();
    }

    // The program's colour at the frame's centre, with uColour set to (0.2, 0.6, 0.8, 1).
    std::array<int, 4> drawn(GLuint program) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        // Cleared to opaque black, so a program that draws nothing gives (0, 0, 0, 255) and not
        // the expected colour.
        glClear(GL_COLOR_BUFFER_BIT);
        GLuint vertexArray = 0;
        // A core profile draws nothing without a vertex array bound, even though the corners come
        // from gl_VertexID and no attribute is read.
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glUseProgram(program);
        // GL silently ignores a location of -1, so a uniform that was not found shows up as a
        // wrong colour in the pixel read back.
        glUniform4f(glGetUniformLocation(program, "uColour"), 0.2f, 0.6f, 0.8f, 1.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vertexArray);
        glUseProgram(0);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    // The label decides the kept file's name and must match file() below. Whatever the fragment
    // source, the file is the same one, which lets a test replace a kept program by changing its
    // source.
    GLuint build(const char* fragment = kFragment) {
        return engine::gl::buildProgram("flat colour", kVertex, fragment);
    }

    // The uniform's values times 255: 0.2 gives 51, 0.6 gives 153, 0.8 gives 204. They come out
    // whole, so the comparison can be exact.
    const std::array<int, 4> expected{51, 153, 204, 255};
    fs::path folder;
    fs::path file() const { return folder / "flat-colour.program"; }
    engine::gl::OffscreenFrame frame;
};

TEST_F(ProgramCacheTest, AKeptProgramIsLoadedNotBuiltAgainAndDrawsAsTheBuiltOne) {
    const GLuint built = build();
    ASSERT_NE(built, 0u);
    ASSERT_TRUE(fs::exists(file())) << "a built program is kept";
    EXPECT_EQ(drawn(built), expected);
    glDeleteProgram(built);

    const ino_t kept = inode(file());
    // Capturing starts after the first build, so the empty log speaks for the load alone.
    engine::log::Capture log;
    const GLuint loaded = build();
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(inode(file()), kept) << "a program found kept is not built and kept again";
    EXPECT_EQ(drawn(loaded), expected) << "its uniforms are found and set as the built one's";
    EXPECT_TRUE(log.lines().empty());
    glDeleteProgram(loaded);
}

TEST_F(ProgramCacheTest, ABadOrOutdatedFileCostsOnlyABuildAndIsReplaced) {
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> spoil;
        const char* logged;  // nullptr: nothing to say
    };
    // The last byte and byte 24, in the format field, are both covered by the checksum, so
    // changing either is reported as damage. An empty file or a wrong first byte is passed over
    // without a line.
    const std::vector<Case> cases = {
        {"a byte of the binary changed", [](std::vector<char>& b) { b.back() ^= 0x5a; }, "is damaged"},
        {"the binary's format changed", [](std::vector<char>& b) { b[24] ^= 0x01; }, "is damaged"},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "is damaged"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, nullptr},
        {"another file's first bytes", [](std::vector<char>& b) { b[0] = 'X'; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves a good file for this case to spoil, whatever the case before it did.
        glDeleteProgram(build());
        std::vector<char> content = bytes(file());
        ASSERT_FALSE(content.empty());
        c.spoil(content);
        write(file(), content);

        engine::log::Capture log;
        const GLuint program = build();
        ASSERT_NE(program, 0u);
        EXPECT_EQ(drawn(program), expected);
        if (c.logged)
            EXPECT_EQ(linesWith(log, c.logged), 1);
        else
            EXPECT_TRUE(log.lines().empty());
        glDeleteProgram(program);
        const ino_t replaced = inode(file());
        // If the replacement did not load, this build would keep yet another file and the inode
        // would change.
        glDeleteProgram(build());
        EXPECT_EQ(inode(file()), replaced) << "the file kept anew loads at the next build";
    }
}

// Anything but a regular file in the cache (a pipe that would never end, a link to an endless device, a
// folder) is refused with one line naming it, never opened for reading, and costs only a build.
TEST_F(ProgramCacheTest, APipeADeviceOrAFolderInPlaceOfAKeptProgramIsRefusedWithALine) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> put;
    };
    const std::vector<Case> cases = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glDeleteProgram(build());
        // mkfifo and create_symlink fail on a name already taken. remove_all takes away a link
        // itself, not what it points to, and a folder as well.
        fs::remove_all(file());
        c.put(file());
        engine::log::Capture log;
        const GLuint program = build();
        ASSERT_NE(program, 0u);
        EXPECT_EQ(drawn(program), expected);
        // Exactly one line may carry the path, so a failure to keep the new program over the pipe
        // or folder must not name it again.
        EXPECT_EQ(linesWith(log, file().string()), 1);
        glDeleteProgram(program);
        fs::remove_all(file());
    }
}

TEST_F(ProgramCacheTest, ABinaryTheGlRefusesIsBuiltAgain) {
    glDeleteProgram(build());
    std::vector<char> content = bytes(file());
    // The header's checksum made to fit a binary of nonsense, so that only the GL can tell.
    constexpr std::size_t kHeader = 8 + 8 + 8 + 4 + 4;
    ASSERT_GT(content.size(), kHeader);
    // The length and the format field stay as they were; only the bytes after the 32-byte header
    // turn to nonsense.
    for (std::size_t i = kHeader; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    // FNV-1a over the header's format field, then the binary.
    std::uint64_t checksum = 14695981039346656037u;
    // Covers bytes 24 to 27, then everything from 32 on. Bytes 28 to 31 are left out, and the
    // order matters because each step multiplies what came before.
    for (std::size_t i = 24; i < 28; ++i) {
        checksum ^= static_cast<unsigned char>(content[i]);
        checksum *= 1099511628211u;
    }
    for (std::size_t i = kHeader; i < content.size(); ++i) {
        checksum ^= static_cast<unsigned char>(content[i]);
        checksum *= 1099511628211u;
    }
    // Bytes 16 to 23 hold the checksum in the machine's own byte order. It goes in after the
    // nonsense, since it is computed from it.
    std::memcpy(&content[16], &checksum, sizeof checksum);
    write(file(), content);

    engine::log::Capture log;
    const GLuint program = build();
    ASSERT_NE(program, 0u);
    EXPECT_EQ(drawn(program), expected);
    EXPECT_EQ(linesWith(log, "refuses the kept flat colour program"), 1);
    glDeleteProgram(program);
}

TEST_F(ProgramCacheTest, OtherSourcesMakeAnotherProgramInPlaceOfTheKeptOne) {
    glDeleteProgram(build());
    const ino_t first = inode(file());
    const GLuint halved = build(R"(
uniform vec4 uColour;
layout(location = 0) out vec4 outColor;
void main() { outColor = uColour * 0.5; }
)");
    ASSERT_NE(halved, 0u);
    const std::array<int, 4> half = drawn(halved);
    // Green is 0.6 * 0.5 * 255 = 76.5, which may round either way; the kept program would give
    // 153.
    EXPECT_NEAR(half[1], 77, 2) << "the new sources' program, not the kept one";
    EXPECT_NE(inode(file()), first) << "kept in place of the old";
    glDeleteProgram(halved);
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenToStillGivesProgramsAndSaysSoOnce) {
    // A file where the folder should be.
    fs::create_directories(folder.parent_path());
    // The temporary stream closes at the end of the statement, so the file exists before the first
    // build.
    std::ofstream(folder) << "not a folder";
    engine::log::Capture log;
    // The second build meets the same obstacle and must still draw, but without repeating the
    // line.
    for (int i = 0; i < 2; ++i) {
        const GLuint program = build();
        ASSERT_NE(program, 0u);
        EXPECT_EQ(drawn(program), expected);
        glDeleteProgram(program);
    }
    EXPECT_EQ(linesWith(log, "cannot be kept"), 1);
}

}  // namespace
