/*
 * Writes a Bitmap to a PNG file through SDL_image and turns PNG bytes back into an RGBA Bitmap
 * through libpng. Reading a file checks its size, loads it whole and passes the bytes to the
 * in-memory decode. That decode first checks the leading bytes by hand, then lets libpng pull the
 * rest through a cursor over the same memory. A libpng error stores its message beside that cursor
 * and jumps back into DecodeInto, whose false result becomes an ordinary Error naming the source.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include "engine/core/PathText.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

// Larger than any atlas page or screenshot of the game, and small enough to decode in bounded memory.
constexpr std::uint32_t MaxSide = 8192;
// A tighter bound than MaxSide on both axes: 8192x2048 is exactly 16777216 pixels and passes,
// 8192x2049 does not. At four bytes a pixel the largest bitmap takes 64 MiB.
constexpr std::uint64_t MaxPixels = std::uint64_t(4096) * 4096;
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

// Each byte is widened to unsigned before its shift, so a high first byte cannot reach an int's
// sign bit. The bytes 0, 0, 4, 0 give 1024.
std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

// The signature and the header chunk, read before the decoder sees anything.
Result<void> CheckHeader(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the fixed offsets below, up to byte 23, are read without
    // further checks.
    if (bytes.size() < 33 || !std::equal(signature, signature + 8, bytes.begin()))
        return Error{"not a PNG file"};
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return Error{"a PNG file without its header chunk"};
    const std::uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0) return Error{"an empty picture"};
    if (width > MaxSide || height > MaxSide || std::uint64_t(width) * height > MaxPixels)
        return Error{"a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture, larger than the game reads (" + std::to_string(MaxSide) + " a side, " +
                     std::to_string(MaxPixels) + " pixels)"};
    return {};
}

// The decoder reads through this rather than through a stream that hands out stale bytes at its end, so a
// file cut short stops the decoder instead of feeding it the same bytes for ever.
struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
};

// `at` never passes the end, so the subtraction cannot wrap, as adding `count` to `at` might.
void ReadInput(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->bytes.size() - input->at) png_error(png, "the file ends early");
    std::memcpy(out, input->bytes.data() + input->at, count);
    input->at += count;
}

// libpng requires that an error handler does not return. The message is stored before the jump,
// since Decode reports it afterwards.
[[noreturn]] void OnDecodeError(png_structp png, png_const_charp message) {
    static_cast<MemoryInput*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Warnings (an unknown ancillary chunk, a bad gamma value) leave a picture worth showing.
void OnDecodeWarning(png_structp, png_const_charp) {}

class ReadStruct {
public:
    explicit ReadStruct(MemoryInput& input)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnDecodeError, OnDecodeWarning)),
          info(png ? png_create_info_struct(png) : nullptr) {}
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    // Declared before `info`, because members are initialised in this order and `info` is created
    // from `png`.
    png_structp png;
    png_infop info;
};

// Everything that may end in the decoder's long jump happens in here, where no object with a destructor is
// made after the jump's target.
bool DecodeInto(ReadStruct& read, MemoryInput& input, Bitmap& bitmap, std::vector<png_bytep>& rows) {
    // Returns zero when first called; an error in a later libpng call comes back here with 1. The
    // bitmap and rows belong to the caller, so they are still released normally.
    if (setjmp(png_jmpbuf(read.png))) return false;
    png_set_user_limits(read.png, MaxSide, MaxSide);
    png_set_chunk_malloc_max(read.png, MaxFileBytes);
    png_set_read_fn(read.png, &input, ReadInput);
    png_read_info(read.png, read.info);
    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    if (std::uint64_t(width) * height > MaxPixels) png_error(read.png, "more pixels than the game reads");
    // These conversions bring palette, grey, 16-bit and RGB pictures to 8-bit RGBA, with opaque
    // alpha where the file has none. They must be set before png_read_update_info, which works out
    // the resulting row size.
    png_set_expand(read.png);
    png_set_strip_16(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_add_alpha(read.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    // libpng writes straight into the bitmap's rows, so a row must fill exactly its width times
    // four bytes: 400 for a width of 100.
    if (png_get_rowbytes(read.png, read.info) != std::size_t(width) * 4)
        png_error(read.png, "a pixel format that does not convert to RGBA");
    bitmap = Bitmap(int(width), int(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bitmap.Pixel(0, int(y));
    png_read_image(read.png, rows.data());
    // Reads on past the pixels, so an error in the closing chunks also fails the decode.
    png_read_end(read.png, nullptr);
    return true;
}

}  // namespace

Result<void> PngFile::Write(const Bitmap& bitmap, const std::filesystem::path& path) {
    std::string file = PathText(path);
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return Error{"Cannot write an empty bitmap to " + file};
    // SDL wants a mutable pointer for a surface that IMG_SavePNG only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.Data()), bitmap.Width(),
                                           bitmap.Height(), 32, bitmap.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{"Cannot write " + file + ": " + SDL_GetError()};
    int status = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (status != 0) return Error{"Cannot write " + file + ": " + IMG_GetError()};
    return {};
}

Result<Bitmap> PngFile::Read(const std::filesystem::path& path) {
    std::string file = PathText(path);
    std::error_code error;
    // Asked before anything is loaded, so an oversized file costs no memory; the error_code
    // overload reports a missing file without throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{"Cannot read " + file + ": " + error.message()};
    if (size > MaxFileBytes)
        return Error{"Cannot read " + file + ": " + std::to_string(size) + " bytes, too large"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"Cannot read " + file + ": it cannot be opened"};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return Decode(bytes, file);
}

Result<Bitmap> PngFile::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    std::string name(source);
    if (bytes.size() > MaxFileBytes)
        return Error{"Cannot read " + name + ": " + std::to_string(bytes.size()) + " bytes, too large"};
    if (Result<void> header = CheckHeader(bytes); !header)
        return Error{"Cannot read " + name + ": " + header.ErrorMessage()};
    // Declared before `read`, and so destroyed after it, because libpng keeps pointers to it.
    MemoryInput input{bytes, 0, {}};
    ReadStruct read(input);
    if (!read.png || !read.info) return Error{"Cannot read " + name + ": the decoder cannot start"};
    Bitmap bitmap;
    std::vector<png_bytep> rows;
    if (!DecodeInto(read, input, bitmap, rows)) return Error{"Cannot read " + name + ": " + input.error};
    return bitmap;
}

}  // namespace engine
