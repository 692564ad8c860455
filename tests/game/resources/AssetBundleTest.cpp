/*
 * Checks how an archive becomes an AssetBundle and what its entries turn into. SampleEntries lists
 * templates, an atlas, a lone picture and a sound, Archive writes them without an inverted prefix,
 * and Built hands the bytes to Build under the name "windows". Build refuses damaged archives and
 * bad content at once with an error, whereas a template that is missing or names an unknown
 * component comes to light only in LoadAsset, as a log entry and a null pointer.
 */
#include "game/resources/AssetBundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/resources/BundleWriter.h"
#include "tests/game/resources/Bytes.h"
#include "tests/game/resources/PackageFolder.h"

namespace {

// Gives the templates a component with a field of its own. Fields ties the JSON key "label" to the
// member, so a built window shows whether values were read.
class BundleProbe : public engine::Component {
public:
    std::string label;
    void Fields(engine::FieldVisitor& v) override { v.Field("label", label); }
};

// Registers the class under the name that the "type" key in WindowJson uses; without it the window
// would have an unknown component.
ENGINE_COMPONENT(BundleProbe);

const std::string WindowJson =
    R"({"name": "MainWindow", "components": [{"type": "BundleProbe", "label": "home"}],
        "children": [{"name": "BtnStart"}]})";
const std::string FramesJson = R"({"frames": [{"name": "Coin", "x": 0, "y": 0, "w": 4, "h": 2}]})";

std::vector<BundleWriter::Entry> SampleEntries() {
    // Serves only to make the pictures; the entries own their bytes, so the folder can go when the
    // function returns.
    PackageFolder scratch;
    return {
        {"MainWindow.json", Bytes(WindowJson)},   {"Effects/Boom.json", Bytes(R"({"name": "Boom"})")},
        {"Atlas/Reward.png", scratch.Png(8, 4)},  {"Atlas/Reward.json", Bytes(FramesJson)},
        {"Textures/Glow.png", scratch.Png(2, 2)}, {"Sounds/Click.wav", Bytes("RIFF")},
    };
}

std::vector<std::uint8_t> Archive(const std::vector<BundleWriter::Entry>& entries) {
    // Build expects the prefix already restored, so the archive is written with a prefix length of
    // 0.
    engine::Result<std::vector<std::uint8_t>> bytes = BundleWriter::Write(entries, 0);
    // EXPECT and an empty vector are used because a gtest ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(bytes.Ok());
    return bytes.Ok() ? bytes.Value() : std::vector<std::uint8_t>{};
}

std::shared_ptr<AssetBundle> Built(const std::vector<std::uint8_t>& archive) {
    engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("windows", archive);
    EXPECT_TRUE(bundle.Ok()) << (bundle.Ok() ? "" : bundle.ErrorMessage());
    return bundle.Ok() ? bundle.Value() : nullptr;
}

class AssetBundleTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::SetStandardError(false); }
    void TearDown() override { engine::Log::SetStandardError(true); }
    engine::LogCapture capture;
};

