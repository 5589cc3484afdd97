// The browser build's HTTP client for now: every request answers that no server could be reached.
#include "platform/core/world.h"
#include "platform/network/http_client.h"

namespace engine::network {

struct HttpClient::Shared {
    int pending = 0;
};

HttpClient::HttpClient(World& world) : shared_(std::make_shared<Shared>()), world_(world) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    ++shared_->pending;
    std::weak_ptr<Shared> alive = shared_;
    world_.post([alive, done = std::move(done), request = std::move(request)] {
        const std::shared_ptr<Shared> s = alive.lock();
        if (!s) return;
        --s->pending;
        if (done) done(perform(request));
    });
}

int HttpClient::pending() const { return shared_->pending; }

HttpResponse HttpClient::perform(const HttpRequest&, const std::function<bool()>&) {
    HttpResponse response;
    response.error = "this build has no HTTP client yet";
    return response;
}

}  // namespace engine::network
