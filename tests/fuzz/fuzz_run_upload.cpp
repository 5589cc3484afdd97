// Fuzz target: an uploaded run file of any bytes, verified as the server's workers do (the game's
// verifier, then the server's own checks), within small limits so that each input stays quick.
#include "fuzz_files.h"
#include "replay/run_verification.h"
#include "scenes/run_replay_setup.h"
#include "server/verification_workers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    zintaro::VerificationLimits limits;
    limits.maxFrames = 1200;
    limits.maxSeconds = 5.0;
    const auto result =
        zintaro::verifyRunFile(fuzz::asText(data, size), ZINTARO_VERSION, zintaro::runReplaySetup(), limits);
    zintaro::server::Job job;
    job.ticket.seed = result.run.seed;  // so that the checks after the seed's are reached too
    job.receivedAt = 1e9;
    const zintaro::server::Finding finding = zintaro::server::judge(job, result);
    if (finding.verdict.empty() || (!finding.verified && finding.reason.empty())) __builtin_trap();
    if (finding.verified && result.verdict != zintaro::Verdict::Verified) __builtin_trap();
    return 0;
}
