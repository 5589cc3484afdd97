// The handlers note the signal and set an alarm; only what is async-signal-safe is done in them.
#include "app/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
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

void exitNow() { ::_exit(exitStatus(stopping != 0 ? stopping : SIGTERM)); }

void onStop(int signal) {
    // A second signal, or the frames never coming back: the loop will not end on its own.
    if (stopping != 0) exitNow();
    stopping = signal;
    if (noMoreInput >= 0) ::dup2(noMoreInput, STDIN_FILENO);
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
#else
void catchThem() {}
#endif

int received() { return stopping; }

int exitStatus(int signal) { return 128 + signal; }

}  // namespace zintaro::app::stop_signals
