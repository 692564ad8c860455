/*
 * Drives the static resource manager against a package folder that each test gets afresh. Texts
 * and node templates are loaded by path without extension, with one flag for keeping the result in
 * the cache and one for receiving a copy. The tests remove or add files between calls to tell a
 * cached answer from a fresh read. LoadAsset builds on this by placing a template's copy in the
 * scene and returning its component. The manager and GameScene hold state outside the fixture, so
 * TearDown has to reset it.
 */
#include "game/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/resources/GameScene.h"
#include "game/resources/TextAsset.h"
#include "tests/game/resources/PackageFolder.h"

namespace {

// The face is read from the template through Fields, while awakened counts Awake calls and so
// shows whether a copy really came alive in a scene.
class PoolCell : public engine::Component {
public:
    int face = 0;
    int awakened = 0;
    void Fields(engine::FieldVisitor& v) override { v.Field("face", face); }

protected:
    void Awake() override { ++awakened; }
};

// Templates give the component type as text, so the class has to be registered under its name
// before one can be parsed.
ENGINE_COMPONENT(PoolCell);

// A face of 4 differs from the default 0, so finding 4 proves that the field was read. The child
// shows whether a copy takes the whole tree.
const std::string CellTemplate =
    R"({"name": "Cell", "components": [{"type": "PoolCell", "face": 4}], "children": [{"name": "Shadow"}]})";

class ResourceManagerTest : public testing::Test {
protected:
    // The same template is written both at the top and under SceneItemPool, so lookups by plain
    // name and by path each have a file to find.
    void SetUp() override {
        engine::Log::SetStandardError(false);
        GameScene::Set(&runner.GetScene());
        package.Write("BuildInfo.json", R"({"GameVersion": "1.0.3"})");
        package.Write("Level/00001.txt", "sealed level text");
        package.Write("Jsons/LanguageData.bytes", "table");
        package.Write("SceneItemPool/PoolCell.json", CellTemplate);
        package.Write("PoolCell.json", CellTemplate);
    }
    // Runs before the members are destroyed. The default father and the game scene point into the
    // runner's scene and would dangle in the next test if they were left set.
    void TearDown() override {
        ResourceManager::SetDefaultFather(nullptr);
        GameScene::Set(nullptr);
        engine::Log::SetStandardError(true);
    }

    engine::HeadlessRunner runner;
    PackageFolder package;
    engine::LogCapture capture;
};

// The files end in .json, .txt and .bytes, yet none of the paths carries an extension. One file is
// asked for with a backslash and with a slash, and both must give its text.
TEST_F(ResourceManagerTest, ReadsTextsByPathWithoutExtensionWithEitherSeparator) {
    struct Case {
        const char* path;
        const char* text;
    };
    for (Case c : {Case{"BuildInfo", R"({"GameVersion": "1.0.3"})"}, Case{"Level/00001", "sealed level text"},
                   Case{"Jsons\\LanguageData", "table"}, Case{"Jsons/LanguageData", "table"}}) {
        std::shared_ptr<TextAsset> text = ResourceManager::LoadResource<TextAsset>(c.path, false, false);
        ASSERT_TRUE(text) << c.path;
        EXPECT_EQ(text->Text, c.text) << c.path;
    }
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ResourceManagerTest, ACachedResourceIsTheSameObjectAndIsNotReadAgain) {
    std::shared_ptr<TextAsset> first = ResourceManager::LoadResource<TextAsset>("BuildInfo", true, false);
    ASSERT_TRUE(first);
    package.Remove("BuildInfo.json");
    // The file is gone by now, so only the cache can answer. The next call passes false for
    // caching and still gets the kept object: the flag decides whether to store, not whether to
    // look.
    EXPECT_EQ(ResourceManager::LoadResource<TextAsset>("BuildInfo", true, false), first);
    EXPECT_EQ(ResourceManager::LoadResource<TextAsset>("BuildInfo", false, false), first);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ResourceManagerTest, AnUncachedResourceIsReadOnEveryCall) {
    std::shared_ptr<TextAsset> first = ResourceManager::LoadResource<TextAsset>("Level/00001", false, false);
    std::shared_ptr<TextAsset> second = ResourceManager::LoadResource<TextAsset>("Level/00001", false, false);
    ASSERT_TRUE(first && second);
    // Both pointers are still held, so different addresses mean two separate objects and not a
    // reused allocation.
    EXPECT_NE(first, second);
    package.Remove("Level/00001.txt");
    EXPECT_FALSE(ResourceManager::LoadResource<TextAsset>("Level/00001", false, false));
}

// A failed load must leave no trace in the cache even when caching was asked for. Otherwise the
// file written afterwards would never be seen.
TEST_F(ResourceManagerTest, AMissingResourceIsLoggedAndNothingIsCached) {
    EXPECT_FALSE(ResourceManager::LoadResource<TextAsset>("Level/02001", true, false));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("Resource not found Level/02001"));
    EXPECT_EQ(capture.Entries()[0].channel, engine::LogChannel::Error);
    package.Write("Level/02001.txt", "arrived later");
    std::shared_ptr<TextAsset> later = ResourceManager::LoadResource<TextAsset>("Level/02001", true, false);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Text, "arrived later");
}

