#pragma once
// Token buckets by key (an address, an account) that a store keeps: in one process's memory for one
// machine, in the shared database when several server processes must count together.

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

class RequestLimiter {
public:
    virtual ~RequestLimiter() = default;
    // Takes one token of `key`'s bucket; false when it is empty, an error when the count cannot be read.
    virtual engine::Result<bool> Allow(const std::string& key, std::int64_t nowMilliseconds) = 0;
};
