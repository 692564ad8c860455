#pragma once
// A command line parsed as a program would parse its own, with what it printed kept for the test.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

struct ParsedCommandLine {
    std::optional<int> exit;
    std::string out;
    std::string error;
};

// `line` is anything with the programs' Parse(argc, argv, out, error): AppOptions or CommandLine.
template <class Line>
ParsedCommandLine ParseCommandLine(Line& line, std::vector<const char*> args) {
    args.insert(args.begin(), "program");
    std::ostringstream out, error;
    ParsedCommandLine parsed;
    parsed.exit = line.Parse(int(args.size()), args.data(), out, error);
    parsed.out = out.str();
    parsed.error = error.str();
    return parsed;
}

}  // namespace engine
