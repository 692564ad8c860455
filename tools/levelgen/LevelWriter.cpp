/*
 * Produces the sealed text of each level and puts it on disk. SealedText generates, seals and then
 * reopens a level, comparing the result with what went in; WriteAll calls it for each line of the
 * table and compares the text with the file already there. The first failure ends the run, and
 * files written before it stay.
 */
#include "tools/levelgen/LevelWriter.h"

#include <fstream>
#include <sstream>

#include "game/board/LevelFile.h"
#include "tools/levelgen/LayoutGenerator.h"
#include "tools/levelgen/ProgressBar.h"

namespace {

// Binary mode keeps line endings untouched, so the comparison in WriteAll is byte for byte. A file
// that can't be opened reads as empty text, which lets a new level go the same way as a changed
// one.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

engine::Result<std::string> LevelWriter::SealedText(const LevelParams& params) {
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
    if (!level) return engine::Error{level.ErrorMessage()};
    engine::Result<std::string> sealed = LevelFile::Seal(level.Value());
    if (!sealed) return engine::Error{"level " + std::to_string(params.level) + ": " + sealed.ErrorMessage()};
    // The board reads the file with this loader; what it would refuse never leaves here.
    engine::Result<LevelInfo> opened = LevelFile::Open(sealed.Value());
    if (!opened)
        return engine::Error{"level " + std::to_string(params.level) +
                             ": the sealed file does not open: " + opened.ErrorMessage()};
    // Opening without an error isn't enough: a field lost or altered in sealing shows up only in
    // this comparison.
    if (!(opened.Value() == level.Value()))
        return engine::Error{"level " + std::to_string(params.level) +
                             ": the sealed file reads back differently"};
    return sealed;
}

engine::Result<int> LevelWriter::WriteAll(const std::vector<LevelParams>& levels,
                                          const std::filesystem::path& folder, ProgressBar* progress) {
    std::error_code error;
    std::filesystem::create_directories(folder / "Level", error);
    if (error) return engine::Error{(folder / "Level").string() + ": " + error.message()};
    int written = 0;
    for (const LevelParams& params : levels) {
        engine::Result<std::string> text = SealedText(params);
        if (!text) return engine::Error{text.ErrorMessage()};
        const std::filesystem::path file = FileOf(folder, params.level);
        if (ReadWhole(file) != text.Value()) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << text.Value();
            // The flush brings a failed open or write to light here, while the error can still be
            // returned.
            if (!out.flush()) return engine::Error{file.string() + ": cannot be written"};
        }
        // Counts unchanged files too, so on success the result equals the number of levels.
        ++written;
        if (progress) progress->Advance();
    }
    return written;
}

std::filesystem::path LevelWriter::FileOf(const std::filesystem::path& folder, int level) {
    return folder / (LevelFile::Path(level) + ".txt");
}
