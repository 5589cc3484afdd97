// The helpers both stores share.
#include "server/store_common.h"

#include "server/clock.h"

namespace zintaro::server {

// Turns run statuses and records into the server's enum and JSON, and tells replay verdicts from
// the rest. Any text but the three tested, even "Verified" with a capital, reads as Queued without
// an error.
RunStatus statusFrom(const std::string& text) {
    if (text == "verifying") return RunStatus::Verifying;
    if (text == "verified") return RunStatus::Verified;
    if (text == "rejected") return RunStatus::Rejected;
    return RunStatus::Queued;
}

nlohmann::json runJson(const SubmittedRun& r) {
    return {{"id", r.id},         {"status", statusName(r.status)},        {"verdict", r.verdict}, {"reason", r.reason},
            {"metres", r.metres}, {"received_at", timeText(r.receivedAt)}, {"sha256", r.bodyHash}};
}

// Matching is exact, so a new replay verdict must be listed here too.
bool isReplayVerdict(const std::string& verdict) {
    return verdict == "bad_file" || verdict == "other_version" || verdict == "drifted" || verdict == "wrong_end" ||
           verdict == "too_long" || verdict == "timed_out" || verdict == "unfinished";
}

}  // namespace zintaro::server
