// atlaspack: packs a folder of PNG sprites into one atlas page and its frame list.

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/atlas/AtlasPacker.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Packs a folder of PNG sprites into one atlas page (<output>.png) and its frame list "
        "(<output>.json)."};
    std::string inputFolder;
    std::string bordersFile;
    std::string outputBase;
    app.add_option("input", inputFolder, "Folder of PNG sprites, each named after its frame")->required();
    app.add_option("-b,--borders", bordersFile,
                   "JSON object mapping sprite names to nine-slice borders [left, bottom, right, top]");
    app.add_option("-o,--output", outputBase, "Output path without extension")->required();
    CLI11_PARSE(app, argc, argv);

    auto sprites = AtlasPacker::ReadSprites(inputFolder, bordersFile);
    if (!sprites) {
        std::cerr << "atlaspack: " << sprites.ErrorMessage() << '\n';
        return 1;
    }
    auto atlas = AtlasPacker::Pack(std::move(sprites).Value());
    if (!atlas) {
        std::cerr << "atlaspack: " << inputFolder << ": " << atlas.ErrorMessage() << '\n';
        return 1;
    }
    if (auto written = AtlasPacker::Write(atlas.Value(), outputBase); !written) {
        std::cerr << "atlaspack: " << written.ErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
