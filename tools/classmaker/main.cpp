// classmaker: writes the source text of a class from a JSON class description.

#include <iostream>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "game/debug/ClassMakerTool.h"

namespace {

// The raw string needs its own delimiter: the sample holds a parenthesis followed by a quote, as
// at the end of "public void Clear()", which would end a plain raw string early. Line breaks and
// indentation inside are part of the text.
constexpr const char* FormatHelp = R"help(The description is a JSON object; only "className" is required:

  {
    "fileName": "Scripts/Data/Record.cs",
    "nameSpace": "Game.Data",
    "className": "Record",
    "superClassName": "Base",
    "superInterfaceName": ["IFirst", "ISecond"],
    "usingNamespaces": ["System", "System.Collections.Generic"],
    "fields": ["public int Id;",
               {"line": "public string Name;", "attributes": ["[SerializeField]"]}],
    "properties": ["public int Count { get; set; }"],
    "methods": ["public void Clear()",
                {"head": "public int Twice(int x)", "body": ["return 2 * x;"]}]
  }

Every line is written exactly as given, one tab deeper per open brace. A field or
method is its line alone or an object with the line and the lines that go with it.
An empty or absent "nameSpace" or "superClassName" means none. Unknown keys are
errors. The class goes to --output, else to "fileName", else to standard output.)help";

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine app("Writes the source text of a class from a JSON class description.");
    std::string descriptionPath;
    std::string outputPath;
    app.Add("description", descriptionPath, "JSON class description").Required();
    app.Add("-o,--output", outputPath, "Class file to write, instead of the description's fileName");
    app.Footer(FormatHelp);
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;

    // An empty outputPath means the option was not given. Run receives std::cout as the stream for
    // a class that has neither an output path nor a "fileName".
    const engine::Result<void> made = ClassMakerTool::Run(descriptionPath, outputPath, std::cout);
    if (!made) {
        // Messages go to the error stream because standard output may be carrying the class text,
        // for instance when redirected into a file.
        std::cerr << "classmaker: " << made.ErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
