/*
 * Declares the shared options and the checks on their values. The constructor ties each option to
 * a member, so the getters give the defaults until Parse has run. A check returns an empty string
 * to accept a value and a message to refuse it.
 */
#include "engine/app/AppOptions.h"

#include <limits>
#include <string>

namespace engine {
namespace {

// CLI11 would read "-1" as the largest unsigned number.
std::string WholeNumber(const std::string& text) {
    // Empty text needs its own test, since the search finds no foreign character in it either.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return {};
    return "Value " + text + " is not a whole number";
}

std::string CountOfFrames(const std::string& text) {
    // Ten digits cannot overflow a long long, and are more than any int holds.
    if (WholeNumber(text).empty() && text.size() <= 10) {
        const long long count = std::stoll(text);
        // 4294967296 has ten digits and so gets this far, but it is above the largest 32-bit int
        // and is refused, as is 0.
        if (count >= 1 && count <= std::numeric_limits<int>::max()) return {};
    }
    return "Value " + text + " is not a number of frames from 1 up";
}

std::string RendererName(const std::string& text) {
    if (text == "auto" || text == "accelerated" || text == "software") return {};
    return "Value " + text + " is not auto, accelerated or software";
}

}  // namespace

AppOptions::AppOptions(const std::string& description) : cli(description) {
    cli.AddFlag("--headless", headless,
                "Run without a window, drawing in memory on a clock of 1/60 s a frame");
    cli.Add("--frames", frames, "Quit after this many frames").Check(CountOfFrames).TypeName("N");
    cli.Add("--screenshot", screenshot, "Write the last frame to this PNG file on exit").TypeName("PATH");
    cli.Add("--data-dir", dataDir, "Keep settings and downloads in this folder").TypeName("DIR");
    cli.Add("--seed", seed, "Seed of the random numbers").Check(WholeNumber).TypeName("S");
    cli.Add("--renderer", renderer, "Who draws the window: auto (the cheapest here), accelerated or software")
        .Check(RendererName)
        .TypeName("auto|accelerated|software");
}

// Whatever is not one of the two names counts as auto, so a new renderer needs a line both here
// and in RendererName.
RendererChoice AppOptions::Renderer() const {
    if (renderer == "accelerated") return RendererChoice::Accelerated;
    if (renderer == "software") return RendererChoice::Software;
    return RendererChoice::Auto;
}

AppOptions::~AppOptions() = default;

std::optional<int> AppOptions::Parse(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& error) {
    return cli.Parse(argc, argv, out, error);
}

}  // namespace engine
