// levelpack: checks a level source, written as plain level JSON, and seals it into the package as the
// board reads it. The level number is the file's name: "00007.json" becomes the resource "Level/00007".

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Result.h"
#include "game/app/GameSettings.h"
#include "game/board/LevelFile.h"
#include "game/net/Utils.h"
#include "tools/levelpack/LevelCheck.h"

namespace {

engine::Result<int> LevelNumber(const std::filesystem::path& source) {
    const std::string stem = source.stem().string();
    int number = 0;
    // from_chars takes leading zeros but no blanks or plus sign, so 00007 gives 7. The end test
    // turns away 7a, the error test an empty or overflowing number, and the lower bound 0 and
    // negatives.
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (error != std::errc{} || end != stem.data() + stem.size() || number < 1)
        return engine::Error{"the file name must be the level number, such as 00007.json"};
    return number;
}

// Nothing is written until the level has passed its checks and the sealed text has been opened
// again, so a refused level leaves an earlier packed file as it was.
engine::Result<std::filesystem::path> Pack(const std::filesystem::path& source,
                                           const std::filesystem::path& settingsFile,
                                           const std::filesystem::path& package) {
    engine::Result<int> number = LevelNumber(source);
    if (!number) return engine::Error{number.ErrorMessage()};
    std::ifstream in(source, std::ios::binary);
    if (!in) return engine::Error{"cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    engine::Result<LevelInfo> level = LevelCheck::Read(text.str());
    if (!level) return engine::Error{level.ErrorMessage()};
    if (engine::Result<void> checked = LevelCheck::Check(level.Value(), number.Value()); !checked)
        return engine::Error{checked.ErrorMessage()};

    engine::Result<GameSettings> settings = GameSettings::Load(settingsFile);
    if (!settings) return engine::Error{settings.ErrorMessage()};
    // Seal and Open are given no key, so the one from the settings is stored in this static before
    // either is called.
    CoreUtils::Utils::AESKey = settings.Value().ResourceKey;
    engine::Result<std::string> sealed = LevelFile::Seal(level.Value());
    if (!sealed) return engine::Error{sealed.ErrorMessage()};
    // The board opens the file with the same reader, so what it would refuse never reaches the package.
    if (engine::Result<LevelInfo> opened = LevelFile::Open(sealed.Value()); !opened)
        return engine::Error{"the sealed file does not open: " + opened.ErrorMessage()};

    // The name comes from the parsed number, so 7.json and 00007.json write to the same file.
    std::filesystem::path file = package / (LevelFile::Path(number.Value()) + ".txt");
    // An output stream does not create missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << sealed.Value();
    // Flushing here brings a failed write out while it can still be reported; the destructor would
    // swallow it. A file that could not be opened ends here too, as its stream stays failed.
    if (!out.flush()) return engine::Error{file.string() + ": cannot be written"};
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks a level source and seals it into the package as the board reads it."};
    std::string source;
    std::string settings;
    std::string package;
    app.add_option("level", source, "Level source, <number>.json")->required();
    app.add_option("--settings", settings, "Build settings file with the resource key")->required();
    app.add_option("--package", package, "Package folder to write into")->required();
    // On a missing option or --help this macro returns from main with the parser's own exit code.
    CLI11_PARSE(app, argc, argv);

    engine::Result<std::filesystem::path> written = Pack(source, settings, package);
    if (!written) {
        std::cerr << "levelpack: " << source << ": " << written.ErrorMessage() << '\n';
        return 1;
    }
    std::cout << "levelpack: " << source << " -> " << written.Value().string() << '\n';
    return 0;
}
