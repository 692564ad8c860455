/*
 * Turns one JSON class description into class text: the file is read whole, parsed and described,
 * and ClassMaker then renders it to the given stream or writes it to a file. ClassMaker works on a
 * single static description, so runs must follow one another.
 */
#include "game/debug/ClassMakerTool.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "game/debug/ClassDescription.h"
#include "game/debug/ClassMaker.h"

engine::Result<void> ClassMakerTool::Run(const std::filesystem::path& descriptionPath,
                                         const std::filesystem::path& outputPath,
                                         std::ostream& standardOutput) {
    std::ifstream file(descriptionPath, std::ios::binary);
    if (!file) return engine::Error{"cannot read " + descriptionPath.string() + ": " + std::strerror(errno)};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    engine::Result<ClassDescription> description = ClassDescription::Parse(text);
    if (!description) return engine::Error{descriptionPath.string() + ": " + description.ErrorMessage()};
    // Set before Describe, so that a path from the caller has already replaced the JSON's own, and
    // the emptiness check below sees it too.
    if (!outputPath.empty()) description.Value().fileName = outputPath.string();
    description.Value().Describe();

    if (description.Value().fileName.empty()) {
        standardOutput << ClassMaker::Render();
        return {};
    }
    return ClassMaker::Create();
}
