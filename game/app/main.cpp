// tilematch: the game. Boots from the package, serves itself on loopback unless a game server is named, and
// opens the loading screen; with --autoplay a bot plays the current level (and with --last the levels up
// to that one) and prints one line per level.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/app/AppOptions.h"
#include "game/app/GameBoot.h"
#include "game/platform/DesktopAndroidLayer.h"

// Fills the options with defaults, lets the command line overwrite them, turns the words among
// them into values and hands all of it to GameBoot, whose Run gives the exit code.
int main(int argc, char** argv) {
    engine::AppOptions appOptions("The tile-match game.");
    GameBoot::Options options;
    options.package = TILEMATCH_PACKAGE_DIR;
    options.settingsFile = TILEMATCH_SETTINGS_FILE;
    const char* lang = std::getenv("LANG");
    // getenv gives null when LANG is unset, and a string must not be built from null. A value such
    // as en_US.UTF-8 is passed on with its suffix.
    options.locale = lang ? lang : "en_US";
    int level = 0;
    int last = 0;
    engine::CommandLine& cli = appOptions.Cli();
    cli.Add("--package", options.package, "Package folder with the UI root, the bundles and the levels");
    cli.Add("--settings", options.settingsFile, "Build settings file");
    cli.Add("--locale", options.locale, "Device locale as ll_CC, for the language of the texts");
    const engine::CommandLine::Option levelOption =
        cli.Add("--level", level, "Level to play (1 to 2000); stored as the current one");
    cli.AddFlag("--autoplay", options.autoplay, "A bot plays the level through the screen");
    const engine::CommandLine::Option lastOption =
        cli.Add("--last", last, "With --autoplay: play on up to this level");
    std::string ads = "real";
    cli.Add("--ads", ads,
            "Ads on this computer: none (never ready), instant (watched within a frame) or real")
        .Check([](const std::string& value) {
            // A check answers with an empty string for an accepted word and with the complaint for
            // a refused one.
            return DesktopAndroidLayer::ParseAds(value) ? std::string() : "must be none, instant or real";
        });
    std::string playerKind = "paid";
    cli.Add("--player-kind", playerKind, "The attribution status sent at start: organic or paid")
        .Check([](const std::string& value) {
            return DesktopAndroidLayer::ParsePlayerKind(value) ? std::string() : "must be organic or paid";
        });
    cli.Add("--show-ad", options.showAd,
            "Shows an ad over the board once one is ready: rewarded, interstitial, banner or native");
    cli.Add("--server", options.serverUrl,
            "Base address of the game server (http://host:port); without it, the settings' or the embedded one");
    std::string logLevel = "error";
    cli.Add("--log-level", logLevel, "What is logged: debug, warning, assertion, exception, error or nolog")
        .Check([](const std::string& value) {
            return GameBoot::ParseLogLevel(value) ? std::string()
                                                  : "must be debug, warning, assertion, exception, error or nolog";
        });
    // A value here means that the run ends before the game boots, with that value as the exit
    // code.
    if (std::optional<int> exit = appOptions.Parse(argc, argv)) return *exit;
    // These three dereferences do not test for an empty result. The checks above use the same
    // parsers, and the default words must stay parseable too.
    options.logLevel = *GameBoot::ParseLogLevel(logLevel);
    options.ads = *DesktopAndroidLayer::ParseAds(ads);
    options.playerKind = *DesktopAndroidLayer::ParsePlayerKind(playerKind);
    // Copied only when given, so that a plain start leaves the options' own defaults in place
    // instead of passing on the 0 that the locals begin with.
    if (levelOption.Given()) options.level = level;
    if (lastOption.Given()) options.last = last;

    GameBoot boot(appOptions, std::move(options));
    return boot.Run();
}
