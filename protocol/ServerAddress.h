#pragma once
// Whether a configured game-server or time-server base address may be used: HTTPS anywhere (its
// certificate is verified by the client), plain HTTP only to this machine.

#include <string_view>

#include "engine/core/Result.h"

class ServerAddress {
public:
    // `url` is a base address, "scheme://host[:port]" with no path.
    static engine::Result<void> Check(std::string_view url);
};
