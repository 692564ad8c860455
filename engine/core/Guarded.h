#pragma once
// Runs a callback of game code so that an exception escaping it is logged with where it came from
// and the frame goes on.

#include <exception>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

// `where` is only evaluated when the callback fails, so naming the culprit costs nothing otherwise.
template <class F, class Where>
bool Guarded(F&& callback, Where&& where) {
    try {
        std::forward<F>(callback)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(where()) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(where()) + " failed with an unknown exception");
    }
    return false;
}

}  // namespace engine
