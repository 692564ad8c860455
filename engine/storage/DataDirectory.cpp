/*
 * Picks the data folder from the override, then XDG_DATA_HOME, then HOME, makes it absolute and
 * creates it with its missing parents.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

// An unset variable becomes an empty path, because a path cannot be built from a null pointer.
std::filesystem::path Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

}  // namespace

Result<std::filesystem::path> DataDirectory::Resolve(std::string_view appName,
                                                     const std::filesystem::path& overrideFolder) {
    std::filesystem::path folder;
    if (!overrideFolder.empty()) {
        folder = overrideFolder;
    } else if (std::filesystem::path dataHome = Environment("XDG_DATA_HOME"); dataHome.is_absolute()) {
        // A relative XDG_DATA_HOME is passed over like an unset one: with "data" there, HOME
        // "/home/me" and appName "game", the folder is /home/me/.local/share/game.
        folder = dataHome / appName;
    } else if (std::filesystem::path home = Environment("HOME"); !home.empty()) {
        folder = home / ".local" / "share" / appName;
    } else {
        return Error{"Cannot find the data folder: neither XDG_DATA_HOME nor HOME is set"};
    }

    std::error_code error;
    // Made absolute at once, so that a later change of working folder cannot move the player's data.
    folder = std::filesystem::absolute(folder, error);
    // Skipped when absolute() failed, so that its error is still the one reported below.
    if (!error) std::filesystem::create_directories(folder, error);
    if (error) return Error{"Cannot create the data folder " + folder.string() + ": " + error.message()};
    if (!std::filesystem::is_directory(folder))
        return Error{"Cannot use " + folder.string() + " as the data folder: it is not a folder"};
    return folder;
}

}  // namespace engine
