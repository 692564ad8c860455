#pragma once
// What the classmaker command does once its arguments are read: a JSON class description in, the class
// text out to a file or to standard output.

#include <filesystem>
#include <ostream>

#include "engine/core/Result.h"

class ClassMakerTool {
public:
    ClassMakerTool() = delete;

    // Writes the class of the description file to outputPath or, when that is empty, to the description's
    // "fileName"; with neither, the text goes to standardOutput. Errors name the description file.
    static engine::Result<void> Run(const std::filesystem::path& descriptionPath,
                                    const std::filesystem::path& outputPath, std::ostream& standardOutput);
};
