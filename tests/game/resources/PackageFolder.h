#pragma once
// A package folder of the test's own under the temporary folder, made the resource manager's for the
// test's lifetime, with helpers that write its files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/PngFile.h"
#include "game/resources/ResourceManager.h"
#include "tests/engine/storage/TemporaryFolder.h"

class PackageFolder {
public:
    PackageFolder() { ResourceManager::SetPackageFolder(folder.Path()); }
    ~PackageFolder() { ResourceManager::SetPackageFolder({}); }

    const std::filesystem::path& Path() const { return folder.Path(); }

    // `relative` uses "/" and carries its extension.
    void Write(const std::string& relative, std::string_view content) const {
        const std::filesystem::path file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(folder.Path() / relative); }

    // A page of `width` x `height` pixels, each of them this colour, as the bytes of a PNG file.
    std::vector<std::uint8_t> Png(int width, int height, std::uint32_t rgba = 0xff8040ff) const {
        engine::Bitmap page(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    page.Pixel(x, y)[channel] = static_cast<std::uint8_t>(rgba >> (24 - 8 * channel));
        const std::filesystem::path file = folder.Path() / "page-scratch.png";
        EXPECT_TRUE(engine::PngFile::Write(page, file).Ok());
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(file);
        return bytes;
    }

private:
    engine::TemporaryFolder folder;
};
