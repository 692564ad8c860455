#pragma once
// Token buckets by key in this process's memory: a key may make `burst` requests at once and `perSecond`
// on average; a request beyond that is refused until the bucket refills.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/RequestLimiter.h"

class RateLimiter : public RequestLimiter {
public:
    RateLimiter(double perSecond, double burst);
    engine::Result<bool> Allow(const std::string& key, std::int64_t nowMilliseconds) override;

private:
    struct Bucket {
        double tokens;
        std::int64_t updated;
    };
    // Buckets that have refilled say nothing a new bucket would not, so they are dropped when the map
    // grows past this, which bounds the memory a flood of addresses can take.
    static constexpr std::size_t SweepAbove = 100000;

    double perMillisecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};
