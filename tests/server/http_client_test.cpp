// The engine's HTTP client against a real server: answers, refusals, no server, a server that never
// answers, and answers handed to the world between frames.
#include "platform/network/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/world.h"
#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

// A loopback port that takes connections into its backlog and never answers; the port, the socket.
std::pair<unsigned short, int> silentPort() {
    // The caller owns the returned socket and must close it.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one, and getsockname below reads back
    // which.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The system completes connections into the backlog without accept being called. A client
    // therefore connects at once and then waits for an answer that never comes.
    listen(s, 4);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    return {ntohs(a.sin_port), s};
}

// A port nothing listens on: one that was bound and let go.
unsigned short closedPort() {
    // Once the socket is closed, a connection to that port is refused, unlike one to the silent
    // port.
    const auto [port, s] = silentPort();
    close(s);
    return port;
}

// The two-second limit keeps a stuck server from holding up the tests; cases about timing set
// their own.
HttpRequest to(unsigned short port, std::string method, std::string path, std::string body = "") {
    HttpRequest r;
    r.method = std::move(method);
    r.url = "http://127.0.0.1:" + std::to_string(port) + path;
    r.body = std::move(body);
    r.timeoutSeconds = 2.0;
    return r;
}

// These requests use the blocking call, which needs no world and no frames.
TEST(HttpClient, AnswersRefusalsAndNoServer) {
    ServerProcess server;
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    const HttpResponse health = HttpClient::perform(to(server.port(), "GET", "/health"));
    EXPECT_EQ(health.status, 200) << health.error;
    EXPECT_NE(health.body.find("ok"), std::string::npos);

    const HttpResponse made = HttpClient::perform(to(server.port(), "POST", "/v1/installs"));
    // Asserted, since the token for the next request is read from this body.
    ASSERT_EQ(made.status, 201) << made.body;
    const std::string token = nlohmann::json::parse(made.body)["token"];
    HttpRequest name = to(server.port(), "PUT", "/v1/me/name", R"({"name":"Delantera"})");
    name.headers.emplace_back("Authorization", "Bearer " + token);
    EXPECT_EQ(HttpClient::perform(name).status, 200) << "a body and a header are sent";
    // This request carries no Authorization header. The 401 arrives as an ordinary status, not as
    // a failed request.
    EXPECT_EQ(HttpClient::perform(to(server.port(), "GET", "/v1/me")).status, 401) << "a refusal is an answer";
    // The header is unchanged and still valid, so the 400 can only come from the unfinished JSON.
    name.body = "{";
    EXPECT_EQ(HttpClient::perform(name).status, 400);

    const HttpResponse none = HttpClient::perform(to(closedPort(), "GET", "/health"));
    // Status 0 means that no HTTP answer was received; the reason is in the error text.
    EXPECT_EQ(none.status, 0);
    EXPECT_FALSE(none.error.empty());

    const auto [port, socket] = silentPort();
    HttpRequest slow = to(port, "GET", "/health");
    slow.timeoutSeconds = 0.3;
    const auto began = std::chrono::steady_clock::now();
    const HttpResponse silent = HttpClient::perform(slow);
    EXPECT_EQ(silent.status, 0) << "a server that never answers runs out of time";
    // Far above the 0.3 seconds asked for, so that a slow machine still passes.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    close(socket);
}

// The counters and the world are declared before the client and outlive it, because the callbacks
// write to the counters by reference.
TEST(HttpClient, AnswersReachTheWorldBetweenFramesAndNeverAfterTheClientIsGone) {
    ServerProcess server;
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    engine::World world;
    int answered = 0;
    int status = 0;
    {
        // Held by pointer so that the test chooses the moment of destruction.
        auto owned = std::make_unique<HttpClient>(world);
        HttpClient& client = *owned;
        client.send(to(server.port(), "GET", "/health"), [&](HttpResponse r) {
            // The callback must run with this world as the current one.
            EXPECT_EQ(engine::World::exists() ? &engine::World::current() : nullptr, &world);
            status = r.status;
            ++answered;
        });
        EXPECT_EQ(client.pending(), 1);
        // Long enough for a local answer to arrive, while no frame has run to deliver it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(answered, 0) << "only a frame hands answers over";
        // Up to 500 frames with 5 ms pauses, at least 2.5 seconds in all, ending at the first
        // answer.
        for (int i = 0; i < 500 && answered == 0; ++i) {
            world.runFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(client.pending(), 0);

        // A request to a server that never answers, still under way when the client goes.
        const auto [port, socket] = silentPort();
        HttpRequest slow = to(port, "GET", "/health");
        // With 30 seconds allowed, finishing within 3 shows that destruction cut the request short
        // and did not wait for its timeout.
        slow.timeoutSeconds = 30.0;
        client.send(slow, [&](HttpResponse) { ++answered; });
        // This one has time to be answered, but no frame runs before the client goes, so its
        // callback must be dropped too.
        client.send(to(server.port(), "GET", "/health"), [&](HttpResponse) { ++answered; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto began = std::chrono::steady_clock::now();
        owned.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3)) << "stopping cuts it short";
        // Closed only after the client is gone; closing it earlier would end the slow request by
        // itself.
        close(socket);
    }
    // Frames are what deliver answers, so these would expose a leftover one: the count must stay
    // at 1 from the first request.
    for (int i = 0; i < 10; ++i) world.runFrame(1.0 / 60.0);
    EXPECT_EQ(answered, 1) << "no answer after the client is gone";
}

}  // namespace
