/*
 * Unpacks a zip archive held in memory and sorts its entries into sprite atlases, JSON templates
 * and raw bytes. ReadArchive first copies every file entry into a map keyed by name; Build then
 * classifies each by its extension and by whether a ".json" and a ".png" share a stem. One bad
 * entry fails the whole build, so a bundle is complete or absent. Build works on its own locals,
 * while LoadAsset later stores a node tree inside the bundle without a lock.
 */
#include "game/resources/AssetBundle.h"

#include <zip.h>

#include <cstring>
#include <future>
#include <map>
#include <string_view>
#include <utility>

#include "engine/json/JsonRecords.h"
#include "engine/log/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PngFile.h"
#include "engine/scene/NodeTree.h"
#include "game/resources/ZipHandles.h"

namespace {

using BundleEntries = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

// Far beyond any real entry; a damaged size field must not ask for gigabytes.
constexpr zip_uint64_t MaxEntrySize = 256u << 20;

// The buffer is allocated straight from stat.size, so the caller must already have found that
// field valid and within MaxEntrySize.
engine::Result<std::vector<std::uint8_t>> ReadEntry(zip_t* archive, zip_uint64_t index,
                                                    const zip_stat_t& stat) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return engine::Error{zip_strerror(archive)};
    std::vector<std::uint8_t> bytes(stat.size);
    // An empty entry has no buffer to read into and counts as 0 bytes read, which matches its
    // size, so the read past the end still takes place for it.
    const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // The checksum is compared only once the reader meets the end, so read once more past the data.
    std::uint8_t beyond = 0;
    // For a sound entry of 10 bytes, `read` is 10 and `extra` is 0. An `extra` of 1 means more
    // data than the stated size, and -1 a fault such as a wrong checksum. After a short or failed
    // read this step is skipped.
    const zip_int64_t extra =
        read == static_cast<zip_int64_t>(bytes.size()) ? zip_fread(file, &beyond, 1) : 0;
    // The text is copied here because libzip's message belongs to the file handle, which the close
    // below frees.
    std::string fault;
    if (read < 0 || extra < 0)
        fault = zip_file_strerror(file);
    else if (read != static_cast<zip_int64_t>(bytes.size()) || extra != 0)
        fault = "its size does not match";
    zip_fclose(file);
    if (!fault.empty()) return engine::Error{fault};
    return bytes;
}

engine::Result<BundleEntries> ReadArchive(std::span<const std::uint8_t> archive) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to take over the buffer. It reads from the caller's span without
    // copying, so the span must stay valid until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    std::unique_ptr<zip_t, ZipDiscard> zip(
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr);
    if (!zip) {
        // The message is copied before zip_error_fini frees it. A source whose opening failed
        // still belongs to this function and must be freed here; after a successful opening the
        // archive owns it.
        std::string why = zip_error_strerror(&error);
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return engine::Error{"not a readable archive (" + why + ")"};
    }
    zip_error_fini(&error);

    BundleEntries entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip marks in `valid` which fields it filled in, so the name and the size are used
        // only when their flags are set.
        if (zip_stat_index(zip.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE))
            return engine::Error{"entry " + std::to_string(i) +
                                 " cannot be read: " + zip_strerror(zip.get())};
        std::string entryName = stat.name;
        // A name ending in a slash is a folder entry without content of its own.
        if (entryName.ends_with('/')) continue;
        if (stat.size > MaxEntrySize) return engine::Error{entryName + ": the entry is too large"};
        engine::Result<std::vector<std::uint8_t>> bytes = ReadEntry(zip.get(), index, stat);
        if (!bytes) return engine::Error{entryName + ": " + bytes.ErrorMessage()};
        // emplace keeps the first entry and reports false for a second of the same name, so a
        // duplicate fails the build instead of being dropped silently.
        if (!entries.emplace(entryName, std::move(bytes).Value()).second)
            return engine::Error{entryName + ": the archive holds two entries of that name"};
    }
    return entries;
}

engine::Result<std::shared_ptr<const engine::Bitmap>> DecodePage(const std::vector<std::uint8_t>& png,
                                                                 const std::string& entryName) {
    auto decoded = engine::PngFile::Decode(png, entryName);
    if (!decoded) return engine::Error{"not a PNG image (" + decoded.ErrorMessage() + ")"};
    return std::shared_ptr<const engine::Bitmap>(
        std::make_shared<engine::Bitmap>(std::move(decoded).Value()));
}

