// bundlepack: writes one resource bundle file from packaged files, with the inverted prefix of the build
// settings, in the form AssetBundleManager reads.
//
// Entries are named by resource path with extension and "/" between folders: "MainWindow.json" is the
// window template MainWindow, "Atlas/Reward.json" beside "Atlas/Reward.png" is the atlas "Atlas/Reward",
// anything else stays bytes under its name. "--entry NAME=FILE" adds one file; "--folder DIR[=PREFIX]"
// adds every file under DIR, named by its path below DIR (after PREFIX and "/" when one is given).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/core/Result.h"
#include "game/app/GameSettings.h"
#include "game/resources/BundleWriter.h"

namespace {

struct Source {
    std::string path;
    std::filesystem::path file;
};

// "NAME=FILE": the part before the first "=" is the entry's name, the rest the file.
std::pair<std::string, std::string> SplitPair(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) return {std::string(), argument};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

engine::Result<std::vector<Source>> FolderSources(const std::string& argument) {
    // The folder comes first here: "DIR=PREFIX".
    const std::size_t equals = argument.find('=');
    const std::filesystem::path folder = argument.substr(0, equals);
    const std::string prefix = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return engine::Error{folder.string() + ": not a folder"};
    std::vector<Source> sources;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!item.is_regular_file()) continue;
        std::string relative = std::filesystem::relative(item.path(), folder).generic_string();
        sources.push_back({prefix.empty() ? relative : prefix + "/" + relative, item.path()});
    }
    if (error) return engine::Error{folder.string() + ": " + error.message()};
    return sources;
}

engine::Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{file.string() + ": cannot be read"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return engine::Error{file.string() + ": cannot be read"};
    return bytes;
}

engine::Result<void> Pack(const std::vector<std::string>& entryArguments,
                          const std::vector<std::string>& folderArguments,
                          const std::filesystem::path& settingsFile, const std::filesystem::path& output) {
    engine::Result<GameSettings> settings = GameSettings::Load(settingsFile);
    if (!settings) return engine::Error{settings.ErrorMessage()};

    std::vector<Source> sources;
    for (const std::string& argument : entryArguments) {
        auto [path, file] = SplitPair(argument);
        if (path.empty() || file.empty())
            return engine::Error{"--entry wants NAME=FILE, got \"" + argument + "\""};
        sources.push_back({path, file});
    }
    for (const std::string& argument : folderArguments) {
        engine::Result<std::vector<Source>> found = FolderSources(argument);
        if (!found) return engine::Error{found.ErrorMessage()};
        sources.insert(sources.end(), found.Value().begin(), found.Value().end());
    }
    // Directory walks come in no fixed order; sorting keeps the bytes of the same files the same.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.path < b.path; });
    auto duplicate = std::adjacent_find(sources.begin(), sources.end(),
                                        [](const Source& a, const Source& b) { return a.path == b.path; });
    if (duplicate != sources.end())
        return engine::Error{"two files for the entry " + duplicate->path + ": " + duplicate->file.string() +
                             " and " + std::next(duplicate)->file.string()};

    std::vector<BundleWriter::Entry> entries;
    for (const Source& source : sources) {
        engine::Result<std::vector<std::uint8_t>> bytes = ReadFile(source.file);
        if (!bytes) return engine::Error{bytes.ErrorMessage()};
        entries.push_back({source.path, std::move(bytes).Value()});
    }
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
    return BundleWriter::WriteFile(output, entries, settings.Value().BundlePrefixLength);
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine app("Writes a resource bundle file from packaged files, its first bytes inverted.");
    std::vector<std::string> entries;
    std::vector<std::string> folders;
    std::string settings;
    std::string output;
    app.Add("--entry", entries, "One entry, NAME=FILE (NAME with its extension, \"/\" between folders)");
    app.Add("--folder", folders, "Every file under DIR, as DIR or DIR=PREFIX");
    app.Add("--settings", settings, "Build settings file with the bundle prefix length").Required();
    app.Add("--output", output, "Bundle file to write").Required();
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;

    engine::Result<void> written = Pack(entries, folders, settings, output);
    if (!written) {
        std::cerr << "bundlepack: " << written.ErrorMessage() << '\n';
        return 1;
    }
    std::cout << "bundlepack: " << output << '\n';
    return 0;
}
