// atlaspack: packs a folder of PNG sprites into one atlas page and its frame list.

#include <iostream>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "tools/atlas/AtlasPacker.h"

int main(int argc, char** argv) {
    engine::CommandLine app(
        "Packs a folder of PNG sprites into one atlas page (<output>.png) and its frame list "
        "(<output>.json).");
    std::string inputFolder;
    std::string bordersFile;
    std::string outputBase;
    app.Add("input", inputFolder, "Folder of PNG sprites, each named after its frame").Required();
    app.Add("-b,--borders", bordersFile,
            "JSON object mapping sprite names to nine-slice borders [left, bottom, right, top]");
    app.Add("-o,--output", outputBase, "Output path without extension").Required();
    // A value from Parse ends the program with that exit code; without one, the strings bound
    // above are ready to use.
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;

    // Without --borders the string stays empty, which ReadSprites takes as no borders file.
    auto sprites = AtlasPacker::ReadSprites(inputFolder, bordersFile);
    if (!sprites) {
        std::cerr << "atlaspack: " << sprites.ErrorMessage() << '\n';
        return 1;
    }
    // The sprites are moved into Pack to avoid copying their pixels, so `sprites` must not be read
    // afterwards.
    auto atlas = AtlasPacker::Pack(std::move(sprites).Value());
    if (!atlas) {
        // Pack knows only sprite names, so the folder is added to its message here.
        std::cerr << "atlaspack: " << inputFolder << ": " << atlas.ErrorMessage() << '\n';
        return 1;
    }
    if (auto written = AtlasPacker::Write(atlas.Value(), outputBase); !written) {
        std::cerr << "atlaspack: " << written.ErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
