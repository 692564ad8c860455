#pragma once
// What the server counts for its operator, written in Prometheus's text format: requests by path and
// status, a latency histogram, and the withdrawals still waiting to be paid.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class ServerMetrics {
public:
    // `path` should be one of a fixed set (the caller folds unknown paths into one), so the number of
    // series stays bounded.
    void Record(const std::string& path, int status, double seconds);
    std::string Text(std::int64_t openWithdrawals) const;

private:
    static constexpr std::array<double, 12> Bounds = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                      0.05,   0.1,   0.25,  0.5,   1.0,  2.5};

    mutable std::mutex mutex;
    std::map<std::pair<std::string, int>, std::uint64_t> requests;
    std::array<std::uint64_t, Bounds.size()> buckets{};
    std::uint64_t count = 0;
    double sum = 0;
};
