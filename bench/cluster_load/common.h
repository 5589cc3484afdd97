// What the parts of the cluster's load generator share: its command line, its HTTP client, the corpus on
// disk, latencies, and the commands themselves.
#pragma once

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cluster_load {

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

inline double since(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}
inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
struct Args {
    std::map<std::string, std::string> values;
    std::string get(const std::string& name, const std::string& fallback = "") const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    double number(const std::string& name, double fallback) const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : std::atof(it->second.c_str());
    }
};

struct Answer {
    int status = 0;  // 0: no answer (the connection failed)
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};
// A kept-alive connection to HOST:PORT, opened again after a failure.
class Client {
public:
    explicit Client(const std::string& server) {
        const auto colon = server.rfind(':');
        host_ = server.substr(0, colon);
        port_ = static_cast<unsigned short>(std::stoi(server.substr(colon + 1)));
    }
    Answer send(http::verb verb, const std::string& target, const std::string& body = "",
                const std::vector<std::pair<std::string, std::string>>& headers = {});

private:
    std::string host_;
    unsigned short port_ = 0;
    boost::asio::io_context io_;
    std::optional<beast::tcp_stream> stream_;
    beast::flat_buffer buffer_;
};
inline std::vector<std::pair<std::string, std::string>> bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}
// One recorded run of the corpus: whose it is, the run token it answers, and how it was tampered with.
struct Entry {
    std::string install, ticket, tamper;  // tamper: "" for an honest run
    std::string body;
};
std::vector<Entry> readCorpus(const fs::path& dir);

struct Latencies {
    std::mutex mutex;
    std::vector<double> seconds;
    void add(double s) {
        std::lock_guard lock(mutex);
        seconds.push_back(s);
    }
    std::string summary(double elapsed) {
        std::lock_guard lock(mutex);
        char text[128];
        std::snprintf(text, sizeof text, "%zu (%.1f/s, p50 %.1f ms, p99 %.1f ms)", seconds.size(),
                      static_cast<double>(seconds.size()) / std::max(elapsed, 1e-3), percentile(seconds, 0.5) * 1e3,
                      percentile(seconds, 0.99) * 1e3);
        return text;
    }
};

// The commands, each given the words after its name.
int corpus(const Args& args);
int send(const Args& args);
int reads(const Args& args);
int drain(const Args& args);
int check(const Args& args);

}  // namespace cluster_load
