// synth: renders a sound recipe into a WAV clip.

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/synth/SynthTool.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders a sound recipe (JSON) into a 16-bit 44100 Hz WAV clip."};
    std::string recipePath;
    std::string outputPath;
    app.add_option("recipe", recipePath, "Sound recipe to render")->required();
    app.add_option("-o,--output", outputPath, "WAV file to write")->required();
    app.footer("The recipe format is described in content/sounds/README.md.");
    CLI11_PARSE(app, argc, argv);

    const engine::Result<void> rendered = SynthTool::Run(recipePath, outputPath);
    if (!rendered) {
        std::cerr << "synth: " << rendered.ErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
