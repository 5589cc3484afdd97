// The workers' loop and the checks the server makes around the replay.
#include "server/verification_workers.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "scenes/run_replay_setup.h"
#include "server/crypto.h"

namespace zintaro::server {

namespace {

// A fixed step of the run scene lasts this long in game time; a run cannot be played faster.
constexpr double kStepSeconds = 0.02;
// The game records its runs at this frame length (headless and in a window alike).
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr auto kIdlePoll = std::chrono::milliseconds(50);
constexpr auto kAfterFailure = std::chrono::milliseconds(500);

std::string seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", s);
    return buffer;
}

// The same seed, taps and end make the same run, whatever else its file says.
std::string fingerprintOf(const RunRecord& run) {
    std::string text = "seed " + std::to_string(run.seed) + "\n";
    for (const RunInput& input : run.inputs) {
        text +=
            std::to_string(input.frame) + ' ' + std::to_string(input.step) + ' ' + std::to_string(input.side) + '\n';
    }
    text +=
        "end " + std::to_string(run.endFrame) + ' ' + std::to_string(run.endStep) + ' ' + std::to_string(run.metres);
    return sha256(text);
}

Finding refused(const std::string& verdict, const std::string& reason) {
    return Finding{false, verdict, reason, 0, {}};
}

}  // namespace

Finding judge(const Job& job, const VerificationResult& result) {
    if (result.verdict != Verdict::Verified) return refused(verdictName(result.verdict), result.reason);
    const RunRecord& run = result.run;
    if (run.seed != job.ticket.seed) {
        return refused("wrong_seed", "the run's seed " + std::to_string(run.seed) + " is not its run token's seed " +
                                         std::to_string(job.ticket.seed));
    }
    if (run.continued) {
        return refused("continued",
                       "a continued run starts from a state the server cannot check; only whole runs rank");
    }
    const double length = static_cast<double>(run.endStep) * kStepSeconds;
    const double since = job.receivedAt - job.ticket.issuedAt;
    if (since < length) {
        return refused("too_soon", "sent " + seconds(since) +
                                       " after its run token, sooner than the run's own length of " + seconds(length));
    }
    return Finding{true, "verified", "", result.metres, fingerprintOf(run)};
}

bool verifyOne(Store& store, Metrics& metrics, const Clock& clock, const WorkerSettings& settings) {
    const auto job = store.claimJob(clock.now(), settings.leaseSeconds, randomToken());
    if (!job) return false;
    if (job->attempts > settings.maxAttempts) {
        store.giveUpJob(*job, "its verification was cut short " + std::to_string(job->attempts - 1) + " times",
                        clock.now());
        metrics.verification("unfinished", 0.0, clock.now());
        return true;
    }
    // Counted in flight until this call leaves, whatever way it leaves.
    struct InFlight {
        Metrics& metrics;
        explicit InFlight(Metrics& m) : metrics(m) { metrics.inFlight(1); }
        ~InFlight() { metrics.inFlight(-1); }
    } inFlight(metrics);
    const auto began = std::chrono::steady_clock::now();
    Finding finding;
    try {
        finding =
            judge(*job, verifyRunFile(job->body, ZINTARO_VERSION, runReplaySetup(kFrameSeconds), settings.limits));
    } catch (const std::exception& e) {
        finding = refused("bad_file", std::string("the run could not be replayed: ") + e.what());
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const FinishOutcome outcome = store.finishJob(*job, finding, clock.now());
    if (outcome == FinishOutcome::LeaseLost) {
        // Frozen or cut off past the lease: another worker has the run, and its verdict stands.
        std::fprintf(stderr,
                     "zintaro-server: worker: the lease on run %lld ran out before its verdict; left to the "
                     "worker that took it\n",
                     static_cast<long long>(job->runId));
    } else {
        metrics.verification(outcome == FinishOutcome::Duplicate ? "duplicate" : finding.verdict, spent, clock.now());
    }
    return true;
}

VerificationWorkers::VerificationWorkers(Store& store, Metrics& metrics, Clock clock, WorkerSettings settings)
    : store_(store), metrics_(metrics), clock_(clock), settings_(settings) {}

VerificationWorkers::~VerificationWorkers() { stop(); }

void VerificationWorkers::start() {
    running_ = true;
    for (int i = 0; i < settings_.workers; ++i) threads_.emplace_back([this] { loop(); });
}

void VerificationWorkers::stop() {
    running_ = false;
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void VerificationWorkers::loop() {
    while (running_) {
        bool worked = false, failed = false;
        try {
            worked = verifyOne(store_, metrics_, clock_, settings_);
        } catch (const std::exception& e) {
            // The database is away (busy past its wait, or gone): the lease brings the run back later.
            std::fprintf(stderr, "zintaro-server: worker: %s\n", e.what());
            failed = true;
        }
        if (!worked) {
            // After a failure the next try waits longer, so that a database that is away is not
            // asked twenty times a second by every worker.
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, failed ? kAfterFailure : kIdlePoll, [this] { return !running_; });
        }
    }
}

}  // namespace zintaro::server
