/*
 * Turns a language tag and a weight into an ordered list of font faces by looking up fixed file
 * names in a list of folders. Chain first reduces the tag to one CJK face, so languages that share
 * a face share a chain; Build runs only for the first request of a face and weight. Underneath,
 * Locate remembers the result for each file name, found or not, so a missing file is searched for
 * and logged once. Both caches depend on the folder list and are emptied with it in SetFolders.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
    std::string list;
    for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
    return list.empty() ? "(no folders)" : list;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

std::vector<std::filesystem::path> FontLibrary::DefaultFolders(const std::filesystem::path& packageFonts) {
    std::vector<std::filesystem::path> result;
    if (!packageFonts.empty()) result.push_back(packageFonts);
    result.emplace_back("/usr/share/fonts/truetype/dejavu");
    result.emplace_back("/usr/share/fonts/opentype/noto");
    return result;
}

CjkFace FontLibrary::CjkFaceFor(std::string_view language) {
    // Starting with one empty subtag keeps back() and subtags[0] valid even for an empty tag.
    // "zh_TW" becomes {"zh", "tw"}.
    std::vector<std::string> subtags(1);
    for (unsigned char c : language) {
        if (c == '-' || c == '_')
            subtags.emplace_back();
        else
            subtags.back().push_back(static_cast<char>(std::tolower(c)));
    }
    // The search skips the first subtag, which is the language itself and not a script or region.
    auto has = [&](std::string_view subtag) {
        return std::find(subtags.begin() + 1, subtags.end(), subtag) != subtags.end();
    };
    if (subtags[0] == "ja") return CjkFace::Japanese;
    if (subtags[0] == "ko") return CjkFace::Korean;
    // A script subtag says it outright; otherwise the regions that write traditional characters.
    if (subtags[0] == "zh" && !has("hans") && (has("hant") || has("tw") || has("hk") || has("mo")))
        return CjkFace::TraditionalChinese;
    // "zh-Hans-HK" ends here too, since its script outranks its region, as do "en" and an empty
    // tag.
    return CjkFace::SimplifiedChinese;
}

void FontLibrary::SetFolders(std::vector<std::filesystem::path> value) {
    folders = std::move(value);
    // Remembered misses must go as well, or files in the new folders would stay unfound. Clearing
    // the chains ends every reference that Chain has returned.
    located.clear();
    chains.clear();
}

const FontChain& FontLibrary::Chain(std::string_view language, bool bold) {
    auto key = std::make_pair(CjkFaceFor(language), bold);
    auto it = chains.find(key);
    // Map entries stay in place when others are added, so references returned earlier survive this
    // insertion. An empty chain is kept too and not retried.
    if (it == chains.end()) it = chains.emplace(key, Build(key.first, bold)).first;
    return it->second;
}

std::optional<std::filesystem::path> FontLibrary::Locate(const std::string& fileName) {
    // An entry holding nullopt is a known miss and is returned as such, without another search or
    // log line.
    if (auto it = located.find(fileName); it != located.end()) return it->second;
    std::optional<std::filesystem::path> found;
    for (const auto& folder : folders) {
        // With an error code, a folder that is absent or cannot be read counts as not having the
        // file instead of throwing, and the next one is tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / fileName, error)) {
            found = folder / fileName;
            break;
        }
    }
    if (!found) Log::Error("font " + fileName + " is in none of the font folders: " + FolderList(folders));
    located[fileName] = found;
    return found;
}

FontChain FontLibrary::Build(CjkFace cjk, bool bold) {
    struct File {
        const char* regular;
        const char* bold;
        int index;
    };
    // The order decides which face draws a glyph both have. The CJK index is the enum's value, so
    // Korean opens face 1 of either collection.
    const File files[] = {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0},
                          {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", static_cast<int>(cjk)}};
    std::vector<FontFace> faces;
    for (const File& file : files) {
        // A missing bold file falls back to the regular weight rather than to no glyphs at all.
        std::optional<std::filesystem::path> path = bold ? Locate(file.bold) : std::nullopt;
        if (!path) path = Locate(file.regular);
        if (path) faces.push_back({*path, file.index});
    }
    if (faces.empty()) Log::Error("no font found for texts in the font folders: " + FolderList(folders));
    return FontChain(std::move(faces));
}

}  // namespace engine
