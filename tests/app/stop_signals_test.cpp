// A stop signal ends the game as a quit does, whether its frames are running or it waits for a script
// line: the run under way is recorded, every stored value stays, and the status says which signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/program_launch.h"
#include "platform/engine.h"

namespace fs = std::filesystem;

namespace {

// One run to its game-over screen (40 m added to the total), then a second one under way.
constexpr const char* kTwoRuns =
    "set tutorial 3\n"
    "wait-scene inicio\n"
    "call \"Main Camera\" Inicio Retry\n"
    "wait-scene gameplay\n"
    "wait 5\n"
    "tap 100 300\n"
    "wait 5\n"
    "call ControladorJuegoo ControladorJuego addMarcador 40\n"
    "wait 800\n"
    "call ControladorJuegoo ControladorJuego juega\n"
    "wait-scene gameplay\n"
    "wait 5\n"
    "tap 100 300\n"
    "wait 5\n"
    "call ControladorJuegoo ControladorJuego addMarcador 25\n"
    "wait 20\n"
    // Tells the test that the second run is under way.
    "dump\n"
    // A reader that stops reading: more than a pipe holds, which the test no longer reads, so that the
    // game is held writing its trace when the signal comes. The ending must not wait for it.
    "dump\ndump\n";

class StopSignalsTest : public zintaro::testing::ProgramLaunchTest {
protected:
    // Starts the game reading its script from a pipe this test holds open, its trace to another.
    pid_t start(const fs::path& data, int& scriptPipe, int& tracePipe) {
        int fds[2], traceFds[2];
        EXPECT_EQ(::pipe(fds), 0);
        EXPECT_EQ(::pipe(traceFds), 0);
        const std::string err = (dir / "err.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[0], 0);
            ::close(fds[1]);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(errFd, 2);
            ::dup2(traceFds[1], 1);
            ::close(traceFds[0]);
            ::execl(ZINTARO_PROGRAM, ZINTARO_PROGRAM, "--headless", "--seed", "3", "--script", "-", "--trace", "-",
                    "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        ::close(traceFds[1]);
        scriptPipe = fds[1];
        tracePipe = traceFds[0];
        return pid;
    }
    // Reads the trace until its dump record: the script has got that far (false at its end).
    static bool readToDump(int fd) {
        std::string seen;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            seen.append(buffer, static_cast<std::size_t>(n));
            if (seen.find("\"ev\":\"dump\"") != std::string::npos) return true;
            if (seen.size() > 4096) seen.erase(0, seen.size() - 64);
        }
        return false;
    }
    static void send(int fd, const std::string& text) {
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    static std::size_t runsIn(const fs::path& data) {
        std::error_code ec;
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(data / "runs", ec))
            if (e.path().extension() == ".zrun") ++n;
        return n;
    }
    // The exit status, or -1 when the game has not ended within 10 seconds (it is then killed).
    static int waitFor(pid_t pid) {
        for (int i = 0; i < 1000; ++i) {
            int raw = 0;
            if (::waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
};

TEST_F(StopSignalsTest, EachStopSignalEndsTheGameAsAQuitDoesAndKeepsTheRunUnderWay) {
    struct Case {
        int signal;
        bool framesRunning;  // else the game waits for a script line that never comes
    };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGHUP, false}, Case{SIGTERM, false}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.framesRunning ? ", frames running" : ", waiting"));
        const fs::path data = dir / ("data-" + std::to_string(c.signal) + (c.framesRunning ? "r" : "w"));
        int script = -1, trace = -1;
        const pid_t pid = start(data, script, trace);
        // Paused, the second run stays under way however many frames run.
        send(script, std::string(kTwoRuns) + (c.framesRunning ? "pause\nwait 100000000\n" : ""));
        // The first run is stored when it falls; the second is under way at the dump.
        ASSERT_TRUE(readToDump(trace));
        ASSERT_EQ(runsIn(data), 1u);
        ASSERT_EQ(::kill(pid, c.signal), 0);
        EXPECT_EQ(waitFor(pid), 128 + c.signal);
        ::close(script);
        ::close(trace);
        EXPECT_EQ(runsIn(data), 2u) << "the run under way is recorded; the game said:\n" << slurp(dir / "err.txt");
        engine::settings::open(data);
        // The total is the first run's: a run under way reaches it at its game-over screen, as after a quit.
        EXPECT_EQ(engine::settings::getInt("metrosTotales"), 40);
        EXPECT_EQ(engine::settings::getInt("record"), 40);
        engine::settings::close();
    }
}

}  // namespace
