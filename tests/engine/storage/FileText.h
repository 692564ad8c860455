#pragma once
// Whole files as texts, for tests that prepare a file on disk or look at what was written.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

inline std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace engine
