/*
 * Turns a folder of PNG sprites into one atlas page and a JSON frame list. Sprites are read and
 * given their optional borders, then checked and sorted by name, then tried on ever larger pages
 * until one holds them all, and at last the page and its list are written side by side. The
 * rectangles handed to the packer include the gutter, while the frames describe only the sprite
 * inside it. The steps share no state; each passes its result to the next.
 */
#include "tools/atlas/AtlasPacker.h"

#include <stb_rect_pack.h>
#include "engine/core/PathText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include "engine/json/Json.h"
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/render/PngFile.h"

namespace {

using engine::Bitmap;
using engine::Error;
using engine::PathText;
using engine::Result;
using engine::SpriteBorder;
using engine::WithExtension;
using nlohmann::json;

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string BorderText(const SpriteBorder& border) {
    std::ostringstream text;
    text << "[" << border.left << ", " << border.bottom << ", " << border.right << ", " << border.top << "]";
    return text.str();
}

// The fault of one sprite, empty when it can go on a page.
std::string CheckSprite(const AtlasSprite& sprite) {
    const int width = sprite.pixels.Width(), height = sprite.pixels.Height();
    const std::string which = "sprite \"" + sprite.name + "\"";
    if (width <= 0 || height <= 0) return which + " is empty";
    // The gutter counts on both sides, so the largest sprite that passes is 2044 px wide or high.
    const int padded = 2 * AtlasPacker::Padding;
    if (width + padded > AtlasPacker::MaxPageSize || height + padded > AtlasPacker::MaxPageSize)
        return which + " is " + SizeText(width, height) + ", too big for a " +
               SizeText(AtlasPacker::MaxPageSize, AtlasPacker::MaxPageSize) + " page with its " +
               std::to_string(AtlasPacker::Padding) + " px padding";
    const SpriteBorder& border = sprite.border;
    if (border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0)
        return which + " has a negative border " + BorderText(border);
    // Opposite borders may meet but not overlap: 10 + 10 is accepted for a width of 20, 10 + 11 is
    // not.
    if (border.left + border.right > width || border.bottom + border.top > height)
        return which + " has a border " + BorderText(border) + " larger than its size " +
               SizeText(width, height);
    return {};
}

// Fully transparent pixels take the colour of their visible neighbours: linear filtering mixes the
// colour of an invisible pixel into the visible edge, which would otherwise show as a dark fringe.
Bitmap BleedColour(const Bitmap& source) {
    // Neighbours are read from the source and results written to the copy, so colour spreads by
    // one pixel only and does not depend on the scan order. Alpha stays 0.
    Bitmap bled = source;
    const int width = source.Width(), height = source.Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (source.Pixel(x, y)[3] != 0) continue;
            int sum[3] = {0, 0, 0}, count = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    const std::uint8_t* neighbour = source.Pixel(nx, ny);
                    if (neighbour[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
                    ++count;
                }
            }
            // A pixel with no visible neighbour keeps its colour; going on would divide by zero.
            if (count == 0) continue;
            std::uint8_t* pixel = bled.Pixel(x, y);
            // Adding half the count rounds to nearest: a sum of 500 over 3 neighbours gives 501 /
            // 3 = 167, where plain division gives 166.
            for (int c = 0; c < 3; ++c) pixel[c] = std::uint8_t((sum[c] + count / 2) / count);
        }
    }
    return bled;
}

// Copies the sprite with its gutter to (left, top), the gutter repeating the nearest edge pixel.
void Blit(const Bitmap& sprite, Bitmap& page, int left, int top) {
    const int pad = AtlasPacker::Padding;
    // Coordinates are relative to the sprite, so x = -2 lands on column `left` of the page and x =
    // 0 two columns further in. The clamps need a sprite of at least one pixel each way, which
    // CheckSprite ensures.
    for (int y = -pad; y < sprite.Height() + pad; ++y) {
        const int sourceY = std::clamp(y, 0, sprite.Height() - 1);
        for (int x = -pad; x < sprite.Width() + pad; ++x) {
            const int sourceX = std::clamp(x, 0, sprite.Width() - 1);
            const std::uint8_t* from = sprite.Pixel(sourceX, sourceY);
            std::copy(from, from + 4, page.Pixel(left + pad + x, top + pad + y));
        }
    }
}

// Places every rectangle on a `width` x `height` page, or none.
std::optional<std::vector<stbrp_rect>> Place(const std::vector<AtlasSprite>& sprites, int width, int height) {
    std::vector<stbrp_rect> rects(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // The id is the index into `sprites`, by which Pack finds the sprite of a placed
        // rectangle.
        rects[i].id = int(i);
        rects[i].w = sprites[i].pixels.Width() + 2 * AtlasPacker::Padding;
        rects[i].h = sprites[i].pixels.Height() + 2 * AtlasPacker::Padding;
    }
    stbrp_context context;
    // One node per column lets the packer work at single-pixel precision.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    // The context keeps pointers into `nodes`, so the vector must not be resized or destroyed
    // before packing is done.
    stbrp_init_target(&context, width, height, nodes.data(), width);
    // The result is zero as soon as one rectangle found no place, so a partial layout is dropped.
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return std::nullopt;
    return rects;
}

