// The HTTP client's worker on libcurl: one easy handle per exchange, the system's CA certificates.
#include "platform/network/http_client.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/world.h"
#include "platform/network/curl_library.h"

namespace engine::network {

namespace {

// libcurl hands over the body in pieces of any size, so each is appended. The returned count must
// equal the bytes received: a smaller one makes libcurl abort the transfer with a write error.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Runs once for each header line, which is not null-terminated, hence the copy. The name is
// matched without regard to case and atoi skips the blank after it: "Retry-After: 120" stores 120,
// while the date form of the header gives 0.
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

// A result other than 0 makes libcurl abort the transfer, so easy_perform returns an error and the
// answer keeps status 0.
int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* ask = static_cast<const std::function<bool()>*>(stopping);
    return (*ask && (*ask)()) ? 1 : 0;
}

}  // namespace

// State shared by the callers and the worker. The lock guards jobs; stopping and pending are
// atomic because they are also read without it.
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
    Shared* s = shared_.get();
    World* w = &world_;
    s->worker = std::thread([s, w] {
        const std::function<bool()> stopping = [s] { return s->stopping.load(); };
        for (;;) {
            Shared::Job job;
            {
                std::unique_lock<std::mutex> hold(s->lock);
                // The condition is tested before sleeping, so a job queued while the worker was
                // busy is found without a new wake-up.
                s->wake.wait(hold, [s] { return s->stopping || !s->jobs.empty(); });
                if (s->stopping) return;
                job = std::move(s->jobs.front());
                s->jobs.pop_front();
            }
            // Runs without the lock, so send() does not wait for an exchange to end.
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
        // Set under the lock although atomic: otherwise it could change between the worker's test
        // and its sleep, the notification would be lost and join() would wait forever.
        shared_->stopping = true;
        shared_->jobs.clear();
    }
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) shared_->worker.join();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> done) {
    // Counted before the job is visible to the worker, so the decrement for its answer cannot come
    // first.
    shared_->pending.fetch_add(1);
    {
        const std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->jobs.push_back({std::move(request), std::move(done)});
    }
    shared_->wake.notify_one();
}

int HttpClient::pending() const { return shared_->pending.load(); }

HttpResponse HttpClient::perform(const HttpRequest& request, const std::function<bool()>& stopping) {
    HttpResponse response;
    const CurlLibrary* library = curlLibrary();
    if (!library) {
        response.error = "the HTTP library (libcurl) is not installed";
        return response;
    }
    const CurlLibrary& lib = *library;
    CURL* curl = lib.easy_init();
    if (!curl) {
        response.error = "the HTTP library could not start";
        return response;
    }
    // Starts empty so that the failure branch can tell whether libcurl wrote a message.
    char message[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = lib.slist_append(headers, (name + ": " + value).c_str());
    // An empty Expect spares a round trip before a run's upload.
    headers = lib.slist_append(headers, "Expect:");
    lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Replaces only the verb sent; the options below decide whether a body goes with it.
    lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "GET") lib.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
        // libcurl keeps this pointer without copying, so the request must stay unchanged until
        // easy_perform returns. The explicit size lets a body contain zero bytes.
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Whole milliseconds: 2.5 seconds become 2500. Connecting counts towards this total and may
    // use all of it.
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 comes back as the answer's status.
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, readRetryAfter);
    lib.easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfterSeconds);
    if (stopping) {
        lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
        lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
        // Progress calls are off by default; without this line stopWhenAsked would not run.
        lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = lib.easy_perform(curl);
    // CURLE_OK means the exchange completed, whatever the HTTP status: a 404 lands here with its
    // body.
    if (code == CURLE_OK) {
        long status = 0;
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        // curl's message names the host and the fault, never a header.
        response.error = message[0] != '\0' ? message : lib.easy_strerror(code);
        // A transfer cut midway may have left part of a body.
        response.body.clear();
    }
    // Freed only now because the handle refers to this list during the transfer.
    lib.slist_free_all(headers);
    lib.easy_cleanup(curl);
    return response;
}

int networkReturns() { return 0; }

}  // namespace engine::network
