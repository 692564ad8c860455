// synth: renders a sound recipe into a WAV clip.

#include <iostream>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "tools/synth/SynthTool.h"

int main(int argc, char** argv) {
    engine::CommandLine app("Renders a sound recipe (JSON) into a 16-bit 44100 Hz WAV clip.");
    std::string recipePath;
    std::string outputPath;
    app.Add("recipe", recipePath, "Sound recipe to render").Required();
    app.Add("-o,--output", outputPath, "WAV file to write").Required();
    app.Footer("The recipe format is described in content/sounds/README.md.");
    // A value here is the exit code to end with at once, before any file is read or written.
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;

    const engine::Result<void> rendered = SynthTool::Run(recipePath, outputPath);
    if (!rendered) {
        // Errors go to the error stream and the exit code is 1, so a script or build that runs the
        // command can tell that it failed.
        std::cerr << "synth: " << rendered.ErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