// Even the first call, which fills the cache, returns a copy and not the stored object. Changing
// the copy's text therefore cannot reach later callers who share the original.
TEST_F(ResourceManagerTest, ACopyIsNewEachTimeAndLeavesTheCachedOriginalAlone) {
    std::shared_ptr<TextAsset> copy = ResourceManager::LoadResource<TextAsset>("BuildInfo", true, true);
    std::shared_ptr<TextAsset> original = ResourceManager::LoadResource<TextAsset>("BuildInfo", true, false);
    ASSERT_TRUE(copy && original);
    EXPECT_NE(copy, original);
    copy->Text = "changed";
    EXPECT_EQ(original->Text, R"({"GameVersion": "1.0.3"})");
    EXPECT_NE(ResourceManager::LoadResource<TextAsset>("BuildInfo", true, true), original);
}

TEST_F(ResourceManagerTest, ACopiedTemplateIsAnotherTreeOutsideAnyScene) {
    std::shared_ptr<engine::Node> original =
        ResourceManager::LoadResource<engine::Node>("PoolCell", true, false);
    std::shared_ptr<engine::Node> copy = ResourceManager::LoadResource<engine::Node>("PoolCell", true, true);
    ASSERT_TRUE(original && copy);
    EXPECT_NE(copy, original);
    // A copy made by LoadResource belongs to no scene. Putting it into one is the work of
    // LoadAsset.
    EXPECT_EQ(copy->GetScene(), nullptr);
    ASSERT_NE(copy->GetComponent<PoolCell>(), nullptr);
    EXPECT_EQ(copy->GetComponent<PoolCell>()->face, 4);
    EXPECT_NE(copy->Find("Shadow"), nullptr);
}

// The cache finds an entry by its path, whatever type it was loaded as. The text stored first
// therefore blocks the node request, which gives null and a log entry instead of reading the file
// again.
TEST_F(ResourceManagerTest, ACachedResourceOfAnotherKindGivesNothing) {
    ASSERT_TRUE(ResourceManager::LoadResource<TextAsset>("PoolCell", true, false));
    EXPECT_FALSE(ResourceManager::LoadResource<engine::Node>("PoolCell", true, false));
    EXPECT_TRUE(capture.Contains("PoolCell is cached as another kind"));
}

// The template breaks off after its first key, so the file is found but cannot be parsed. The log
// must give both the requested path and the file name.
TEST_F(ResourceManagerTest, AResourceThatCannotBeUsedIsLoggedWithItsFault) {
    package.Write("Broken.json", "{\"name\": ");
    EXPECT_FALSE(ResourceManager::LoadResource<engine::Node>("Broken", true, false));
    EXPECT_TRUE(capture.Contains("Resource Broken cannot be loaded"));
    EXPECT_TRUE(capture.Contains("Broken.json"));
}

