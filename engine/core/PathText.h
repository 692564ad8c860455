#pragma once
// File paths as UTF-8 text for messages and C APIs, and a path with an extension added to it.

#include <filesystem>
#include <string>

namespace engine {

inline std::string PathText(const std::filesystem::path& path) {
    auto utf8 = path.u8string();
    return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
}

// Appends rather than replaces, so "Atlas/UI.v2" + ".png" keeps its ".v2".
inline std::filesystem::path WithExtension(const std::filesystem::path& basePath, const char* extension) {
    std::filesystem::path result = basePath;
    result += extension;
    return result;
}

}  // namespace engine
