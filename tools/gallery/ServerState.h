#pragma once
// The embedded server's record of this device's account, changed in its database as the account would be
// after play the gallery does not sit through: cash earned, a level played for as long as the server
// asks before it pays.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/core/Result.h"

struct Account;

class ServerState {
public:
    // The account's cash, in US-dollar cents; the game holds the same, as the server's last reply would
    // have told it.
    static engine::Result<void> GiveCash(const std::filesystem::path& dataDir, std::int32_t cents);
    // The level being played was started this much earlier than it was.
    static engine::Result<void> BackdateLevelStart(const std::filesystem::path& dataDir,
                                                   std::int64_t milliseconds);

private:
    static engine::Result<void> Change(const std::filesystem::path& dataDir,
                                       const std::function<void(Account&)>& change);
};
