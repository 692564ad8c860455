#pragma once
// The folder of the pictures and atlases that the UI tests load.

#include <filesystem>

namespace engine {

inline const std::filesystem::path kData = std::filesystem::path(TEST_SOURCE_DIR) / "engine/ui/data";

}  // namespace engine
