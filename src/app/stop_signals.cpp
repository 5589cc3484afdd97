// The handlers note the signal and set an alarm; only what is async-signal-safe is done in them.
#include "app/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace zintaro::app::stop_signals {

namespace {
volatile std::sig_atomic_t stopping = 0;
}  // namespace

#ifndef __EMSCRIPTEN__
namespace {

// Put in the place of standard input by the handler: a signal that comes just before a blocking read of the
// script would not interrupt it, but that read then finds the script's end at once.
int noMoreInput = -1;
// The trace's descriptor, when it is open.
volatile std::sig_atomic_t unwaited = -1;

// A pipe whose reader has stopped reading holds a write up for ever: made non-blocking, the write gives
// up and the trace loses its last lines instead of the game its run. Not a terminal or a file, whose
// open description the shell may share.
void stopWaitingOnPipe() {
    const int fd = unwaited;
    struct stat seen {};
    if (fd < 0 || ::fstat(fd, &seen) != 0 || !S_ISFIFO(seen.st_mode)) return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void exitNow() { ::_exit(exitStatus(stopping != 0 ? stopping : SIGTERM)); }

void onStop(int signal) {
    // A second signal, or the frames never coming back: the loop will not end on its own.
    if (stopping != 0) exitNow();
    stopping = signal;
    if (noMoreInput >= 0) ::dup2(noMoreInput, STDIN_FILENO);
    stopWaitingOnPipe();
    ::alarm(kGraceSeconds);
}

void onAlarm(int) { exitNow(); }

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns, and the loop sees the signal
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void catchThem() {
    if (noMoreInput < 0) noMoreInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) handle(signal, onStop);
    handle(SIGALRM, onAlarm);
}
void dontWaitOn(int fileDescriptor) { unwaited = fileDescriptor; }
#else
void catchThem() {}
void dontWaitOn(int) {}
#endif

int received() { return stopping; }

int exitStatus(int signal) { return 128 + signal; }

}  // namespace zintaro::app::stop_signals
