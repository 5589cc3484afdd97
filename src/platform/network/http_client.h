// HTTP(S) requests made off the frame's path: a worker thread sends them, the answers reach the world
// between frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace engine::network {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    // Name and value; a value may be a secret (a bearer token): nothing of a request is ever logged.
    std::vector<std::pair<std::string, std::string>> headers;
    // The whole exchange, connecting included.
    double timeoutSeconds = 10.0;
};

struct HttpResponse {
    // 0 when no answer came (no connection, a timeout, the client stopping); error then says why.
    int status = 0;
    std::string body;
    std::string error;
    // Seconds of a Retry-After header, 0 without one.
    int retryAfterSeconds = 0;
    bool answered() const { return status != 0; }
};

class HttpClient {
public:
    // Answers are posted to `world`, which must outlive the client.
    explicit HttpClient(World& world);
    // Stops the worker: a request under way is cut short, the queued ones are dropped unanswered.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; `done` runs on the world's thread at the start of a later frame, never inside
    // this call. Requests are sent one at a time, in the order they were queued.
    void send(HttpRequest request, std::function<void(HttpResponse)> done);
    // Requests queued or under way whose answers have not been handed over yet.
    int pending() const;

    // The one exchange, on the calling thread (the worker's body; tests).
    static HttpResponse perform(const HttpRequest& request, const std::function<bool()>& stopping = {});

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    World& world_;
};

// How many times the device has said that its network came back (the browser's "online" event), so that
// what waits for a network can try again at once; always 0 where the device does not tell.
int networkReturns();

}  // namespace engine::network