// The name must end with the extension, which callers check first: "Atlas/Reward.json" less
// ".json" gives "Atlas/Reward".
std::string Stem(std::string_view entryName, std::string_view extension) {
    return std::string(entryName.substr(0, entryName.size() - extension.size()));
}

}  // namespace

engine::Result<std::shared_ptr<AssetBundle>> AssetBundle::Build(std::string name,
                                                                std::span<const std::uint8_t> archive) {
    const std::string where = "Bundle \"" + name + "\": ";
    if (archive.empty()) return engine::Error{where + "the file is empty"};
    engine::Result<BundleEntries> entries = ReadArchive(archive);
    if (!entries) return engine::Error{where + entries.ErrorMessage()};

    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(name)));
    // The decoding threads hold references into this map. A future from std::async waits in its
    // destructor, and `pages` is destroyed before the entries, so an early error return first
    // waits for the threads still reading them.
    BundleEntries& all = entries.Value();
    // The atlas pages are most of a bundle's cost to read: each is decoded on a thread of its own.
    std::map<std::string, std::future<engine::Result<std::shared_ptr<const engine::Bitmap>>>> pages;
    for (const auto& [entryName, bytes] : all) {
        if (!entryName.ends_with(".json")) continue;
        auto page = all.find(Stem(entryName, ".json") + ".png");
        if (page == all.end()) continue;
        // The captures refer to the map's own key and value, which stay at their addresses, and
        // not to the loop's iterator, which is gone after this pass.
        pages.emplace(page->first, std::async(std::launch::async, [&png = page->second, &entry = page->first] {
                          return DecodePage(png, entry);
                      }));
    }
    for (auto& [entryName, bytes] : all) {
        if (entryName.ends_with(".json")) {
            const std::string stem = Stem(entryName, ".json");
            if (auto page = all.find(stem + ".png"); page != all.end()) {
                // Waits for this page only, while the others go on decoding. The first loop made a
                // future for every such pair, so `at` finds it, and each JSON name occurs once, so
                // `get` is called once per future.
                engine::Result<std::shared_ptr<const engine::Bitmap>> bitmap = pages.at(page->first).get();
                if (!bitmap) return engine::Error{where + page->first + ": " + bitmap.ErrorMessage()};
                const std::string_view frames(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                auto atlas = engine::SpriteAtlas::FromBitmap(std::move(bitmap).Value(), frames, stem);
                if (!atlas) return engine::Error{where + atlas.ErrorMessage()};
                bundle->atlases.push_back(std::move(atlas).Value());
                continue;
            }
            // The records reader's nesting limit also bounds the recursion that builds the nodes.
            engine::Result<nlohmann::json> parsed = engine::JsonRecords::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            if (!parsed) return engine::Error{where + entryName + ": " + parsed.ErrorMessage()};
            // The tree stays null until LoadAsset first asks for this template.
            bundle->templates.emplace(stem, Template{std::move(parsed).Value(), {}});
        } else if (!(entryName.ends_with(".png") && all.contains(Stem(entryName, ".png") + ".json"))) {
            // A PNG without a JSON partner lands here under its full name. Moving its bytes out
            // disturbs no decoder, because the condition above leaves paired pages where they are.
            bundle->others.emplace(entryName, std::move(bytes));
        }
    }
    return bundle;
}

const engine::Node* AssetBundle::LoadAsset(std::string_view assetName) {
    auto found = templates.find(assetName);
    if (found == templates.end()) {
        engine::Log::Error("Bundle \"" + name + "\" has no template " + std::string(assetName));
        return nullptr;
    }
    Template& entry = found->second;
    // Only a successful build is stored. After a failure the tree is still null, so the next call
    // builds and logs again.
    if (!entry.tree) {
        engine::NodeTree tree;
        engine::Result<std::unique_ptr<engine::Node>> built = tree.Build(entry.source);
        if (!built) {
            engine::Log::Error("Bundle \"" + name + "\", template " + found->first + ": " +
                               built.ErrorMessage());
            return nullptr;
        }
        entry.tree = std::move(built).Value();
    }
    // The bundle keeps ownership; the pointer is good only while the bundle lives.
    return entry.tree.get();
}

std::optional<std::span<const std::uint8_t>> AssetBundle::Bytes(std::string_view entryName) const {
    auto found = others.find(entryName);
    if (found == others.end()) return std::nullopt;
    // A view into the bundle's own storage, valid while the bundle lives. An entry of zero length
    // gives an empty span, which differs from no entry.
    return std::span<const std::uint8_t>(found->second);
}
