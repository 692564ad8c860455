#pragma once
// Opens the store a --database address names: "sqlite:PATH" for one machine, "postgresql://..." (a libpq
// connection URI) for several server processes that share one database.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "server/GameStore.h"

class StoreAddress {
public:
    static engine::Result<std::unique_ptr<GameStore>> Open(std::string_view address);
};
