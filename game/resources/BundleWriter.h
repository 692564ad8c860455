#pragma once
// Writes bundle files for the content pipeline: a zip archive of (resource path, bytes) entries with its
// first bytes inverted, the form that AssetBundleManager reads back.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class BundleWriter {
public:
    struct Entry {
        // The resource path with its extension and "/" between folders ("MainWindow.json").
        std::string path;
        std::vector<std::uint8_t> bytes;
    };

    BundleWriter() = delete;

    // The same entries give the same bytes, so that an unchanged bundle is not rebuilt downstream. Refuses an
    // empty list, an empty or duplicate path, and a path with a backslash.
    static engine::Result<std::vector<std::uint8_t>> Write(std::span<const Entry> entries, int prefixLength);
    static engine::Result<void> WriteFile(const std::filesystem::path& file, std::span<const Entry> entries,
                                          int prefixLength);
};
