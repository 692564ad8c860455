#pragma once
// A program's command line: its options, flags and subcommands, with parsing, checks, help and usage.
// CLI11 does the work. Its headers cost seconds of compiling in every file that includes them, so they
// are included here alone and no program sees them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace engine {

class CommandLine {
public:
    // What a program may still say of an option it added.
    class Option {
    public:
        Option& Required();
        // The placeholder of the value in the help, such as "N" or "PATH".
        Option& TypeName(const std::string& name);
        // `check` answers an empty text for a good value, and what is wrong with it otherwise.
        Option& Check(std::function<std::string(const std::string& value)> check);
        // Whether the command line gave this option.
        bool Given() const;

    private:
        friend class CommandLine;
        explicit Option(CLI::Option* option_) : option(option_) {}
        CLI::Option* option;
    };

    explicit CommandLine(const std::string& description = {});
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // `name` as "--level", "-o,--output", or a bare word for an argument given by its place. The value's
    // type is one of std::string, std::filesystem::path, int, std::uint32_t, std::int64_t,
    // std::uint64_t, std::optional<int>, std::optional<std::uint64_t> or std::vector<std::string> (an
    // option that may be given many times).
    template <typename T>
    Option Add(const std::string& name, T& value, const std::string& description = {});
    void AddFlag(const std::string& name, bool& value, const std::string& description);
    // A text that the help shows under the options.
    void Footer(const std::string& text);

    CommandLine& AddSubcommand(const std::string& name, const std::string& description);
    void RequireSubcommand();
    // For a subcommand: whether the command line chose it.
    bool Chosen() const;

    // Nothing when the program should go on; otherwise the code to exit with, after the help went to
    // `out` (0) or the error and the usage went to `error`.
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out = std::cout,
                             std::ostream& error = std::cerr);

private:
    explicit CommandLine(CLI::App* subcommand);

    std::unique_ptr<CLI::App> owned;
    CLI::App* app;
    std::vector<std::unique_ptr<CommandLine>> subcommands;
};

}  // namespace engine
