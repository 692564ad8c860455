/*
 * Wraps a CLI11 app so that a program binds options to its own variables and Parse fills them in.
 * The root object owns its CLI::App, while each subcommand object only points to an app held by
 * its parent's, so the root must outlive them all. Options, flags and subcommands have to be added
 * before Parse, and Given and Chosen tell something only after it.
 */
#include "engine/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <utility>

namespace engine {

CommandLine::Option& CommandLine::Option::Required() {
    option->required();
    return *this;
}

CommandLine::Option& CommandLine::Option::TypeName(const std::string& name) {
    option->type_name(name);
    return *this;
}

CommandLine::Option& CommandLine::Option::Check(std::function<std::string(const std::string& value)> check) {
    // CLI11 hands the validator a string it could change; passing it on as const lets the check
    // judge the value but not rewrite it.
    option->check(
        CLI::Validator([check = std::move(check)](std::string& value) { return check(value); }, ""));
    return *this;
}

bool CommandLine::Option::Given() const {
    return option->count() > 0;
}

CommandLine::CommandLine(const std::string& description)
    : owned(std::make_unique<CLI::App>(description)), app(owned.get()) {
    app->failure_message(CLI::FailureMessage::help);
}

// Leaves `owned` empty, so destroying a subcommand never deletes the app it points to.
CommandLine::CommandLine(CLI::App* subcommand) : app(subcommand) {}

// Defined here because deleting a CLI::App needs its full type, which the header only declares.
CommandLine::~CommandLine() = default;

template <typename T>
CommandLine::Option CommandLine::Add(const std::string& name, T& value, const std::string& description) {
    // CLI11 keeps a reference to `value` and writes to it while parsing, so the variable must live
    // until Parse has returned.
    return Option(app->add_option(name, value, description));
}

// The template's body is visible only here, so each supported type needs its own line; another
// type would compile in a caller and then fail to link.
template CommandLine::Option CommandLine::Add(const std::string&, std::string&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::filesystem::path&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, int&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::uint32_t&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::int64_t&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::uint64_t&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::optional<int>&, const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::optional<std::uint64_t>&,
                                              const std::string&);
template CommandLine::Option CommandLine::Add(const std::string&, std::vector<std::string>&,
                                              const std::string&);

void CommandLine::AddFlag(const std::string& name, bool& value, const std::string& description) {
    app->add_flag(name, value, description);
}

void CommandLine::Footer(const std::string& text) {
    app->footer(text);
}

CommandLine& CommandLine::AddSubcommand(const std::string& name, const std::string& description) {
    // The constructor is private, which rules out make_unique. Holding pointers keeps the returned
    // references valid when the vector grows.
    subcommands.push_back(
        std::unique_ptr<CommandLine>(new CommandLine(app->add_subcommand(name, description))));
    return *subcommands.back();
}

void CommandLine::RequireSubcommand() {
    // Exactly one: none, or two, is a parse error.
    app->require_subcommand(1);
}

bool CommandLine::Chosen() const {
    return app->parsed();
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& error) {
    try {
        app->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help is thrown as well and yields 0, so callers must test whether there is
        // a value, not whether it is nonzero.
        return app->exit(e, out, error);
    }
    return std::nullopt;
}

}  // namespace engine
