// gallery: every window of the game in every language a device selects. For each language it boots the
// game headless as a fresh player with the embedded server, shows each window as a player meets it,
// checks the texts it drew (inside their frames, no missing glyph, no key or English left) and writes a
// contact sheet of the frames; it prints each window's findings and fails when there is any.

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/render/PngFile.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"
#include "tools/gallery/ContactSheet.h"
#include "tools/gallery/Gallery.h"

namespace {

// The locale that selects each of the seven languages; Indonesian as Android reports it, with the old code
// "in".
const std::vector<std::string> DeviceLocales = {"en_US", "in_ID", "ja_JP", "ko_KR",
                                                "zh_CN", "zh_TW", "ru_RU"};

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine cli(
        "Every window of the game in every selectable language, checked, on contact sheets.");
    std::filesystem::path out = "gallery";
    std::filesystem::path package = TILEMATCH_PACKAGE_DIR;
    std::filesystem::path settings = TILEMATCH_SETTINGS_FILE;
    std::filesystem::path templates = GALLERY_TEMPLATES_DIR;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "tilematch-gallery";
    std::string locales;
    for (const std::string& locale : DeviceLocales) locales += (locales.empty() ? "" : ",") + locale;
    cli.Add("--out", out, "Folder for the contact sheets, one PNG per language");
    cli.Add("--locales", locales, "Device locales as ll_CC, comma-separated");
    cli.Add("--package", package, "Package folder of the game");
    cli.Add("--settings", settings, "Build settings file");
    cli.Add("--templates", templates, "Window templates folder: its windows are the ones shown");
    cli.Add("--data-dir", data, "Folder for each language's fresh player data (emptied first)");
    if (std::optional<int> exit = cli.Parse(argc, argv)) return *exit;

    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "gallery: cannot make " << out << ": " << error.message() << '\n';
        return 1;
    }
    const std::vector<std::string> chosen = Split(locales);
    if (chosen.empty()) {
        std::cerr << "gallery: --locales names no locale\n";
        return 1;
    }
    // Each language boots the game anew, in a process of its own: what one boot leaves in the game's
    // process-wide state must not colour the next.
    if (chosen.size() > 1) {
        int failed = 0;
        for (const std::string& locale : chosen) {
            std::vector<std::string> arguments = {argv[0],          "--locales",        locale,
                                                  "--out",          out.string(),       "--package",
                                                  package.string(), "--settings",       settings.string(),
                                                  "--templates",    templates.string(), "--data-dir",
                                                  data.string()};
            std::vector<char*> pointers;
            for (std::string& argument : arguments) pointers.push_back(argument.data());
            pointers.push_back(nullptr);
            pid_t child = 0;
            int status = 0;
            if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, pointers.data(), environ) != 0 ||
                waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::cout << locale << ": failed\n";
                ++failed;
            }
        }
        return failed == 0 ? 0 : 1;
    }

    int windowsSeen = 0, faultyWindows = 0, brokenLanguages = 0;
    for (const std::string& locale : chosen) {
        // Named for the language the locale should show, so that a locale showing another one does not
        // write over that language's sheet.
        const std::string language =
            ToString(Gallery::ExpectedLanguage(locale).value_or(LanguageData::LanguageOfLocale(locale)));
        Gallery gallery({package, settings, templates, data / locale, locale});
        engine::Result<std::vector<Gallery::Shot>> shots = gallery.Run();
        if (!shots) {
            std::cout << language << " (" << locale << "): the game did not run: " << shots.ErrorMessage()
                      << '\n';
            ++brokenLanguages;
            continue;
        }
        int faults = 0;
        for (const Gallery::Shot& shot : shots.Value()) faults += shot.faults.empty() ? 0 : 1;
        ContactSheet sheet(language + " (" + locale + "): " + std::to_string(shots.Value().size()) +
                           " windows, " + std::to_string(faults) + " with faults");
        for (const Gallery::Shot& shot : shots.Value()) {
            ++windowsSeen;
            if (!shot.faults.empty()) ++faultyWindows;
            std::cout << language << ' ' << shot.window << ": "
                      << (shot.faults.empty() ? "ok" : std::to_string(shot.faults.size()) + " faults") << " ("
                      << shot.texts << " texts)\n";
            for (const std::string& fault : shot.faults) std::cout << "    " << fault << '\n';
            for (const std::string& note : shot.notes) std::cout << "    note: " << note << '\n';
            sheet.Add(shot.window, shot.frame, !shot.faults.empty());
        }
        const std::filesystem::path file = out / (language + ".png");
        if (engine::Result<void> written = engine::PngFile::Write(sheet.Compose(), file); !written) {
            std::cout << language << ": the contact sheet was not written: " << written.ErrorMessage()
                      << '\n';
            ++brokenLanguages;
        }
    }
    std::cout << windowsSeen - faultyWindows << " passed, " << faultyWindows + brokenLanguages << " failed\n";
    return faultyWindows + brokenLanguages == 0 ? 0 : 1;
}
