// The service's versioned API under /v1, with /health, /metrics and the browser build's files: one
// call per request, answered from the store. Authentication, strict bodies, rate limits and CORS
// are all decided here.
#pragma once

#include <filesystem>
#include <string>

#include "server/clock.h"
#include "server/http_types.h"
#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/store.h"

namespace zintaro::server {

struct ApiSettings {
    std::string gameVersion;      // the game version whose runs are accepted
    std::string origin;           // the game's own origin, the only one CORS lets in
    std::filesystem::path site;   // the browser build, served at / when set
    double ratePerSecond = 20.0;  // per address and per install
    Clock clock;
    // A worker host's server: /health and /metrics only, the API is served by others.
    bool healthOnly = false;
};

// The largest bodies read: a run file, and any other body.
inline constexpr std::size_t kRunBodyLimit = 4u << 20;
inline constexpr std::size_t kJsonBodyLimit = 16u << 10;

class Api {
public:
    Api(Store& store, Metrics& metrics, ApiSettings settings);

    Response handle(const Request& request);
    // Set before serving begins.
    void setOrigin(std::string origin) { settings_.origin = std::move(origin); }
    // How many bytes of body the request may carry, known from its method and target.
    std::size_t bodyLimit(const std::string& method, const std::string& target) const;

private:
    struct Call;
    Response route(Call& call);
    Response serveSite(const Call& call);

    Store& store_;
    Metrics& metrics_;
    ApiSettings settings_;
    RateLimiter byAddress_;
    RateLimiter byInstall_;
};

}  // namespace zintaro::server
