#pragma once
// The secret half of an account's "UserId.Token": 256 random bits as hexadecimal, stored only as a hash.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

class AccountToken {
public:
    static engine::Result<std::string> Issue();
    // SHA-256 of the token's text, as hexadecimal: a token of 256 random bits needs no slow hash.
    static std::string Hash(std::string_view token);
};
