#pragma once
// The handle StartCoroutine gives back, so that the starter can stop that one coroutine later.

#include <cstdint>

namespace engine {

struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

}  // namespace engine
