// SIGTERM, SIGINT and SIGHUP end the game as a quit does: the frame loop sees the signal at its next
// frame and ends (the run under way recorded, the stored values closed). A game whose frames no longer
// come still ends: a few seconds after the signal, or at a second one, the process exits at once.
#pragma once

namespace zintaro::app::stop_signals {

// How long a frozen game is given to end on its own after the signal.
inline constexpr unsigned kGraceSeconds = 10;

// Installs the handlers (not in the browser, which has no signals). Blocking reads (a script on
// standard input) are interrupted rather than resumed.
void catchThem();
// The output a stop must not wait on (the trace): if it is a pipe, the signal makes its writes return
// at once instead of waiting for a reader that may never read again, so that the ending is not held up.
void dontWaitOn(int fileDescriptor);
// The signal received, 0 while none has come.
int received();
// The conventional exit status of a program ended by that signal: 128 and its number.
int exitStatus(int signal);

}  // namespace zintaro::app::stop_signals
