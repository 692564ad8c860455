/*
 * Adds each answered request to counts held in memory and prints them as one text page. Recording
 * and printing take the same mutex, so a page never shows a half-recorded request; the number of
 * open withdrawals comes from the caller and is not kept.
 */
#include "server/ServerMetrics.h"

#include <sstream>

void ServerMetrics::Record(const std::string& path, int status, double seconds) {
    std::lock_guard lock(mutex);
    ++requests[{path, status}];
    // Buckets are cumulative, as the format requires: a request of 0.003 s adds one to the 0.005
    // bucket and to every larger one.
    for (std::size_t i = 0; i < Bounds.size(); ++i)
        if (seconds <= Bounds[i]) ++buckets[i];
    ++count;
    sum += seconds;
}

std::string ServerMetrics::Text(std::int64_t openWithdrawals) const {
    std::lock_guard lock(mutex);
    std::ostringstream out;
    out << "# HELP tilematch_requests_total Requests answered, by path and status.\n"
           "# TYPE tilematch_requests_total counter\n";
    for (const auto& [key, value] : requests)
        out << "tilematch_requests_total{path=\"" << key.first << "\",status=\"" << key.second << "\"} "
            << value << "\n";
    out << "# HELP tilematch_request_duration_seconds Time from a request's arrival to its reply.\n"
           "# TYPE tilematch_request_duration_seconds histogram\n";
    for (std::size_t i = 0; i < Bounds.size(); ++i)
        out << "tilematch_request_duration_seconds_bucket{le=\"" << Bounds[i] << "\"} " << buckets[i] << "\n";
    // A request slower than 2.5 s is in no bucket, so +Inf takes the total count.
    out << "tilematch_request_duration_seconds_bucket{le=\"+Inf\"} " << count << "\n"
        << "tilematch_request_duration_seconds_sum " << sum << "\n"
        << "tilematch_request_duration_seconds_count " << count << "\n"
        << "# HELP tilematch_open_withdrawals Withdrawals waiting to be paid or rejected.\n"
           "# TYPE tilematch_open_withdrawals gauge\n"
        << "tilematch_open_withdrawals " << openWithdrawals << "\n";
    return out.str();
}
