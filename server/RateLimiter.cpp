/*
 * Refills and takes from a key's bucket under one mutex, so concurrent requests cannot spend the
 * same token.
 */
#include "server/RateLimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(double perSecond, double burst_)
    : perMillisecond(perSecond / 1000.0), burst(burst_) {}

engine::Result<bool> RateLimiter::Allow(const std::string& key, std::int64_t nowMilliseconds) {
    std::lock_guard lock(mutex);
    if (buckets.size() > SweepAbove) {
        std::erase_if(buckets, [&](const auto& entry) {
            const Bucket& b = entry.second;
            return b.tokens + static_cast<double>(nowMilliseconds - b.updated) * perMillisecond >= burst;
        });
    }
    auto [found, added] = buckets.try_emplace(key, Bucket{burst, nowMilliseconds});
    Bucket& bucket = found->second;
    if (!added) {
        // A clock that steps back adds nothing, and `updated` stays at its latest value so that no
        // span is credited twice. At 2 per second, 250 ms adds 0.5 tokens.
        const auto elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMilliseconds - bucket.updated));
        bucket.tokens = std::min(burst, bucket.tokens + elapsed * perMillisecond);
        bucket.updated = std::max(bucket.updated, nowMilliseconds);
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}
