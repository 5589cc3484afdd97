// Fuzz target: a request of any body to one of the API's routes (the first byte picks the route and
// whether the install's token goes with it), answered by the API over a real store. Every answer must
// be a status the API gives and, for JSON, text that parses.
#include <array>

#include "fuzz_files.h"
#include "server/api.h"
#include "server/sqlite_store.h"

namespace {

struct Route {
    const char* method;
    const char* target;
};
constexpr std::array<Route, 14> kRoutes = {{
    {"POST", "/v1/installs"},
    {"PUT", "/v1/me/name"},
    {"POST", "/v1/runs/start"},
    {"POST", "/v1/runs"},
    {"POST", "/v1/me/achievements"},
    {"POST", "/v1/events"},
    {"GET", "/v1/boards/all?view=around&limit=5"},
    {"GET", "/v1/boards/today?offset=3"},
    {"GET", "/v1/daily"},
    {"GET", "/v1/me/export"},
    {"GET", "/v1/runs/1"},
    {"GET", "/v1/runs/1/file"},
    {"GET", "/v1/me/runs"},
    {"DELETE", "/v1/me"},
}};

struct Service {
    zintaro::server::SqliteStore store{(fuzz::scratch() / "server.db").string()};
    zintaro::server::Metrics metrics;
    zintaro::server::Api api{store, metrics, [] {
                                 zintaro::server::ApiSettings s;
                                 s.gameVersion = ZINTARO_VERSION;
                                 s.ratePerSecond = 1e9;
                                 return s;
                             }()};
    std::string token;
};

Service& service() {
    static Service s;
    return s;
}

// A fresh install when the last one was deleted.
const std::string& install(Service& s) {
    zintaro::server::Request r{"GET", "/v1/me", {{"authorization", "Bearer " + s.token}}, "", "127.0.0.1"};
    if (s.token.empty() || s.api.handle(r).status != 200) {
        r = {"POST", "/v1/installs", {}, "", "127.0.0.1"};
        s.token = nlohmann::json::parse(s.api.handle(r).body)["token"];
    }
    return s.token;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Service& s = service();
    const Route& route = kRoutes[data[0] % kRoutes.size()];
    zintaro::server::Request request{
        route.method, route.target, {}, std::string(fuzz::asText(data + 1, size - 1)), "127.0.0.1"};
    if (data[0] & 0x80) request.headers["authorization"] = "Bearer " + install(s);
    if (data[0] & 0x40) request.headers["run-token"] = "unknown";
    const zintaro::server::Response answer = s.api.handle(request);
    const int st = answer.status;
    if (st != 200 && st != 201 && st != 202 && st != 400 && st != 401 && st != 403 && st != 404 && st != 405 &&
        st != 409 && st != 429) {
        __builtin_trap();  // a 5xx: the API failed on what a stranger sent
    }
    if (answer.contentType == "application/json" && nlohmann::json::parse(answer.body, nullptr, false).is_discarded()) {
        __builtin_trap();
    }
    return 0;
}
