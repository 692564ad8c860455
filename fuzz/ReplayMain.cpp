// Runs the fuzz target named first on the command line once over every file of the folders (or the files)
// named after it, so that the ordinary build replays each corpus without libFuzzer; a fault of any input
// ends the run through the sanitizers (or a crash) with the file named on standard error just before.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzTarget.h"

std::map<std::string, FuzzEntry>& FuzzTargets() {
    static std::map<std::string, FuzzEntry> targets;
    return targets;
}

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument) {
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argument, error))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        // The same order on every machine, so a failure reads the same in every log.
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(argument, error)) {
        inputs.push_back(argument);
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    const auto target = argc < 3 ? FuzzTargets().end() : FuzzTargets().find(argv[1]);
    if (target == FuzzTargets().end()) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder or input file>...\ntargets:", argv[0]);
        for (const auto& [name, entry] : FuzzTargets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::vector<std::filesystem::path> inputs = InputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no input files\n", argv[i]);
            return 1;
        }
        for (const std::filesystem::path& input : inputs) {
            std::ifstream in(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
            if (in.bad()) {
                std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
                return 1;
            }
            std::fprintf(stderr, "replaying %s\n", input.c_str());
            std::fflush(stderr);
            // A copy of its own, so that the sanitizers see a read past the end of the input.
            std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            target->second(data.data(), data.size());
            ++replayed;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", replayed);
    return 0;
}
