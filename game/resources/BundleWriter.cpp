/*
 * Builds a zip archive in memory from a list of entries, reads it back as bytes and inverts its
 * prefix. Write checks every path before libzip is touched, adds the entries, closes the archive
 * to produce the data, and only then calls ReadAll on the source it kept. WriteFile puts the
 * result of Write on disk.
 */
#include "game/resources/BundleWriter.h"

#include <zip.h>

#include <ctime>
#include <fstream>
#include <memory>

#include "game/resources/BundlePrefix.h"
#include "game/resources/ZipHandles.h"

namespace {

// 2000-01-01 00:00:00 UTC: every entry carries this time instead of the moment of the build.
constexpr std::time_t EntryTime = 946684800;

// Copies the message before freeing the error that owns it; the caller must not use the error
// afterwards.
std::string Describe(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

engine::Result<std::vector<std::uint8_t>> ReadAll(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Opening comes last in the condition, so no failure here leaves an open source behind.
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0)
        return engine::Error{std::string("cannot read the written archive: ") +
                             zip_error_strerror(zip_source_error(source))};
    std::vector<std::uint8_t> bytes(stat.size);
    const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (read != static_cast<zip_int64_t>(bytes.size()))
        return engine::Error{"cannot read the written archive back in full"};
    return bytes;
}

}  // namespace

engine::Result<std::vector<std::uint8_t>> BundleWriter::Write(std::span<const Entry> entries,
                                                              int prefixLength) {
    if (entries.empty()) return engine::Error{"a bundle needs at least one entry"};
    for (const Entry& entry : entries) {
        if (entry.path.empty() || entry.path.ends_with('/'))
            return engine::Error{"an entry needs a file name, got \"" + entry.path + "\""};
        if (entry.path.find('\\') != std::string::npos)
            return engine::Error{entry.path + ": entry paths separate folders with \"/\""};
    }

    zip_error_t error;
    zip_error_init(&error);
    // A null buffer of size 0 is an empty source that libzip fills when the archive is written.
    std::unique_ptr<zip_source_t, ZipSourceFree> output(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!output) return engine::Error{"cannot start an archive: " + Describe(error)};
    // The archive releases its source when it closes; the bytes are read from it afterwards.
    zip_source_keep(output.get());
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(output.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        // A failed opening does not take the reference added by zip_source_keep, so it is given
        // back here; `output` still holds the other.
        zip_source_free(output.get());
        return engine::Error{"cannot start an archive: " + Describe(error)};
    }
    zip_error_fini(&error);

    for (const Entry& entry : entries) {
        // The bytes are not copied: libzip reads them during zip_close, so the entries must stay
        // unchanged until then.
        zip_source_t* data = zip_source_buffer(archive.get(), entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive.get(), entry.path.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        // A repeated path fails here, since zip_file_add without the overwrite flag refuses an
        // existing name. The archive owns `data` only after a successful add, so a failure must
        // free it.
        if (index < 0) {
            std::string why = zip_strerror(archive.get());
            if (data) zip_source_free(data);
            return engine::Error{entry.path + ": " + why};
        }
        // Without this, libzip would stamp the current time and equal entries would give different
        // bytes on each run.
        if (zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), EntryTime, 0) != 0)
            return engine::Error{entry.path + ": " + zip_strerror(archive.get())};
    }
    if (zip_close(archive.get()) != 0)
        return engine::Error{std::string("cannot write the archive: ") + zip_strerror(archive.get())};
    // A successful zip_close has already freed the archive, so the pointer must let go of it.
    // After a failed close the archive still exists and is left to its deleter.
    archive.release();

    engine::Result<std::vector<std::uint8_t>> bytes = ReadAll(output.get());
    if (bytes) BundlePrefix::Invert(bytes.Value(), prefixLength);
    return bytes;
}

engine::Result<void> BundleWriter::WriteFile(const std::filesystem::path& file,
                                             std::span<const Entry> entries, int prefixLength) {
    engine::Result<std::vector<std::uint8_t>> bytes = Write(entries, prefixLength);
    if (!bytes) return engine::Error{file.string() + ": " + bytes.ErrorMessage()};
    // The file is opened only after Write succeeds, so refused entries leave an existing file as
    // it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.Value().data()),
              static_cast<std::streamsize>(bytes.Value().size()));
    out.close();
    // Tested after the close, so a failure to open, write or flush shows up here.
    if (!out) return engine::Error{file.string() + ": cannot be written"};
    return {};
}