TEST_F(AssetBundleTest, GivesEachTemplateByItsPathWithoutExtensionBuiltOnceAndKept) {
    std::shared_ptr<AssetBundle> bundle = Built(Archive(SampleEntries()));
    ASSERT_TRUE(bundle);
    const engine::Node* window = bundle->LoadAsset("MainWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Name(), "MainWindow");
    ASSERT_NE(window->GetComponent<BundleProbe>(), nullptr);
    EXPECT_EQ(window->GetComponent<BundleProbe>()->label, "home");
    EXPECT_NE(window->Find("BtnStart"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("MainWindow"), window);
    ASSERT_NE(bundle->LoadAsset("Effects/Boom"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("Effects/Boom")->Name(), "Boom");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AssetBundleTest, AMissingTemplateIsLoggedAndGivesNothing) {
    std::shared_ptr<AssetBundle> bundle = Built(Archive(SampleEntries()));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset("ShopWindow"), nullptr);
    EXPECT_TRUE(capture.Contains("ShopWindow"));
    // The frame list of an atlas is no template.
    EXPECT_EQ(bundle->LoadAsset("Atlas/Reward"), nullptr);
}

TEST_F(AssetBundleTest, ATemplateNamingAnUnknownComponentIsLoggedWhenAskedFor) {
    std::shared_ptr<AssetBundle> bundle =
        Built(Archive({{"Odd.json", Bytes(R"({"name": "Odd", "components": [{"type": "NoSuchThing"}]})")}}));
    // The unknown type doesn't stop Build, since components are only looked up when the template
    // is asked for.
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset("Odd"), nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchThing"));
}

TEST_F(AssetBundleTest, APageBesideAFrameListIsAnAtlasNamedByItsPath) {
    std::shared_ptr<AssetBundle> bundle = Built(Archive(SampleEntries()));
    ASSERT_TRUE(bundle);
    // Textures/Glow.png has no frame list beside it and so must not count as a second atlas.
    ASSERT_EQ(bundle->Atlases().size(), 1u);
    const auto& atlas = bundle->Atlases().front();
    EXPECT_EQ(atlas->Name(), "Atlas/Reward");
    ASSERT_TRUE(atlas->Page());
    EXPECT_EQ(atlas->Page()->Width(), 8);
    EXPECT_EQ(atlas->Page()->Height(), 4);
    // (7, 3) is the last pixel of an 8 by 4 page, so the picture must have been decoded to its
    // end.
    EXPECT_EQ(atlas->Page()->Pixel(7, 3)[0], 0xff);
    EXPECT_EQ(atlas->Page()->Pixel(7, 3)[1], 0x80);
    auto coin = atlas->Find("Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->width, 4);
    EXPECT_EQ(coin->Reference(), "Atlas/Reward:Coin");
}

TEST_F(AssetBundleTest, OtherEntriesAreKeptAsBytesUnderTheirFullName) {
    std::shared_ptr<AssetBundle> bundle = Built(Archive(SampleEntries()));
    ASSERT_TRUE(bundle);
    auto click = bundle->Bytes("Sounds/Click.wav");
    ASSERT_TRUE(click.has_value());
    EXPECT_EQ(std::string(click->begin(), click->end()), "RIFF");
    EXPECT_TRUE(bundle->Bytes("Textures/Glow.png").has_value());
    // The key keeps its extension here, unlike in LoadAsset, and a template's JSON is not offered
    // as bytes as well.
    EXPECT_FALSE(bundle->Bytes("Sounds/Click").has_value());
    EXPECT_FALSE(bundle->Bytes("MainWindow.json").has_value());
}

// apply gets its own copy of the sample archive and returns the damaged one; error is a part of
// the message expected besides the bundle's name.
struct Damage {
    const char* name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> apply;
    const char* error;
};

class AssetBundleDamageTest : public AssetBundleTest, public testing::WithParamInterface<Damage> {};

TEST_P(AssetBundleDamageTest, IsRefusedWithAnErrorNamingTheBundle) {
    engine::Result<std::shared_ptr<AssetBundle>> bundle =
        AssetBundle::Build("windows", GetParam().apply(Archive(SampleEntries())));
    ASSERT_FALSE(bundle.Ok());
    EXPECT_NE(bundle.ErrorMessage().find("Bundle \"windows\""), std::string::npos) << bundle.ErrorMessage();
    EXPECT_NE(bundle.ErrorMessage().find(GetParam().error), std::string::npos) << bundle.ErrorMessage();
}

std::vector<std::uint8_t> Inverted(std::vector<std::uint8_t> bytes, std::size_t count) {
    // Stops at the end of an input shorter than count. The operator ~ works on int, so the cast
    // brings the result back to one byte: 0x50 becomes 0xaf.
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Archives, AssetBundleDamageTest,
    testing::Values(
        // What the loader sees when the writer did not invert the prefix: the loader's inversion garbles it.
        Damage{"PrefixNotInverted", [](auto bytes) { return Inverted(std::move(bytes), 128); }, ""},
        Damage{"CutShortAtTheEnd",
               [](auto bytes) {
                   // The end record of a ZIP archive takes at least 22 bytes, so losing 10 is
                   // enough to break it.
                   bytes.resize(bytes.size() - 10);
                   return bytes;
               },
               "not a readable archive"},
        Damage{"CutInHalf",
               [](auto bytes) {
                   bytes.resize(bytes.size() / 2);
                   return bytes;
               },
               "not a readable archive"},
        Damage{"Empty", [](auto) { return std::vector<std::uint8_t>{}; }, "empty"},
        Damage{"Garbage", [](auto bytes) { return std::vector<std::uint8_t>(bytes.size(), 0x5a); },
               "not a readable archive"}),
    [](const testing::TestParamInfo<Damage>& param) { return param.param.name; });

TEST_F(AssetBundleTest, AnEntryWhoseDataWasChangedFailsItsChecksum) {
    const std::vector<BundleWriter::Entry> entries = {{"Readme.txt", Bytes(std::string(4000, 'a'))}};
    std::vector<std::uint8_t> archive = Archive(entries);
    // The compressed data follows the 30-byte local header, the entry's name and its extra field.
    const std::size_t data = 30 + (archive[26] | archive[27] << 8) + (archive[28] | archive[29] << 8);
    // The name "Readme.txt" has 10 characters, so without an extra field the data starts at 40 and
    // the lowest bit of byte 42 is flipped. The headers and the size stay intact; only the content
    // no longer matches.
    archive.at(data + 2) ^= 0x01;
    engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("ui", archive);
    ASSERT_FALSE(bundle.Ok());
    EXPECT_NE(bundle.ErrorMessage().find("Readme.txt"), std::string::npos) << bundle.ErrorMessage();
}

TEST_F(AssetBundleTest, BadContentIsRefusedNamingTheEntry) {
    PackageFolder scratch;
    // Cut-off JSON, a number beyond the range of a double (about 1.8e308), bytes that are no PNG,
    // and a frame that reaches to x = 4 on a page only 2 wide. Each must be refused by Build
    // itself, before a template or sprite is asked for.
    const std::pair<std::vector<BundleWriter::Entry>, const char*> cases[] = {
        {{{"MainWindow.json", Bytes("{\"name\": ")}}, "MainWindow.json: malformed JSON"},
        {{{"MainWindow.json", Bytes("{\"name\": \"w\", \"localScale\": [1e400, 1, 1]}")}},
         "MainWindow.json: malformed JSON"},
        {{{"Atlas/Reward.png", Bytes("not a picture")}, {"Atlas/Reward.json", Bytes(FramesJson)}},
         "Atlas/Reward.png: not a PNG image"},
        {{{"Atlas/Reward.png", scratch.Png(2, 2)}, {"Atlas/Reward.json", Bytes(FramesJson)}}, "Coin"},
    };
    for (const auto& [entries, error] : cases) {
        engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("ui", Archive(entries));
        ASSERT_FALSE(bundle.Ok()) << error;
        EXPECT_NE(bundle.ErrorMessage().find(error), std::string::npos) << bundle.ErrorMessage();
    }
}

}  // namespace
