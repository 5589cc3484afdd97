// Xvfb for the windowed tests: -displayfd lets the server pick a free display, so parallel tests never clash.
#include "test_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/presentation.h"

namespace window_test {

// Runs a private Xvfb for a test and opens engine windows on it. The constructor looks the server
// up on PATH, forks it with one end of a pipe, waits for the display number on the other end and
// exports it as DISPLAY; the destructor stops the server. openTestWindow relies on that variable,
// so a started TestDisplay must exist first and outlive the window.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is inclusive so that an empty entry at the end still gets its turn: with "a:" the
    // second pass starts at 2, the list's size, finds no colon and tries the current directory.
    while (start <= list.size()) {
        const std::size_t end = list.find(':', start);
        const std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

TestDisplay::TestDisplay(const std::string& screen) {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        reason_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        reason_ = "no pipe for Xvfb";
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        const std::string fd = std::to_string(pipeFds[1]);
        // -noreset: a test that closes its only window and opens another finds the server as it was,
        // not in the middle of the reset that Xvfb goes through when its last client leaves.
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        reason_ = "cannot start Xvfb";
        return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    while (::poll(&wait, 1, 20000) > 0) {
        char c = 0;
        if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(pipeFds[0]);
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        reason_ = "Xvfb did not start";
        return;
    }
    pid_ = pid;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
}

TestDisplay::~TestDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::unique_ptr<engine::WindowBackend> openTestWindow(engine::World& world, int width, int height, bool keepLastFrame) {
    // The tests' own look: a "grass" texture of two greens, so pictures can be checked for grass.
    engine::presentation::Table looks;
    looks.windowTitle = "window test";
    looks.textures.emplace_back("grass", [] {
        engine::presentation::Texture t;
        t.width = t.height = 8;
        for (int i = 0; i < 64; ++i) {
            const bool light = (i / 8) % 2 == 0;
            t.rgba.insert(t.rgba.end(), {60, static_cast<std::uint8_t>(light ? 170 : 140), 50, 255});
        }
        return t;
    });
    // And keys of its own that tap the screen: the left arrow its left half, D its right half.
    looks.keyTaps = {{engine::input::Key::Left, 0.25f, 0.5f}, {engine::input::Key::D, 0.75f, 0.5f}};
    engine::presentation::install(std::move(looks));
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    engine::WindowBackendSettings settings;
    settings.vsync = false;
    settings.withAudio = false;
    settings.keepLastFrame = keepLastFrame;
    std::unique_ptr<engine::WindowBackend> backend = engine::WindowBackend::open(options, settings);
    if (backend) world.setRenderHook([&world, window = backend.get()] { window->render(world); });
    return backend;
}

}  // namespace window_test
