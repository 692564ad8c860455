#pragma once
// Opens the store a --database address names: "sqlite:PATH" for one machine; other kinds of database
// come with the servers that share one.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "server/GameStore.h"

class StoreAddress {
public:
    static engine::Result<std::unique_ptr<GameStore>> Open(std::string_view address);
};
