// Checking a recorded run that comes from outside (a player's submission): read within bounds, played
// again headless in a world of its own, every check hash and the recorded end compared. The distance
// that counts is the replay's, never the file's claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/resimulation.h"
#include "replay/run_record.h"

namespace zintaro {

struct VerificationLimits {
    // Of the submitted file, packed or plain.
    std::size_t maxBytes = 4u << 20;
    // Frames of play: an hour at 60 frames a second.
    std::int64_t maxFrames = 60 * 60 * 60;
    // Of replaying, on the clock of the thread's CPU time.
    double maxSeconds = 60.0;
};

enum class Verdict { Verified, BadFile, OtherVersion, Drifted, WrongEnd, TooLong, TimedOut };

struct VerificationResult {
    Verdict verdict = Verdict::BadFile;
    // One line, for the player and the service's operator.
    std::string reason;
    // As read, when it could be read (seed, taps, the end and the distance it claims).
    RunRecord run;
    // The replay's own distance (when verified).
    int metres = 0;
    // The fixed step at which the replay left the recording, when it drifted.
    std::int64_t driftStep = -1;
    // Frames replayed.
    std::int64_t framesReplayed = 0;
};

// Reads the bytes (the packed form or the plain text, as run files are written) for the given program
// version and plays the run again with the run scene that `setup` builds. Safe to call from several
// threads at once: every call plays in a world of its own.
VerificationResult verifyRunFile(std::string_view bytes, std::string_view programVersion,
                                 const Resimulation::Setup& setup, const VerificationLimits& limits = {});

// "verified", "bad_file", "other_version", "drifted", "wrong_end", "too_long", "timed_out".
const char* verdictName(Verdict verdict);

}  // namespace zintaro
