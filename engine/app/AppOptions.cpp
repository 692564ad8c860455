#include "engine/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <limits>

namespace engine {
namespace {

// CLI11 would read "-1" as the largest unsigned number.
const CLI::Validator WholeNumber(
    [](std::string& text) -> std::string {
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return {};
        return "Value " + text + " is not a whole number";
    },
    "");

}  // namespace

AppOptions::AppOptions(const std::string& description) : cli(std::make_unique<CLI::App>(description)) {
    cli->add_flag("--headless", headless,
                  "Run without a window, drawing in memory on a clock of 1/60 s a frame");
    cli->add_option("--frames", frames, "Quit after this many frames")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()).description(""))
        ->type_name("N");
    cli->add_option("--screenshot", screenshot, "Write the last frame to this PNG file on exit")
        ->type_name("PATH");
    cli->add_option("--data-dir", dataDir, "Keep settings and downloads in this folder")->type_name("DIR");
    cli->add_option("--seed", seed, "Seed of the random numbers")->check(WholeNumber)->type_name("S");
    cli->failure_message(CLI::FailureMessage::help);
}

AppOptions::~AppOptions() = default;

std::optional<int> AppOptions::Parse(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& error) {
    try {
        cli->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli->exit(e, out, error);
    }
    return std::nullopt;
}

}  // namespace engine
