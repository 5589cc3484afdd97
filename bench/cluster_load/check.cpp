// The invariants, checked on the database and through the balancer after a load: every accepted run
// ranked once or refused with its reason, no board entry twice, each board what the runs table says;
// and the time the workers take to empty the queue.
#include <cstdio>
#include <set>
#include <thread>

#include "common.h"
#include "server/pg_db.h"

namespace cluster_load {

namespace {

// Polls until no run waits for verification (or the time runs out): true when none waits.
bool waitForQueue(zintaro::server::pg::Connection& db, double seconds) {
    const auto began = SteadyClock::now();
    while (since(began) < seconds) {
        try {
            if (db.run("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')").integer(0, 0) == 0) {
                return true;
            }
        } catch (const std::exception&) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
std::int64_t count(zintaro::server::pg::Connection& db, const std::string& sql) { return db.run(sql).integer(0, 0); }
}  // namespace

// Waits for the queue to empty and says how fast it emptied: the verification rate of the workers running.
int drain(const Args& args) {
    zintaro::server::pg::Connection db(args.get("--database"));
    const auto waiting = db.run("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')").integer(0, 0);
    const auto began = SteadyClock::now();
    const bool empty = waitForQueue(db, args.number("--wait", 300.0));
    const double s = since(began);
    std::printf("%lld runs verified in %.2f s: %.1f runs/s\n", static_cast<long long>(waiting), s,
                static_cast<double>(waiting) / std::max(s, 1e-3));
    return empty ? 0 : 1;
}
int check(const Args& args) {
    zintaro::server::pg::Connection db(args.get("--database"));
    const std::vector<Entry> corpus = readCorpus(args.get("--corpus"));
    std::vector<std::string> failures;
    auto expect = [&](bool held, const std::string& what) {
        if (!held) failures.push_back(what);
    };
    expect(waitForQueue(db, args.number("--wait", 120.0)), "runs still wait for verification");

    // What the load generator was answered: each run it was told was taken must be held and finished.
    std::ifstream log(args.get("--log"));
    std::size_t index = 0;
    int status = 0;
    std::int64_t id = 0;
    int accepted = 0, ranked = 0, refused = 0, lost = 0, wrong = 0, unanswered = 0;
    std::set<std::int64_t> ids;
    while (log >> index >> status >> id) {
        if (status != 200 && status != 202) {
            ++unanswered;
            continue;
        }
        ++accepted;
        if (!ids.insert(id).second) continue;  // answered twice (a retry after a lost answer): the same run
        const auto q = db.run(
            "SELECT r.status, r.verdict, r.reason, (SELECT COUNT(*) FROM scores s WHERE s.run_id = r.id) FROM runs r "
            "WHERE r.id = $1",
            {zintaro::server::pg::number(id)});
        if (q.rows() == 0) {
            ++lost;
            continue;
        }
        const bool honest = index < corpus.size() && corpus[index].tamper.empty();
        const std::string state = q.text(0, 0);
        const std::int64_t scores = q.integer(0, 3);
        if (state == "verified" && scores == 1 && honest) {
            ++ranked;
        } else if (state == "rejected" && !q.text(0, 1).empty() && !q.text(0, 2).empty() && scores == 0 && !honest) {
            ++refused;
        } else {
            ++wrong;
            if (wrong <= 3) {
                failures.push_back("run " + std::to_string(id) + " (" + (honest ? "honest" : corpus[index].tamper) +
                                   ") is " + state + " " + q.text(0, 1) + " with " + std::to_string(scores) +
                                   " scores: " + q.text(0, 2));
            }
        }
    }
    expect(lost == 0, std::to_string(lost) + " runs answered as taken are not held");
    expect(wrong == 0, std::to_string(wrong) + " runs neither ranked once nor refused with their reason");
    expect(unanswered == 0, std::to_string(unanswered) + " submissions were never taken");

    // The database as a whole.
    expect(count(db, "SELECT COUNT(*) FROM scores s JOIN runs r ON r.id = s.run_id WHERE r.status <> 'verified'") == 0,
           "a score of a run that is not verified");
    expect(count(db,
                 "SELECT COUNT(*) FROM runs r WHERE r.status = 'verified' AND NOT EXISTS (SELECT 1 FROM scores s "
                 "WHERE s.run_id = r.id)") == 0,
           "a verified run without its score");
    expect(count(db, "SELECT COUNT(*) FROM runs WHERE status = 'rejected' AND (verdict = '' OR reason = '')") == 0,
           "a refused run without its reason");
    expect(count(db,
                 "SELECT COUNT(*) FROM (SELECT 1 FROM bests GROUP BY board, period, install_id HAVING COUNT(*) > "
                 "1) d") == 0,
           "an install twice on a board");
    expect(count(db,
                 "SELECT COUNT(*) FROM (SELECT 1 FROM bests GROUP BY board, period, run_id HAVING COUNT(*) > 1) "
                 "d") == 0,
           "a run twice on a board");
    // Each board is each install's best verified run of its period, and nothing else.
    const std::int64_t differ = count(
        db,
        "WITH v AS (SELECT install_id, metres, received_at FROM runs WHERE status = 'verified'), "
        "expected AS (SELECT 'all' AS board, '' AS period, install_id, MAX(metres) AS m FROM v GROUP BY install_id "
        "UNION ALL SELECT 'today', to_char(to_timestamp(received_at) AT TIME ZONE 'UTC', 'YYYY-MM-DD'), install_id, "
        "MAX(metres) FROM v GROUP BY 2, 3 "
        "UNION ALL SELECT 'week', to_char(to_timestamp(received_at) AT TIME ZONE 'UTC', 'IYYY-\"W\"IW'), install_id, "
        "MAX(metres) FROM v GROUP BY 2, 3) "
        "SELECT COUNT(*) FROM expected e FULL JOIN (SELECT board, period, install_id, metres FROM bests WHERE board "
        "<> 'daily') b USING (board, period, install_id) WHERE e.m IS DISTINCT FROM b.metres");
    expect(differ == 0, std::to_string(differ) + " board entries differ from the runs table");
    expect(count(db,
                 "SELECT COUNT(*) FROM bests b JOIN runs r ON r.id = b.run_id WHERE r.status <> 'verified' OR "
                 "r.install_id <> b.install_id OR r.metres <> b.metres") == 0,
           "a board entry whose run is not that install's verified run of that distance");

    // The board as players read it through the balancer: the table's order, no install twice.
    Client c(args.get("--server"));
    const auto served = c.send(http::verb::get, "/v1/boards/all?limit=100").json();
    const auto q = db.run(
        "SELECT install_id, metres, run_id FROM bests WHERE board = 'all' AND period = '' ORDER BY metres DESC, at, "
        "install_id LIMIT 100");
    std::set<std::int64_t> installs;
    bool same = served.is_object() && served.contains("entries") &&
                served["entries"].size() == static_cast<std::size_t>(q.rows());
    for (int r = 0; same && r < q.rows(); ++r) {
        const auto& e = served["entries"][static_cast<std::size_t>(r)];
        same = e.value("metres", -1) == q.integer(r, 1) && e.value("run", std::int64_t{-1}) == q.integer(r, 2) &&
               installs.insert(q.integer(r, 0)).second;
    }
    expect(same, "the board served is not the board stored: " + served.dump().substr(0, 200));

    std::int64_t attempts = 0;
    for (const std::int64_t run : ids) {
        attempts += count(db, "SELECT COUNT(*) FROM runs WHERE id = " + std::to_string(run) + " AND attempts > 1");
    }
    std::printf(
        "checked: %d accepted, %d ranked once, %d refused with their reason, %d lost, %lld taken again after a "
        "lease ran out; %s\n",
        accepted, ranked, refused, lost, static_cast<long long>(attempts),
        failures.empty() ? "every invariant held" : "INVARIANTS BROKEN");
    for (const auto& f : failures) std::printf("  broken: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
}  // namespace cluster_load