struct PageSize {
    int width;
    int height;
};

// Power-of-two sizes that could hold the sprites, smallest area first, then the squarest, then wider
// before taller.
std::vector<PageSize> CandidateSizes(const std::vector<AtlasSprite>& sprites) {
    // Summed as 64-bit because 512 rectangles of 2048 x 2048 already exceed the range of int.
    long long area = 0;
    int widest = 0, tallest = 0;
    for (const AtlasSprite& sprite : sprites) {
        const int width = sprite.pixels.Width() + 2 * AtlasPacker::Padding;
        const int height = sprite.pixels.Height() + 2 * AtlasPacker::Padding;
        area += (long long)width * height;
        widest = std::max(widest, width);
        tallest = std::max(tallest, height);
    }
    std::vector<PageSize> sizes;
    // These tests are necessary but not sufficient: a page with enough area can still fail to take
    // the rectangles, so Pack runs the packer on each candidate in turn.
    for (int width = 1; width <= AtlasPacker::MaxPageSize; width *= 2)
        for (int height = 1; height <= AtlasPacker::MaxPageSize; height *= 2)
            if (width >= widest && height >= tallest && (long long)width * height >= area)
                sizes.push_back({width, height});
    // Three 60 x 60 sprites take 64 x 64 each with padding, 12288 px in all, so the first
    // candidates have 16384 px: 128 x 128, then 256 x 64, then 64 x 256. No two different sizes
    // compare equal, which keeps the order fixed.
    std::sort(sizes.begin(), sizes.end(), [](const PageSize& a, const PageSize& b) {
        const long long areaA = (long long)a.width * a.height, areaB = (long long)b.width * b.height;
        if (areaA != areaB) return areaA < areaB;
        const int skewA = std::abs(a.width - a.height), skewB = std::abs(b.width - b.height);
        if (skewA != skewB) return skewA < skewB;
        return a.width > b.width;
    });
    return sizes;
}

// An empty file gives an empty string, which ParseBorders then reports as malformed JSON.
Result<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{"Cannot read " + PathText(path)};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

Result<PackedAtlas> AtlasPacker::Pack(std::vector<AtlasSprite> sprites) {
    if (sprites.empty()) return Error{"No sprites to pack"};
    // Sorting first makes the layout independent of the caller's order and puts equal names side
    // by side, so the duplicate check below needs to look only at the previous sprite.
    std::sort(sprites.begin(), sprites.end(),
              [](const AtlasSprite& a, const AtlasSprite& b) { return a.name < b.name; });
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i].name.empty()) return Error{"A sprite has no name"};
        if (i > 0 && sprites[i].name == sprites[i - 1].name)
            return Error{"Two sprites are named \"" + sprites[i].name + "\""};
        if (std::string fault = CheckSprite(sprites[i]); !fault.empty()) return Error{fault};
    }

    // Candidates come smallest first, so the first one that takes all the sprites is the answer.
    for (const PageSize& size : CandidateSizes(sprites)) {
        auto placed = Place(sprites, size.width, size.height);
        if (!placed) continue;
        PackedAtlas atlas{Bitmap(size.width, size.height), {}};
        for (const stbrp_rect& rect : *placed) {
            const AtlasSprite& sprite = sprites[std::size_t(rect.id)];
            Blit(BleedColour(sprite.pixels), atlas.page, rect.x, rect.y);
            // The frame skips the gutter: a rectangle placed at (0, 0) gives a frame at (2, 2)
            // with the sprite's own size, 4 px less each way than the rectangle.
            atlas.frames.push_back({sprite.name, rect.x + Padding, rect.y + Padding, sprite.pixels.Width(),
                                    sprite.pixels.Height(), sprite.border});
        }
        // Keeps the name order of the frame list whatever order the packer leaves the rectangles
        // in.
        std::sort(atlas.frames.begin(), atlas.frames.end(),
                  [](const AtlasFrame& a, const AtlasFrame& b) { return a.name < b.name; });
        return atlas;
    }
    // Reached both when no page size has enough area and when the packer failed on each candidate.
    return Error{"The " + std::to_string(sprites.size()) + " sprites do not fit one " +
                 SizeText(MaxPageSize, MaxPageSize) + " page"};
}

