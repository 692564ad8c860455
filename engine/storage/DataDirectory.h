#pragma once
// Finds the folder that holds the player's data (settings, logs) and creates it when it is missing.

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class DataDirectory {
public:
    // A non-empty overrideFolder (the --data-dir flag) wins; otherwise $XDG_DATA_HOME/<appName> when that
    // variable holds an absolute path, as the XDG base directory rules ask, else
    // $HOME/.local/share/<appName>. The folder given back is absolute.
    static Result<std::filesystem::path> Resolve(std::string_view appName,
                                                 const std::filesystem::path& overrideFolder);
};

}  // namespace engine
