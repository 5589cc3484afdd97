// zintaro-server: opens the database, starts the verification workers and serves the API until
// SIGINT or SIGTERM; or runs an admin command.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "localisation/i18n_dictionary.h"
#include "server/admin.h"
#include "server/api.h"
#include "server/http_server.h"
#include "server/options.h"
#include "server/store.h"
#include "server/verification_workers.h"

using namespace zintaro::server;

namespace {

int hardwareThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 2 : static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zintaro-server: %s\n", parsed.error.c_str());
        return kExitBadCommand;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(helpText(), stdout);
        return kExitOk;
    }
    if (o.version) {
        std::printf("zintaro-server %s\n", ZINTARO_VERSION);
        return kExitOk;
    }

    const std::string database = o.database.empty() ? defaultDatabase() : o.database;
    if (o.database.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(database).parent_path(), ec);
    }
    StoreOpening opened = openStore(database);
    if (!opened.store) {
        std::fprintf(stderr, "zintaro-server: %s\n", opened.error.c_str());
        return kExitFailure;
    }
    Store& store = *opened.store;
    // The run scene's labels look up their texts; with the dictionary loaded they find them (the checks
    // of a run leave labels out, so the language does not matter to a verdict).
    zintaro::I18NDictionary::InitXML();
    const Clock clock(o.clockOffset);
    WorkerSettings workerSettings;
    workerSettings.workers = o.workers == 0 ? std::max(1, hardwareThreads() / 2) : (o.workers < 0 ? 0 : o.workers);
    if (o.role == Role::Api) workerSettings.workers = 0;
    workerSettings.leaseSeconds = o.leaseSeconds;
    if (!o.admin.empty()) return runAdmin(store, o.admin, workerSettings, clock);

    // SIGINT and SIGTERM wait for one thread of ours; every thread made after this inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Metrics metrics;
    ApiSettings apiSettings;
    apiSettings.gameVersion = ZINTARO_VERSION;
    apiSettings.site = o.site;
    apiSettings.ratePerSecond = o.rateLimit;
    apiSettings.clock = clock;
    apiSettings.healthOnly = o.role == Role::Worker;
    Api api(store, metrics, apiSettings);
    std::unique_ptr<HttpServer> http;
    try {
        const int threads = o.threads > 0 ? o.threads : std::min(8, hardwareThreads());
        http = std::make_unique<HttpServer>(api, o.host, static_cast<unsigned short>(o.port), threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zintaro-server: %s\n", e.what());
        return kExitFailure;
    }
    // The origin defaults to the address served, known once bound.
    api.setOrigin(o.origin.empty() ? "http://" + o.host + ":" + std::to_string(http->port()) : o.origin);
    VerificationWorkers workers(store, metrics, clock, workerSettings);
    workers.start();
    static const char* const kRoleNames[] = {"all", "api", "worker"};
    std::printf("zintaro-server: serving http://%s:%u/ (role %s, database %s, %d workers)\n", o.host.c_str(),
                http->port(), kRoleNames[static_cast<int>(o.role)], database.c_str(), workerSettings.workers);
    std::fflush(stdout);

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http->stop();
    });
    http->run();
    waiter.join();
    workers.stop();
    std::printf("zintaro-server: stopped\n");
    return kExitOk;
}
