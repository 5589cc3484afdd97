// Playing a submitted run again to the end it claims, within bounds of size, length and time.
#include "replay/run_verification.h"

#include <time.h>

#include "common/object_names.h"
#include "platform/engine.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {

// Frames between two looks at the replay's CPU time.
constexpr std::int64_t kFramesBetweenTimeChecks = 600;

// CPU time of the calling thread alone: waiting, and replays on other threads, do not count. Only
// the difference of two readings taken on one thread means anything; 2 s and 500000000 ns read as
// 2.5.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Takes the result over and returns it with whatever was filled in before, such as the run or the
// frames replayed.
VerificationResult refused(VerificationResult result, Verdict verdict, std::string reason) {
    result.verdict = verdict;
    result.reason = std::move(reason);
    return result;
}

// The lookup names no world, so verifyRunFile calls this from within replay.inside().
const ControladorJuego* runController() {
    const engine::GameObject* o = engine::scene::find(names::kControladorJuegoo);
    return o ? o->get<ControladorJuego>() : nullptr;
}

// The end of the frame just replayed, compared with the recording's: empty while it agrees.
struct EndSeen {
    // These defaults stand when no controller is found: still running, at 0 m.
    bool ended = false;
    int metres = 0;
};

// Asked after every replayed frame. With a recorded fall at frame 900 and 415 m, a fall at 899
// fails the first test, a run still going at 900 the third, and a fall at 900 with 412 m the last.
std::string endMismatch(const RunRecord& run, std::int64_t frame, const EndSeen& seen) {
    if (seen.ended && (frame != run.endFrame || !run.fell))
        return "the run fell at frame " + std::to_string(frame) + " with " + std::to_string(seen.metres) +
               " m; the recording " +
               (run.fell ? "falls at frame " + std::to_string(run.endFrame) : std::string("never falls"));
    // Before the recorded end a run that goes on has nothing more to compare.
    if (frame != run.endFrame) return {};
    if (run.fell && !seen.ended)
        return "the recording falls at frame " + std::to_string(run.endFrame) + " but the run goes on";
    if (seen.metres != run.metres)
        return "the run ended with " + std::to_string(seen.metres) + " m, the recording claims " +
               std::to_string(run.metres) + " m";
    return {};
}

}  // namespace

// The cheap checks come first: size before unpacking, length before replaying. Each refusal
// returns at once, so the verdict names the first check that failed.
VerificationResult verifyRunFile(std::string_view bytes, std::string_view programVersion,
                                 const Resimulation::Setup& setup, const VerificationLimits& limits) {
    VerificationResult result;
    if (bytes.size() > limits.maxBytes)
        return refused(std::move(result), Verdict::BadFile,
                       "the file has " + std::to_string(bytes.size()) + " bytes, more than the " +
                           std::to_string(limits.maxBytes) + " a run may have");
    ParsedRun parsed = unpack(bytes, programVersion);
    if (!parsed.run)
        return refused(std::move(result), parsed.otherVersion ? Verdict::OtherVersion : Verdict::BadFile, parsed.error);
    result.run = std::move(*parsed.run);
    // A reference into result: once result is moved into refused(), the record's strings and
    // vectors can no longer be relied on, only its plain numbers.
    const RunRecord& run = result.run;
    // Frames count from 0, so a run ending at frame 215999 lasts 216000 frames and just passes the
    // default limit.
    if (run.endFrame + 1 > limits.maxFrames)
        return refused(std::move(result), Verdict::TooLong,
                       "the run lasts " + std::to_string(run.endFrame + 1) + " frames, more than the " +
                           std::to_string(limits.maxFrames) + " a run may have");

    Resimulation replay;
    if (!replay.begin(run, setup)) return refused(std::move(result), Verdict::BadFile, replay.drift());
    // Read after begin(), so building the scene is not charged to the replay.
    const double started = threadSeconds();
    while (replay.framesDone() <= run.endFrame) {
        if (!replay.frame()) break;
        // Fresh for each frame, and filled with plain values so that nothing of the replay's world
        // is used outside inside().
        EndSeen seen;
        replay.inside([&] {
            if (const ControladorJuego* j = runController()) {
                seen.ended = !j->unaVez;
                seen.metres = j->puntos;
            }
        });
        // framesDone() already counts the frame just played, so its index is one less.
        const std::string mismatch = endMismatch(run, replay.framesDone() - 1, seen);
        if (!mismatch.empty()) {
            result.framesReplayed = replay.framesDone();
            return refused(std::move(result), Verdict::WrongEnd, mismatch);
        }
        // The clock is read once in 600 frames, so an overrun may be noticed that much late, and a
        // run of fewer frames is never timed.
        if (replay.framesDone() % kFramesBetweenTimeChecks == 0 && threadSeconds() - started > limits.maxSeconds) {
            result.framesReplayed = replay.framesDone();
            return refused(std::move(result), Verdict::TimedOut,
                           "replaying took more than " + std::to_string(static_cast<int>(limits.maxSeconds)) +
                               " s at frame " + std::to_string(replay.framesDone()));
        }
        // Set at the last frame only, after endMismatch found it equal to the recorded distance;
        // refusals before that leave it 0.
        if (replay.framesDone() - 1 == run.endFrame) result.metres = seen.metres;
    }
    result.framesReplayed = replay.framesDone();
    // Drift is asked about after the loop, so a wrong end or a timeout found inside it is reported
    // instead.
    if (replay.drifted()) {
        result.driftStep = replay.stepsDone();
        return refused(std::move(result), Verdict::Drifted, replay.drift());
    }
    result.verdict = Verdict::Verified;
    result.reason = std::to_string(run.inputs.size()) + " taps and " + std::to_string(run.checks.size()) +
                    " check hashes matched; the run ended at " + std::to_string(result.metres) + " m as recorded";
    return result;
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Verified: return "verified";
        case Verdict::BadFile: return "bad_file";
        case Verdict::OtherVersion: return "other_version";
        case Verdict::Drifted: return "drifted";
        case Verdict::WrongEnd: return "wrong_end";
        case Verdict::TooLong: return "too_long";
        case Verdict::TimedOut: return "timed_out";
    }
    // Reached only by a value outside the enum; the switch has no default, which lets a compiler
    // warn when a new verdict lacks a name.
    return "bad_file";
}

}  // namespace zintaro
