// Beast sessions: read the header, set the body's cap from the route, read the body, answer, repeat.
#include "server/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zintaro::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Waiting for a request, reading its header and reading its body share one such allowance, as
// onHeader does not renew it; write() starts a fresh one.
constexpr auto kReadTimeout = std::chrono::seconds(30);

// One connection, with one operation pending at a time: readHeader, onHeader, onBody, write, then
// readHeader again while the connection is kept alive. Each pending handler holds a shared_ptr to
// the session, which is what keeps it alive, so it must be made with make_shared. The Api is held
// by reference and must outlive it.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Api& api) : stream_(std::move(socket)), api_(api) {}

    void start() { readHeader(); }

private:
    void readHeader() {
        // A parser serves a single message, so each request gets a new one. buffer_ is kept, since
        // it may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // The body's cap is set once the route is known; until then a large Content-Length must not
        // fail the header's read (the peer gets its 413 instead). Not boost::none: Boost 1.74 compares
        // the length with an empty limit as larger and refuses every body.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(kReadTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec) {
        if (ec) return close();
        const auto& header = parser_->get();
        const std::size_t limit = api_.bodyLimit(std::string(header.method_string()), std::string(header.target()));
        // A declared length above the limit is refused before the body is read; one equal to it
        // passes. A chunked body declares no length, so the parser's own limit below stops it
        // while reading, and onBody turns that error into the same 413.
        if (const auto length = parser_->content_length(); length && *length > limit) { return refuseTooLarge(limit); }
        parser_->body_limit(limit);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this(), limit](beast::error_code e, std::size_t) { self->onBody(e, limit); });
    }

    void onBody(beast::error_code ec, std::size_t limit) {
        if (ec == http::error::body_limit) return refuseTooLarge(limit);
        if (ec) return close();
        const auto& in = parser_->get();
        Request request;
        request.method = std::string(in.method_string());
        request.target = std::string(in.target());
        for (const auto& field : in) {
            std::string name(field.name_string());
            // Request::header() looks names up in lower case exactly as given. The cast matters
            // because std::tolower is undefined for negative values.
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // When a field is repeated, the later value replaces the earlier one.
            request.headers[name] = std::string(field.value());
        }
        request.body = in.body();
        beast::error_code addressError;
        // The peer may already be gone; the error_code form then yields "unknown" instead of
        // throwing out of the handler.
        const auto peer = stream_.socket().remote_endpoint(addressError);
        request.address = addressError ? "unknown" : peer.address().to_string();
        keepAlive_ = in.keep_alive();
        head_ = in.method() == http::verb::head;
        // The API runs right here, so a slow request occupies one of the server's threads until it
        // returns.
        write(api_.handle(request));
    }

    void refuseTooLarge(std::size_t limit) {
        // The unread body is still on its way and would be parsed as the next request, so this
        // connection cannot be used again.
        keepAlive_ = false;
        refusedUnread_ = true;
        Response r;
        r.status = 413;
        r.body = R"({"error":"the body is larger than )" + std::to_string(limit) + R"( bytes"})";
        write(r);
    }

    void write(const Response& r) {
        // async_write only refers to the message, so the handler shares its ownership until the
        // write is done. 11 stands for HTTP/1.1.
        auto out = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), 11);
        out->set(http::field::server, "zintaro-server");
        out->set(http::field::content_type, r.contentType);
        out->set("X-Content-Type-Options", "nosniff");
        // These come after the defaults and set() replaces, so an answer can override any header
        // above.
        for (const auto& [name, value] : r.headers) out->set(name, value);
        out->body() = r.body;
        out->keep_alive(keepAlive_);
        // Derives Content-Length from the body, so the body must be in place first.
        out->prepare_payload();
        if (head_) {
            // HEAD: the length the body would have, and no body.
            const std::size_t length = out->body().size();
            out->body().clear();
            out->content_length(length);
        }
        stream_.expires_after(kReadTimeout);
        http::async_write(stream_, *out, [self = shared_from_this(), out](beast::error_code ec, std::size_t) {
            if (ec) return self->close();
            // Must be tested before keepAlive_, which is false after a refusal too and would close
            // at once.
            if (self->refusedUnread_) return self->drainThenClose();
            if (!self->keepAlive_) return self->close();
            self->readHeader();
        });
    }

    // After refusing a body it did not read, the rest of it is read and dropped for a while before
    // closing, so that the peer, still sending, gets the answer rather than a reset connection.
    void drainThenClose() {
        beast::error_code ec;
        // Ends our side so the peer sees the answer is complete, while receiving stays possible.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.expires_after(std::chrono::seconds(2));
        drain_.resize(64 * 1024);
        stream_.async_read_some(asio::buffer(drain_), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            self->drainThenClose();
        });
    }

    void close() {
        // Errors are ignored, as the peer may have closed first.
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Api& api_;
    bool keepAlive_ = false;
    bool refusedUnread_ = false;
    bool head_ = false;
    std::vector<char> drain_;
};

}  // namespace

// The acceptor is built on io, so io must stay declared before it; it is then also destroyed after
// it.
struct HttpServer::State {
    State(Api& a, int n) : api(a), threads(n), io(n), acceptor(io) {}

    void accept() {
        // Each connection gets its own strand, so its handlers never overlap even though several
        // threads run io.
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                // Answers go out at once, not held back to be joined with more.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<Session>(std::move(socket), api)->start();
            }
            // A failed accept does not end the chain; a closed acceptor does.
            if (acceptor.is_open()) accept();
        });
    }

    Api& api;
    int threads;
    asio::io_context io;
    tcp::acceptor acceptor;
};

HttpServer::HttpServer(Api& api, const std::string& host, unsigned short port, int threads)
    : state_(std::make_unique<State>(api, threads < 1 ? 1 : threads)) {
    beast::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec) throw std::runtime_error("not an address: " + host);
    const tcp::endpoint endpoint(address, port);
    auto& a = state_->acceptor;
    // Each step runs only if the one before succeeded, so ec keeps the first failure for the
    // message. The address reuse option has to be set before bind to have effect on it.
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
}

// Defined here, where State is complete, because unique_ptr needs that to delete it.
HttpServer::~HttpServer() = default;

// Asks the socket rather than the settings, so port 0 gives the port the system picked.
unsigned short HttpServer::port() const { return state_->acceptor.local_endpoint().port(); }

void HttpServer::run() {
    // The first accept must be queued before io.run(), which returns at once when it has no work.
    state_->accept();
    std::vector<std::thread> more;
    // Counts from 1 because the calling thread serves too: with 4 threads, 3 are made here.
    for (int i = 1; i < state_->threads; ++i) more.emplace_back([this] { state_->io.run(); });
    state_->io.run();
    for (auto& t : more) t.join();
}

void HttpServer::stop() {
    // Posted so that the acceptor is closed on a thread running io, not on the caller's. Stopping
    // io makes every run() return without waiting for open sessions.
    asio::post(state_->io, [this] {
        beast::error_code ec;
        state_->acceptor.close(ec);
        state_->io.stop();
    });
}

}  // namespace zintaro::server
