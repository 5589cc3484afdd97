// Prometheus' text format for the counters of metrics.h.
#include "server/metrics.h"

#include <cstdio>
#include <sstream>

namespace zintaro::server {

namespace {

// Buckets are cumulative, as Prometheus expects: 0.03 s raises the five from 0.05 to 5.0, while 7
// s raises none and shows only in count and sum. The parameter is auto because Histogram is
// private to Metrics. Callers hold mutex_.
void observe(auto& h, double seconds) {
    for (std::size_t i = 0; i < Metrics::kBuckets.size(); ++i) {
        if (seconds <= Metrics::kBuckets[i]) ++h.counts[i];
    }
    ++h.count;
    h.sum += seconds;
}

std::string number(double v) {
    char buffer[32];
    // Six significant digits without trailing zeros: 5.0 becomes "5" and 0.0025 stays "0.0025".
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Labels come without braces, as in route="/v1", so that le can be joined to them with a comma.
// When they are empty, the comma goes, and the sum and count lines drop their braces as well.
void writeHistogram(std::ostringstream& out, const std::string& name, const std::string& labels, const auto& h) {
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < Metrics::kBuckets.size(); ++i) {
        out << name << "_bucket{" << labels << sep << "le=\"" << number(Metrics::kBuckets[i]) << "\"} " << h.counts[i]
            << '\n';
    }
    // The total count serves as the +Inf bucket, which takes in values above the last bound.
    out << name << "_bucket{" << labels << sep << "le=\"+Inf\"} " << h.count << '\n';
    out << name << "_sum" << (labels.empty() ? "" : "{" + labels + "}") << ' ' << number(h.sum) << '\n';
    out << name << "_count" << (labels.empty() ? "" : "{" + labels + "}") << ' ' << h.count << '\n';
}

}  // namespace

void Metrics::request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    // The first use of a route creates its zeroed histogram, and entries are not removed, so
    // callers should pass route patterns rather than raw paths.
    observe(latency_[route], seconds);
    ++status_[{route, status}];
}

void Metrics::verification(const std::string& verdict, double seconds, double now) {
    std::lock_guard lock(mutex_);
    ++verdicts_[verdict];
    observe(verifySeconds_, seconds);
    const auto second = static_cast<std::int64_t>(now);
    // A ring of 60 slots, one per second. At second 125 slot 5 is used; if it still holds second
    // 65, it is cleared before counting. The time must not be negative, or the index would be out
    // of range.
    const auto slot = static_cast<std::size_t>(second % 60);
    if (secondOf_[slot] != second) {
        secondOf_[slot] = second;
        perSecond_[slot] = 0;
    }
    ++perSecond_[slot];
}

std::string Metrics::text(std::int64_t queueDepth, double oldestJobAge, double now) {
    // Held for the whole text, so the figures under it belong to one moment; inFlight_ is atomic
    // and changes outside it.
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP zintaro_queue_depth Runs waiting for or in verification.\n# TYPE zintaro_queue_depth gauge\n"
        << "zintaro_queue_depth " << queueDepth << '\n';
    out << "# HELP zintaro_oldest_job_age_seconds Age of the oldest run waiting for verification.\n"
        << "# TYPE zintaro_oldest_job_age_seconds gauge\nzintaro_oldest_job_age_seconds " << number(oldestJobAge)
        << '\n';
    out << "# HELP zintaro_verifications_in_flight Runs being replayed now.\n"
        << "# TYPE zintaro_verifications_in_flight gauge\nzintaro_verifications_in_flight " << inFlight_.load() << '\n';
    std::uint64_t total = 0;
    out << "# HELP zintaro_verifications_total Runs verified or refused, by verdict.\n"
        << "# TYPE zintaro_verifications_total counter\n";
    for (const auto& [verdict, count] : verdicts_) {
        out << "zintaro_verifications_total{verdict=\"" << verdict << "\"} " << count << '\n';
        total += count;
    }
    out << "# HELP zintaro_rejections_total Runs refused, by reason.\n# TYPE zintaro_rejections_total counter\n";
    for (const auto& [verdict, count] : verdicts_) {
        // Every verdict other than "verified" is itself the reason for a refusal.
        if (verdict != "verified") out << "zintaro_rejections_total{reason=\"" << verdict << "\"} " << count << '\n';
    }
    std::uint64_t lastMinute = 0;
    const auto second = static_cast<std::int64_t>(now);
    for (std::size_t i = 0; i < perSecond_.size(); ++i) {
        // Slots are cleared only when written, so stale ones are skipped here: at second 125,
        // seconds 66 to 125 count and 65 does not.
        if (secondOf_[i] > second - 60 && secondOf_[i] <= second) lastMinute += perSecond_[i];
    }
    out << "# HELP zintaro_verifications_per_second Verifications a second over the last minute.\n"
        << "# TYPE zintaro_verifications_per_second gauge\n"
        << "zintaro_verifications_per_second " << number(static_cast<double>(lastMinute) / 60.0) << '\n';
    out << "# HELP zintaro_verification_seconds Time to replay and check one run.\n"
        << "# TYPE zintaro_verification_seconds histogram\n";
    writeHistogram(out, "zintaro_verification_seconds", "", verifySeconds_);
    out << "# HELP zintaro_request_seconds Time to answer a request, by route.\n"
        << "# TYPE zintaro_request_seconds histogram\n";
    for (const auto& [route, h] : latency_)
        writeHistogram(out, "zintaro_request_seconds", "route=\"" + route + "\"", h);
    out << "# HELP zintaro_requests_total Requests answered, by route and status.\n"
        << "# TYPE zintaro_requests_total counter\n";
    for (const auto& [key, count] : status_) {
        out << "zintaro_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << count
            << '\n';
    }
    return out.str();
}

}  // namespace zintaro::server
