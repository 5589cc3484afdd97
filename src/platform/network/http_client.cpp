// The HTTP client's worker on libcurl: one easy handle per exchange, the system's CA certificates.
#include "platform/network/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/world.h"

namespace engine::network {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::size_t readRetryAfter(char* data, std::size_t size, std::size_t count, void* target) {
    const std::string line(data, size * count);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i]))) == name[i];
        if (same) *static_cast<int*>(target) = std::atoi(line.c_str() + name.size());
    }
    return size * count;
}

int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* ask = static_cast<const std::function<bool()>*>(stopping);
    return (*ask && (*ask)()) ? 1 : 0;
}

}  // namespace

struct HttpClient::Shared {
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::atomic<bool> stopping{false};
    std::atomic<int> pending{0};
    std::thread worker;
};

HttpClient::HttpClient(World& world) : shared_(std::make_shared<Shared>()), world_(world) {
    initialiseCurlOnce();
    Shared* s = shared_.get();
    World* w = &world_;
    s->worker = std::thread([s, w] {
        const std::function<bool()> stopping = [s] { return s->stopping.load(); };
        for (;;) {
            Shared::Job job;
            {
                std::unique_lock<std::mutex> hold(s->lock);
                s->wake.wait(hold, [s] { return s->stopping || !s->jobs.empty(); });
                if (s->stopping) return;
                job = std::move(s->jobs.front());
                s->jobs.pop_front();
            }
            HttpResponse response = perform(job.request, stopping);
            if (s->stopping) return;
            // The count drops when the answer is handed over, so pending() covers answers on their way.
            w->postFromAnyThread([s, done = std::move(job.done), response = std::move(response)]() mutable {
                s->pending.fetch_sub(1);
                if (done) done(std::move(response));
            });
        }
    });
}

HttpClient::~HttpClient() {
    {
        const std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->stopping = true;
        shared_->jobs.clear();
    }
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) shared_->worker.join();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    shared_->pending.fetch_add(1);
    {
        const std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->jobs.push_back({std::move(request), std::move(done)});
    }
    shared_->wake.notify_one();
}

int HttpClient::pending() const { return shared_->pending.load(); }

HttpResponse HttpClient::perform(const HttpRequest& request, const std::function<bool()>& stopping) {
    initialiseCurlOnce();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the HTTP library could not start";
        return response;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // An empty Expect spares a round trip before a run's upload.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readRetryAfter);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfterSeconds);
    if (stopping) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        // curl's message names the host and the fault, never a header.
        response.error = message[0] != '\0' ? message : curl_easy_strerror(code);
        response.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

int networkReturns() { return 0; }

}  // namespace engine::network
