#pragma once
// Finds the font files in a list of folders and builds the fallback chain for a language and weight:
// DejaVu Sans for Latin and Cyrillic, then the Noto Sans CJK face whose glyph forms suit the language.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/FontChain.h"

namespace engine {

// The faces of the Noto Sans CJK collections, by their index in the file.
enum class CjkFace { Japanese = 0, Korean = 1, SimplifiedChinese = 2, TraditionalChinese = 3 };

class FontLibrary {
public:
    static FontLibrary& Instance();

    // The package's own fonts folder first (when given), then where Debian installs the fonts.
    static std::vector<std::filesystem::path> DefaultFolders(const std::filesystem::path& packageFonts = {});
    // Japanese, Korean and Chinese by their tags ("ja", "ko-KR", "zh-Hant", "zh_TW"); anything else
    // takes the simplified Chinese forms.
    static CjkFace CjkFaceFor(std::string_view language);

    const std::vector<std::filesystem::path>& Folders() const { return folders; }
    void SetFolders(std::vector<std::filesystem::path> value);

    // Empty, with a logged error, when none of its files is in the folders. Valid until the folders
    // change.
    const FontChain& Chain(std::string_view language, bool bold);

private:
    std::optional<std::filesystem::path> Locate(const std::string& fileName);
    FontChain Build(CjkFace cjk, bool bold);

    std::vector<std::filesystem::path> folders = DefaultFolders();
    std::map<std::string, std::optional<std::filesystem::path>> located;
    std::map<std::pair<CjkFace, bool>, FontChain> chains;
};

}  // namespace engine
