// Handing a checked web address to the desktop's browser through xdg-open.
#include "platform/device/device_browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace engine::device {

// The browser must neither read the game's standard input (a script may arrive there) nor write
// into its standard output (the trace may go there), nor inherit its open files.
bool startBrowser(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::string program = "xdg-open";
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        log::error(std::string("device: cannot start xdg-open: ") + std::strerror(result));
        return false;
    }
    // A thread of its own waits for it, so the game never blocks and no zombie is left; forking a
    // second time from a process that has threads (audio) would not be safe.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace engine::device
