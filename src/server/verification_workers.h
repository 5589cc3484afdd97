// The verification workers: threads that claim submitted runs from the store's queue under a lease,
// replay each with the game's own verifier, add the server's checks (the run token's seed, its
// length against the time since its token, the same run from elsewhere) and rank or refuse it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "replay/run_verification.h"
#include "server/clock.h"
#include "server/metrics.h"
#include "server/store.h"

namespace zintaro::server {

struct WorkerSettings {
    int workers = 2;
    // Longer than the longest verification, so that a live worker never loses its run to another.
    double leaseSeconds = 120.0;
    // A run whose worker died this many times (it may be what kills them) is refused.
    int maxAttempts = 3;
    VerificationLimits limits;
};

// The verdict on one replayed run, with the server's own checks on top (no store involved).
Finding judge(const Job& job, const VerificationResult& result);

// Claims one run and finishes it; false when none could be claimed.
bool verifyOne(Store& store, Metrics& metrics, const Clock& clock, const WorkerSettings& settings);

class VerificationWorkers {
public:
    VerificationWorkers(Store& store, Metrics& metrics, Clock clock, WorkerSettings settings);
    ~VerificationWorkers();

    void start();
    // Lets each worker finish the run in hand, then joins them.
    void stop();

private:
    void loop();

    Store& store_;
    Metrics& metrics_;
    Clock clock_;
    WorkerSettings settings_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
};

}  // namespace zintaro::server