// The template's component arrives with its field set and has been woken exactly once. A second
// call adds another copy beside the first, which gives the board two children.
TEST_F(ResourceManagerTest, LoadAssetPutsACopyUnderTheParentAndGivesItsComponent) {
    engine::Node* board = runner.GetScene().CreateRoot("Board");
    PoolCell* cell = ResourceManager::LoadAsset<PoolCell>("PoolCell", false, board);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetNode()->Parent(), board);
    EXPECT_EQ(cell->face, 4);
    EXPECT_EQ(cell->awakened, 1);
    PoolCell* another = ResourceManager::LoadAsset<PoolCell>("PoolCell", false, board);
    ASSERT_NE(another, nullptr);
    EXPECT_NE(another, cell);
    EXPECT_EQ(board->ChildCount(), 2);
}

TEST_F(ResourceManagerTest, WithoutAParentCopiesGoUnderTheDefaultFatherElseAmongTheRoots) {
    // With no name given, the class name selects the template. No father is set yet, so the copy
    // becomes a root of the scene given to GameScene.
    PoolCell* loose = ResourceManager::LoadAsset<PoolCell>(false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetNode()->Parent(), nullptr);
    EXPECT_EQ(loose->GetNode()->GetScene(), &runner.GetScene());
    EXPECT_EQ(loose->awakened, 1);

    engine::Node* father = runner.GetScene().CreateRoot("Father");
    ResourceManager::SetDefaultFather(father);
    PoolCell* adopted = ResourceManager::LoadAsset<PoolCell>("PoolCell", false, nullptr);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->GetNode()->Parent(), father);
}

// The resource lookup reports first and the failed clone second, so one missing template gives two
// entries. The order is checked by index.
TEST_F(ResourceManagerTest, AMissingTemplateLogsBothErrorsInTurn) {
    EXPECT_EQ(ResourceManager::LoadAsset<PoolCell>("ShopWindow", false, nullptr), nullptr);
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_NE(capture.Entries()[0].text.find("Resource not found ShopWindow"), std::string::npos);
    EXPECT_NE(capture.Entries()[1].text.find("clone Object failed ShopWindow"), std::string::npos);
}

TEST_F(ResourceManagerTest, AnAssetNameWithAPathIsReadFromThatPath) {
    // Gives the name Tile a path. No file called Tile exists, so the load can only succeed through
    // this entry.
    ResourceManager::AddPath("Tile", "SceneItemPool\\PoolCell");
    PoolCell* cell =
        ResourceManager::LoadAsset<PoolCell>("Tile", false, runner.GetScene().CreateRoot("Board"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->face, 4);
}

// Both calls pass false for caching. The second one succeeds after the file is removed, so the
// pool template was kept anyway.
TEST_F(ResourceManagerTest, APoolTemplateIsCachedWhateverTheCallerAsks) {
    ResourceManager::SetDefaultFather(runner.GetScene().CreateRoot("Pools"));
    ASSERT_NE(ResourceManager::LoadSceneItemPool<PoolCell>(false), nullptr);
    package.Remove("SceneItemPool/PoolCell.json");
    EXPECT_NE(ResourceManager::LoadSceneItemPool<PoolCell>(false), nullptr);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ResourceManagerTest, AChangedPackageFolderForgetsTheCache) {
    ASSERT_TRUE(ResourceManager::LoadResource<TextAsset>("BuildInfo", true, false));
    // Constructing it makes its empty folder the manager's. BuildInfo was cached a moment ago, so
    // the failed load below proves that the switch dropped the cache.
    PackageFolder other;
    EXPECT_FALSE(ResourceManager::LoadResource<TextAsset>("BuildInfo", true, false));
    EXPECT_EQ(ResourceManager::StreamingAssetsPath(), other.Path() / "StreamingAssets");
}

}  // namespace
