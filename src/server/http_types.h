// A request and its answer as the API sees them, free of the HTTP library: what the server reads
// from the socket and writes back, and what the tests and fuzz targets hand the API directly.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zintaro::server {

struct Request {
    std::string method;                          // "GET", "POST", ...
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string address;  // the peer's address

    std::string header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string route;  // the route it answered, for the metrics ("/v1/runs/{id}")
};

}  // namespace zintaro::server
