// Each admin command, printed as plain columns for a terminal.
#include "server/admin.h"

#include <cstdio>

#include "server/clock.h"
#include "server/options.h"

namespace zintaro::server {

namespace {

// Widths in the heading and the row format must stay equal, or the columns drift apart. They are
// minimums, so a name over 18 characters is printed whole and pushes the rest of its row right.
int list(Store& store) {
    std::printf("%-8s %-18s %-6s %6s %8s %8s %8s  %s\n", "install", "name", "banned", "runs", "verified", "rejected",
                "best", "created");
    for (const auto& s : store.listInstalls()) {
        // The casts match %lld on platforms where the 64-bit integer type is not long long. An
        // empty name prints as "-" so that its column is never blank.
        std::printf("%-8lld %-18s %-6s %6lld %8lld %8lld %8d  %s\n", static_cast<long long>(s.install.id),
                    s.install.name.empty() ? "-" : s.install.name.c_str(), s.install.banned ? "yes" : "no",
                    static_cast<long long>(s.runs), static_cast<long long>(s.verified),
                    static_cast<long long>(s.rejected), s.best, timeText(s.install.createdAt).c_str());
    }
    return kExitOk;
}

int rejections(Store& store, int count) {
    std::printf("%-8s %-8s %-14s %-20s  %s\n", "run", "install", "verdict", "received", "reason");
    for (const auto& r : store.rejections(count)) {
        std::printf("%-8lld %-8lld %-14s %-20s  %s\n", static_cast<long long>(r.id),
                    static_cast<long long>(r.installId), r.verdict.c_str(), timeText(r.receivedAt).c_str(),
                    r.reason.c_str());
    }
    return kExitOk;
}

// Requeues first, then verifies in this process until verifyOne returns false, so the command also
// works with no server running. The two printed numbers can differ, as a running server may take
// some of the runs.
int recheck(Store& store, const WorkerSettings& workers, const Clock& clock) {
    const std::int64_t queued = store.requeueReplayRejections();
    // Local to this command: these counts end with it and reach no running server.
    Metrics metrics;
    int done = 0;
    while (verifyOne(store, metrics, clock, workers)) ++done;
    std::printf("admin: %lld refused runs queued again; %d runs verified here (a running server takes the rest)\n",
                static_cast<long long>(queued), done);
    return kExitOk;
}

}  // namespace

// Expects the command in words[1] and, for those that act on one install, its id or name in
// words[2]; the caller must have checked both.
int runAdmin(Store& store, const std::vector<std::string>& words, const WorkerSettings& workers, const Clock& clock) {
    const std::string& command = words[1];
    if (command == "list") return list(store);
    if (command == "rejections") return rejections(store, words.size() == 3 ? std::stoi(words[2]) : 50);
    if (command == "recheck") return recheck(store, workers, clock);
    // Looked up once for the commands below, so an unknown install exits before anything is
    // changed.
    const auto id = store.findInstall(words[2]);
    if (!id) {
        std::fprintf(stderr, "admin: no install has the id or name \"%s\"\n", words[2].c_str());
        return kExitNotFound;
    }
    if (command == "delete") {
        store.deleteInstall(*id);
        std::printf("admin: install %lld and everything held for it deleted\n", static_cast<long long>(*id));
    } else {
        // Whatever is neither "delete" nor "ban" arrives here as an unban.
        const bool ban = command == "ban";
        store.setBanned(*id, ban);
        std::printf("admin: install %lld %s\n", static_cast<long long>(*id), ban ? "banned" : "unbanned");
    }
    return kExitOk;
}

}  // namespace zintaro::server
