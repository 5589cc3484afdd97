// The browser build's HTTP client: the page's own fetch, one request at a time; the answer is kept until
// the world's next frame, as the desktop's worker hands its answers over.
#include <emscripten.h>

#include <algorithm>
#include <map>

#include "platform/core/world.h"
#include "platform/network/http_client.h"

namespace engine::network {

namespace {

// A client's queue: the requests waiting, the receiver of the one under way.
struct Channel {
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    explicit Channel(World& w) : world(w) {}
    World& world;
    std::deque<Job> jobs;
    std::function<void(HttpResponse)> underWay;
    bool busy = false;
    int pending = 0;  // queued, under way, or answered and not handed over yet
};

// The exchange under way of each client, by the number the page knows it by.
struct Exchange {
    std::weak_ptr<Channel> client;
    HttpResponse response;
};
std::map<int, Exchange>& exchanges() {
    static std::map<int, Exchange> all;
    return all;
}
int lastExchange = 0;

// A header's name and value, one a line; a line break in either would split it, so it is dropped.
std::string headerLines(const HttpRequest& request) {
    std::string lines;
    for (const auto& [name, value] : request.headers) {
        if (name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            continue;
        lines += name + "\n" + value + "\n";
    }
    return lines;
}

}  // namespace

}  // namespace engine::network

// The JavaScript below is kept out of the formatter's hands: it would take === for == and =.
// clang-format off

// Starts one fetch. The answer's bytes (or the reason none came) are copied into the buffer the program
// hands out for the exchange, then the program is told; the page's own timer cuts a request short.
EM_JS(void, zintaroFetch, (int id, const char* method, const char* url, const char* headerLines,
                           const char* body, int bodyLength, int timeoutMs), {
    var lines = UTF8ToString(headerLines).split("\n");
    var headers = {};
    for (var i = 0; i + 1 < lines.length; i += 2) headers[lines[i]] = lines[i + 1];
    var verb = UTF8ToString(method);
    var init = {method : verb, headers : headers, credentials : "omit", cache : "no-store", redirect : "error"};
    if (bodyLength > 0 || verb === "POST" || verb === "PUT") init.body = HEAPU8.slice(body, body + bodyLength);
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var timedOut = false;
    var timer = setTimeout(function() {
        timedOut = true;
        if (controller) controller.abort();
    }, timeoutMs);
    if (controller) init.signal = controller.signal;
    var copy = function(which, bytes) {
        var at = Module["_zintaro_http_buffer"](id, which, bytes.length);
        if (at) HEAPU8.set(bytes, at);
    };
    var finish = function(status, retryAfter, error) {
        clearTimeout(timer);
        if (error) copy(1, new TextEncoder().encode(error));
        Module["_zintaro_http_answer"](id, status, retryAfter);
    };
    var target = UTF8ToString(url);
    fetch(target, init).then(function(response) {
        var retryAfter = parseInt(response.headers.get("Retry-After") || "0", 10) || 0;
        return response.arrayBuffer().then(function(buffer) {
            if (timedOut) return finish(0, 0, "the request to " + target + " timed out");
            copy(0, new Uint8Array(buffer));
            finish(response.status, retryAfter, "");
        });
    }).catch(function(e) {
        // The browser tells a script no more than that the request failed (no connection, refused by
        // CORS, a redirect): the reason is on its console.
        finish(0, 0, timedOut ? "the request to " + target + " timed out"
                              : "the request to " + target + " failed (" + ((e && e.message) || e) + ")");
    });
});

// The browser's word that the network is back, counted (listened for from the first call on).
EM_JS(int, zintaroNetworkReturns, (), {
    if (Module.zintaroNetworkReturns === undefined) {
        Module.zintaroNetworkReturns = 0;
        window.addEventListener("online", function() { Module.zintaroNetworkReturns++; });
    }
    return Module.zintaroNetworkReturns;
});

// clang-format on

namespace engine::network {

int networkReturns() { return zintaroNetworkReturns(); }

namespace {

void startNext(const std::shared_ptr<Channel>& s) {
    if (s->busy || s->jobs.empty()) return;
    Channel::Job job = std::move(s->jobs.front());
    s->jobs.pop_front();
    s->busy = true;
    s->underWay = std::move(job.done);
    const int id = ++lastExchange;
    exchanges()[id] = Exchange{s, {}};
    const HttpRequest& r = job.request;
    const std::string lines = headerLines(r);
    const int timeoutMs = static_cast<int>(std::max(0.001, r.timeoutSeconds) * 1000.0);
    zintaroFetch(id, r.method.c_str(), r.url.c_str(), lines.c_str(), r.body.data(), static_cast<int>(r.body.size()),
                 timeoutMs);
}

}  // namespace

struct HttpClient::Shared {
    std::shared_ptr<Channel> channel;
};

HttpClient::HttpClient(World& world)
    : shared_(std::make_shared<Shared>(Shared{std::make_shared<Channel>(world)})), world_(world) {}

// The page's fetch under way runs on; its answer finds no client and is dropped.
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    const std::shared_ptr<Channel>& s = shared_->channel;
    ++s->pending;
    s->jobs.push_back({std::move(request), std::move(done)});
    startNext(s);
}

int HttpClient::pending() const { return shared_->channel->pending; }

HttpResponse HttpClient::perform(const HttpRequest&, const std::function<bool()>&) {
    HttpResponse response;
    response.error = "the page cannot wait for an answer; its requests go through send()";
    return response;
}

}  // namespace engine::network

extern "C" {

// Where the page copies the answer's body (which 0) or the reason none came (1): `length` bytes.
EMSCRIPTEN_KEEPALIVE char* zintaro_http_buffer(int id, int which, int length) {
    const auto it = engine::network::exchanges().find(id);
    if (it == engine::network::exchanges().end() || length <= 0) return nullptr;
    std::string& target = which == 0 ? it->second.response.body : it->second.response.error;
    target.assign(static_cast<std::size_t>(length), '\0');
    return target.data();
}

// The exchange is over: its answer waits for the world's next frame.
EMSCRIPTEN_KEEPALIVE void zintaro_http_answer(int id, int status, int retryAfterSeconds) {
    using engine::network::Channel;
    auto& all = engine::network::exchanges();
    const auto it = all.find(id);
    if (it == all.end()) return;
    const std::shared_ptr<Channel> s = it->second.client.lock();
    engine::network::HttpResponse response = std::move(it->second.response);
    all.erase(it);
    if (!s) return;
    response.status = status;
    response.retryAfterSeconds = retryAfterSeconds;
    if (response.answered()) response.error.clear();
    std::function<void(engine::network::HttpResponse)> done = std::move(s->underWay);
    s->busy = false;
    std::weak_ptr<Channel> alive = s;
    s->world.postFromAnyThread([alive, done = std::move(done), response = std::move(response)]() mutable {
        const std::shared_ptr<Channel> client = alive.lock();
        if (!client) return;
        --client->pending;
        if (done) done(std::move(response));
    });
    engine::network::startNext(s);
}

}  // extern "C"
