// The load generator's HTTP client (Beast, one kept-alive connection, opened again after a failure) and
// the corpus read back from its folder.
#include <boost/asio/connect.hpp>

#include "common.h"

namespace cluster_load {

// Any exception on the way, from connecting to parsing the response, ends in the catch and gives
// an Answer with status 0, so callers test the status and need no try of their own.
Answer Client::send(http::verb verb, const std::string& target, const std::string& body,
                    const std::vector<std::pair<std::string, std::string>>& headers) {
    try {
        if (!stream_) {
            stream_.emplace(io_);
            stream_->connect(tcp::endpoint(boost::asio::ip::make_address(host_), port_));
            stream_->socket().set_option(tcp::no_delay(true));
        }
        stream_->expires_after(std::chrono::seconds(20));
        http::request<http::string_body> req(verb, target, 11);
        req.set(http::field::host, host_);
        req.keep_alive(true);
        for (const auto& [k, v] : headers) req.set(k, v);
        req.body() = body;
        // Sets Content-Length from the body, so it has to come after the body is assigned.
        req.prepare_payload();
        http::write(*stream_, req);
        http::response<http::string_body> res;
        http::read(*stream_, buffer_, res);
        const Answer a{static_cast<int>(res.result_int()), res.body()};
        // When the server announces that it will close, the stream is dropped here and the next
        // send connects anew.
        if (!res.keep_alive()) stream_.reset();
        return a;
    } catch (const std::exception&) {
        stream_.reset();
        // A read that broke off can leave part of a response behind, which would otherwise be
        // parsed as the start of the next connection's answer.
        buffer_.clear();
        return {};
    }
}

std::vector<Entry> readCorpus(const fs::path& dir) {
    std::vector<Entry> out;
    std::ifstream index(dir / "index.txt");
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream s(line);
        Entry e;
        std::string number;
        s >> number >> e.install >> e.ticket >> e.tamper;
        // The index writes "-" for an honest run because >> splits on blanks and could not read an
        // empty field.
        if (e.tamper == "-") e.tamper.clear();
        e.body = slurp(dir / (number + ".zrun"));
        out.push_back(std::move(e));
    }
    return out;
}
}  // namespace cluster_load
