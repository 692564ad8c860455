/*
 * Builds an atlas from a page bitmap and a JSON list of frames, checking each frame against the
 * page before it is accepted. Load reads both from disk and FromBitmap takes them from memory;
 * both hand over to Parse, which runs ReadFrame on one entry at a time. The first fault ends the
 * work with an Error, so a caller gets either a complete atlas or none. Finished sprites share
 * ownership of the page, so a sprite stays usable after its atlas is gone.
 */
#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include "engine/json/Json.h"
#include <sstream>
#include "engine/core/PathText.h"
#include "engine/json/JsonRecords.h"

#include "engine/render/PngFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Checks one frame entry and fills `sprite`; returns the fault, empty when the frame is good.
std::string ReadFrame(const json& frame, const Bitmap& page, Sprite& sprite) {
    // Faults are worded as the end of a sentence, since Parse puts the source and the frame in
    // front, as in: frame "knob" has an empty size.
    if (!frame.is_object()) return "is not an object";
    auto name = frame.find("name");
    if (name == frame.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return "has no name";
    // Stored before the remaining checks, so that Parse can name the frame when a later one fails.
    sprite.name = name->get<std::string>();

    // Both arrays are in the same order, as the loop pairs them by index.
    int* box[] = {&sprite.x, &sprite.y, &sprite.width, &sprite.height};
    const char* keys[] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        auto value = frame.find(keys[i]);
        // A number written with a fraction, even 8.0, is a float to the JSON library and is
        // refused here.
        if (value == frame.end() || !value->is_number_integer())
            return std::string("needs a whole number \"") + keys[i] + "\"";
        // Read wide, so that a number beyond an int is refused instead of wrapping into the page.
        const bool beyond = value->is_number_unsigned()
                                ? value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                : value->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      value->get<std::int64_t>() > std::numeric_limits<int>::max();
        // The cast that follows is exact only because numbers outside an int have been turned
        // away.
        if (beyond) return std::string("has \"") + keys[i] + "\" out of range";
        *box[i] = int(value->get<std::int64_t>());
    }
    if (sprite.width <= 0 || sprite.height <= 0) return "has an empty size";
    // In 64 bits, so that x + w cannot overflow past the check.
    if (sprite.x < 0 || sprite.y < 0 || std::int64_t(sprite.x) + sprite.width > page.Width() ||
        std::int64_t(sprite.y) + sprite.height > page.Height()) {
        std::ostringstream fault;
        fault << "(" << sprite.x << ", " << sprite.y << ", " << sprite.width << "x" << sprite.height
              << ") lies outside the " << page.Width() << "x" << page.Height() << " page";
        return fault.str();
    }

    if (auto border = frame.find("border"); border != frame.end()) {
        if (!border->is_array() || border->size() != 4)
            return "needs \"border\" as [left, bottom, right, top]";
        // The order must match the list in the file: left, bottom, right, top.
        float* edges[] = {&sprite.border.left, &sprite.border.bottom, &sprite.border.right,
                          &sprite.border.top};
        for (int i = 0; i < 4; ++i) {
            // The type is tested first because get<float> throws on a value that is not a number.
            if (!(*border)[i].is_number() || (*border)[i].get<float>() < 0)
                return "needs \"border\" of numbers no less than 0";
            *edges[i] = (*border)[i].get<float>();
        }
        // Opposite edges may use up the whole frame but not overlap: on a width of 16, 8 and 8
        // pass while 10 and 8 are refused.
        if (sprite.border.left + sprite.border.right > sprite.width ||
            sprite.border.bottom + sprite.border.top > sprite.height)
            return "has a border wider than the frame";
    }

    // Without this key the sprite keeps its default pivot, the centre. The numbers are not limited
    // to 0 to 1, so a pivot may lie outside the frame.
    if (auto pivot = frame.find("pivot"); pivot != frame.end()) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number())
            return "needs \"pivot\" as [x, y]";
        sprite.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
    }

    // Parse has already refused an empty page, so these divisors are above zero. On a page 256
    // wide, a frame at x 64 with width 32 runs from 0.25 to 0.375; v grows downwards, as y does.
    float pageWidth = float(page.Width()), pageHeight = float(page.Height());
    sprite.uvMin = {sprite.x / pageWidth, sprite.y / pageHeight};
    sprite.uvMax = {(sprite.x + sprite.width) / pageWidth, (sprite.y + sprite.height) / pageHeight};
    return {};
}

}  // namespace

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Load(const std::filesystem::path& basePath,
                                                       std::string name) {
    auto pngPath = WithExtension(basePath, ".png");
    auto jsonPath = WithExtension(basePath, ".json");
    // The page is read first, so when both files are missing the error is about the PNG.
    auto page = PngFile::Read(pngPath);
    if (!page) return Error{page.ErrorMessage()};
    std::ifstream file(jsonPath, std::ios::binary);
    if (!file) return Error{"Cannot read " + PathText(jsonPath)};
    std::ostringstream text;
    text << file.rdbuf();
    // The bitmap is moved out of the result into shared ownership, which the atlas and its sprites
    // then hold together.
    return Parse(std::make_shared<const Bitmap>(std::move(page).Value()), text.str(), std::move(name),
                 PathText(jsonPath));
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::FromBitmap(std::shared_ptr<const Bitmap> page,
                                                             std::string_view framesJson, std::string name) {
    // Built in its own statement because the name is moved away in the call below.
    std::string source = "Atlas " + name;
    return Parse(std::move(page), framesJson, std::move(name), source);
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Parse(std::shared_ptr<const Bitmap> page,
                                                        std::string_view framesJson, std::string name,
                                                        const std::string& source) {
    // ReadFrame dereferences the page and divides by its size, so both are settled before any
    // frame is read.
    if (!page || page->Width() <= 0 || page->Height() <= 0) return Error{source + ": the page is empty"};
    Result<json> parsed = JsonRecords::Parse(framesJson);
    if (!parsed) return Error{source + ": " + parsed.ErrorMessage()};
    const json& root = parsed.Value();
    auto frames = root.is_object() ? root.find("frames") : root.end();
    // An empty list passes and gives an atlas without sprites; only a missing or mistyped list is
    // an error.
    if (!root.is_object() || frames == root.end() || !frames->is_array())
        return Error{source + ": expected {\"frames\": [...]}"};

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = std::move(name);
    atlas->page = page;
    for (std::size_t i = 0; i < frames->size(); ++i) {
        auto sprite = std::make_shared<Sprite>();
        std::string fault;
        // One frame's exception is caught here so that it becomes an Error naming that frame, like
        // any other fault.
        try {
            fault = ReadFrame((*frames)[i], *page, *sprite);
        } catch (const json::exception& error) {
            // A number beyond its field's range (a border of 1e99 for a float) is refused by the JSON
            // reader itself, with the number's place in the list.
            fault = error.what();
        }
        // A frame that failed before its name was read is told by its position, counted from 0.
        std::string which =
            sprite->name.empty() ? "frame " + std::to_string(i) : "frame \"" + sprite->name + "\"";
        if (!fault.empty()) return Error{source + ": " + which + " " + fault};
        // Refused because emplace would silently keep the first of two frames with the same name.
        if (atlas->sprites.contains(sprite->name)) return Error{source + ": " + which + " appears twice"};
        sprite->atlas = atlas->name;
        sprite->page = page;
        atlas->sprites.emplace(sprite->name, std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view frameName) const {
    // The map's std::less<> compares a string_view directly, so no temporary string is built.
    auto it = sprites.find(frameName);
    return it == sprites.end() ? nullptr : it->second;
}

}  // namespace engine
