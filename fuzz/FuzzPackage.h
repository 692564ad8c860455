#pragma once
// What every fuzz target needs from the game around its loader: a quiet log (an error per input would
// drown the fuzzer's own output), the shipped resource key, and a package folder of its own under the
// temporary folder, made once per process, for the loaders that read their input from the package.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/log/Log.h"
#include "game/net/Utils.h"
#include "game/resources/ResourceManager.h"

class FuzzPackage {
public:
    // The key of content/settings.json, so that the seeds taken from the package open as the game opens them.
    static constexpr const char* ResourceKey = "oMUyeStcqwyDGReM";

    static FuzzPackage& Instance() {
        static FuzzPackage package;
        return package;
    }

    const std::filesystem::path& Folder() const { return folder; }

    // Writes `content` to `relative` ("/" between folders, with its extension) inside the package.
    void Write(const std::string& relative, std::string_view content) const {
        const std::filesystem::path file = folder / relative;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    FuzzPackage(const FuzzPackage&) = delete;
    FuzzPackage& operator=(const FuzzPackage&) = delete;

private:
    FuzzPackage() {
        engine::Log::SetStandardError(false);
        CoreUtils::Utils::AESKey = ResourceKey;
        std::string pattern = (std::filesystem::temp_directory_path() / "tilematch-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot create a package folder for the fuzz target");
            std::abort();
        }
        folder = pattern;
        ResourceManager::SetPackageFolder(folder);
    }
    ~FuzzPackage() {
        ResourceManager::SetPackageFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};