std::string AtlasPacker::FramesJson(const PackedAtlas& atlas) {
    std::ostringstream text;
    text << "{\"frames\": [";
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        const AtlasFrame& frame = atlas.frames[i];
        // The separator goes before each frame but the first, so no comma trails the list. Dumping
        // the name through json adds the quotes and escapes.
        text << (i == 0 ? "\n" : ",\n") << "  {\"name\": " << json(frame.name).dump()
             << ", \"x\": " << frame.x << ", \"y\": " << frame.y << ", \"w\": " << frame.width
             << ", \"h\": " << frame.height;
        // The key is left out for a zero border. The edges are printed as integers because
        // SpriteBorder is filled with floats.
        if (!frame.border.IsZero())
            text << ", \"border\": [" << int(frame.border.left) << ", " << int(frame.border.bottom) << ", "
                 << int(frame.border.right) << ", " << int(frame.border.top) << "]";
        text << "}";
    }
    text << "\n]}\n";
    return text.str();
}

Result<std::map<std::string, SpriteBorder>> AtlasPacker::ParseBorders(std::string_view text,
                                                                      const std::string& source) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return Error{source + ": malformed JSON: " + e.what()};
    }
    if (!root.is_object()) return Error{source + ": expected {\"sprite name\": [left, bottom, right, top]}"};
    std::map<std::string, SpriteBorder> borders;
    for (const auto& [name, value] : root.items()) {
        // The unsigned test accepts 4 but rejects both -4 and 4.0. Whether a border fits its
        // sprite is checked later, in Pack.
        bool wellFormed = value.is_array() && value.size() == 4 &&
                          std::all_of(value.begin(), value.end(),
                                      [](const json& edge) { return edge.is_number_unsigned(); });
        if (!wellFormed)
            return Error{source + ": the border of \"" + name +
                         "\" needs four whole numbers no less than 0: [left, bottom, right, top]"};
        borders[name] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                         value[3].get<float>()};
    }
    return borders;
}

Result<std::vector<AtlasSprite>> AtlasPacker::ReadSprites(const std::filesystem::path& folder,
                                                          const std::filesystem::path& bordersFile) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Subfolders are not entered, and the extension must match in case, so "A.PNG" is skipped. A
    // failed step sets `error` and ends the loop, which is why it is checked before the empty
    // list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".png") files.push_back(it->path());
    if (error) return Error{"Cannot list " + PathText(folder) + ": " + error.message()};
    if (files.empty()) return Error{"No PNG files in " + PathText(folder)};
    // Directory order is unspecified; sorting makes files load in the same order on each run.
    std::sort(files.begin(), files.end());

    std::vector<AtlasSprite> sprites;
    for (const std::filesystem::path& file : files) {
        auto pixels = engine::PngFile::Read(file);
        if (!pixels) return Error{pixels.ErrorMessage()};
        // The stem is the sprite's name, so "button.png" is "button" both in the borders file and
        // in the frame list.
        sprites.push_back({PathText(file.stem()), std::move(pixels).Value(), {}});
    }

    if (bordersFile.empty()) return sprites;
    auto text = ReadText(bordersFile);
    if (!text) return Error{text.ErrorMessage()};
    auto borders = ParseBorders(text.Value(), PathText(bordersFile));
    if (!borders) return Error{borders.ErrorMessage()};
    // A name without a sprite is an error, so a misspelt key cannot silently leave a sprite
    // unsliced.
    for (const auto& [name, border] : borders.Value()) {
        auto sprite = std::find_if(sprites.begin(), sprites.end(),
                                   [&name](const AtlasSprite& candidate) { return candidate.name == name; });
        if (sprite == sprites.end())
            return Error{PathText(bordersFile) + ": \"" + name + "\" is not a sprite of " + PathText(folder)};
        sprite->border = border;
    }
    return sprites;
}

Result<void> AtlasPacker::Write(const PackedAtlas& atlas, const std::filesystem::path& basePath) {
    std::error_code error;
    // A bare name such as "ui" has no parent folder to create; `error` then stays clear and the
    // check below passes.
    if (basePath.has_parent_path()) std::filesystem::create_directories(basePath.parent_path(), error);
    if (error) return Error{"Cannot create " + PathText(basePath.parent_path()) + ": " + error.message()};
    // The page goes first; if it fails, the frame list is not touched.
    if (auto written = engine::PngFile::Write(atlas.page, WithExtension(basePath, ".png")); !written)
        return written;
    const auto jsonPath = WithExtension(basePath, ".json");
    std::ofstream file(jsonPath, std::ios::binary | std::ios::trunc);
    file << FramesJson(atlas);
    // Flushing before the check brings out write errors still held in the buffer. A failed open is
    // caught here too, since it leaves the stream in a failed state.
    if (!file.flush()) return Error{"Cannot write " + PathText(jsonPath)};
    return {};
}
