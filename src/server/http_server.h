// The HTTP/1.1 listener (Boost.Beast on Asio): keeps connections alive, caps each body at what its
// route allows before reading it, times out idle and slow peers, and hands each request to the API
// on one of its threads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/api.h"

namespace zintaro::server {

class HttpServer {
public:
    // Binds at once; throws std::runtime_error naming the address when it cannot.
    HttpServer(Api& api, const std::string& host, unsigned short port, int threads);
    ~HttpServer();

    unsigned short port() const;
    // Serves until stop() (from any thread, or a signal handler's thread).
    void run();
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zintaro::server
