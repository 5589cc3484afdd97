// The corpus: run tokens asked of the service, a run played by the game's autopilot for each, one in
// ten of them tampered with, kept in a folder with an index.
#include <atomic>
#include <cstdio>
#include <thread>

#include "common.h"
#include "replay/run_record.h"

namespace cluster_load {

namespace {

std::string recordRun(std::uint32_t seed, int frames, const fs::path& scratch) {
    const fs::path data = scratch / ("game-" + std::to_string(seed));
    const std::string command = std::string(ZINTARO_PROGRAM) + " --headless --scene gameplay --autopilot --seed " +
                                std::to_string(seed) + " --frames " + std::to_string(frames) + " --data-dir " +
                                data.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(data / "runs")) return {};
    std::string body;
    for (const auto& e : fs::directory_iterator(data / "runs")) body = slurp(e.path());
    fs::remove_all(data);
    return body;
}

// The ways a player could cheat with a run file: a longer distance than was run, a tap moved, a file
// that is not a run at all. Each must be refused with its reason.
std::string tamper(const std::string& body, const std::string& how) {
    if (how == "garbage") return "not a run " + body.substr(0, std::min<std::size_t>(body.size(), 64));
    zintaro::ParsedRun parsed = zintaro::unpack(body, ZINTARO_VERSION);
    if (!parsed.run) return "unreadable " + body;
    zintaro::RunRecord run = *parsed.run;
    if (how == "metres") run.metres += 250;
    // The taps of the run's second half the other way: the pair runs elsewhere than recorded.
    for (std::size_t i = run.inputs.size() / 2; how == "tap" && i < run.inputs.size(); ++i) {
        run.inputs[i].side = -run.inputs[i].side;
        run.inputs[i].x = static_cast<float>(run.screenWidth) - run.inputs[i].x;
    }
    if (how == "tap" && run.inputs.size() < 2) run.metres += 1;
    return zintaro::pack(run);
}
}  // namespace

int corpus(const Args& args) {
    const fs::path out = args.get("--out");
    const int runs = static_cast<int>(args.number("--runs", 100));
    const int every = static_cast<int>(args.number("--tampered", 10));
    const int jobs = static_cast<int>(args.number("--jobs", 4));
    const int frames = static_cast<int>(args.number("--frames", 7200));
    fs::create_directories(out);
    const fs::path scratch = out / "scratch";
    fs::create_directories(scratch);
    struct Planned {
        std::string install, ticket;
        std::uint32_t seed = 0;
    };
    std::vector<Planned> planned(static_cast<std::size_t>(runs));
    {
        Client c(args.get("--server"));
        for (auto& p : planned) {
            const auto made = c.send(http::verb::post, "/v1/installs").json();
            if (!made.is_object() || !made.contains("token")) {
                std::fprintf(stderr, "cluster_load: the service gave no install\n");
                return 1;
            }
            p.install = made["token"];
            const auto t = c.send(http::verb::post, "/v1/runs/start", "", bearer(p.install)).json();
            p.ticket = t["run_token"];
            p.seed = t["seed"];
        }
    }
    std::vector<std::string> bodies(planned.size());
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < jobs; ++w) {
        threads.emplace_back([&] {
            for (int i; (i = next++) < runs;) {
                bodies[static_cast<std::size_t>(i)] =
                    recordRun(planned[static_cast<std::size_t>(i)].seed, frames, scratch);
            }
        });
    }
    for (auto& t : threads) t.join();
    fs::remove_all(scratch);
    static const char* const kTampers[] = {"metres", "tap", "garbage"};
    std::ofstream index(out / "index.txt");
    int tampered = 0;
    for (int i = 0; i < runs; ++i) {
        const auto index_ = static_cast<std::size_t>(i);
        if (bodies[index_].empty()) {
            std::fprintf(stderr, "cluster_load: the game recorded no run for seed %u\n", planned[index_].seed);
            return 1;
        }
        std::string how = "-";
        if (every > 0 && i % every == every - 1) how = kTampers[(tampered++) % 3];
        const std::string body = how == "-" ? bodies[index_] : tamper(bodies[index_], how);
        char name[16];
        std::snprintf(name, sizeof name, "%05d", i);
        std::ofstream(out / (std::string(name) + ".zrun"), std::ios::binary) << body;
        index << name << ' ' << planned[index_].install << ' ' << planned[index_].ticket << ' ' << how << '\n';
    }
    std::printf("corpus: %d autopilot runs of up to %d frames recorded, %d of them tampered with\n", runs, frames,
                tampered);
    return 0;
}
}  // namespace cluster_load
