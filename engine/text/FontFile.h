#pragma once
// One font file opened once and shared by every face and size opened from it: its bytes are mapped into
// memory, so a 20 MB collection is opened once however many sizes the texts use, and only the pages that
// FreeType reads take memory (shared with the system's file cache).

#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

namespace engine {

class FontFile {
public:
    // Opened on the first call; shared while any font opened from it is alive. An error says why, for the
    // caller to name the file.
    static Result<std::shared_ptr<const FontFile>> Read(const std::filesystem::path& file);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::byte* Data() const { return static_cast<const std::byte*>(data); }
    std::size_t Size() const { return size; }

private:
    FontFile(void* data_, std::size_t size_) : data(data_), size(size_) {}

    void* data;
    std::size_t size;
};

}  // namespace engine
