// The entries of a bundle: the input's parts (split by FuzzInput::Separator) become the template
// "Fuzz.json", the atlas "Atlas/Fuzz" (its ".json" frame list and ".png" page) and the plain entry
// "Fuzz.bytes" of an archive written as the content pipeline writes bundles. The bundle is built, its
// template made and copied into a headless scene; a refused bundle must give an error naming it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzBundle.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/BundleWriter.h"

FUZZ_TARGET(BundleEntriesFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    const std::vector<std::string_view> parts = input.Parts(4);
    static constexpr const char* names[] = {"Fuzz.json", "Atlas/Fuzz.json", "Atlas/Fuzz.png", "Fuzz.bytes"};
    std::vector<BundleWriter::Entry> entries;
    for (std::size_t i = 0; i < parts.size(); ++i)
        entries.push_back({names[i], std::vector<std::uint8_t>(parts[i].begin(), parts[i].end())});
    engine::Result<std::vector<std::uint8_t>> archive = BundleWriter::Write(entries, 0);
    if (!archive) std::abort();

    ExerciseBundle(archive.Value());
    return 0;
}
