#pragma once
// The board window in a headless UI root, on levels written to a temporary package folder: builds a level,
// lets it fly in, gives its tiles known faces, and taps tiles and buttons through real pointer events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/storage/MemoryStore.h"
#include "game/board/GameWindow.h"
#include "game/board/GuideData.h"
#include "game/board/LevelFile.h"
#include "game/data/PlayerData.h"
#include "game/data/StoredData.h"
#include "game/net/Utils.h"
#include "game/resources/GameScene.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/board/RecordingWindows.h"
#include "tests/game/net/TestKey.h"

// A level of the given layers (bottom first) as tile keys; every tile is free (group 0) unless `groups`
// gives it a fixed group, and the sets are spread over `spawnGroups`.
struct FixtureLevel {
    std::vector<std::vector<Vector2Int>> layers;
    std::vector<int> spawnGroups;
    std::map<std::pair<int, int>, int> groups = {};  // (layer, index in layer) -> group
    std::vector<int> directions = {};

    LevelInfo Info() const {
        LevelInfo info;
        for (std::size_t b = 0; b < layers.size(); ++b) {
            info.blockInfos.push_back({int(b), b < directions.size() ? directions[b] : int(b % 4)});
            for (std::size_t i = 0; i < layers[b].size(); ++i) {
                auto group = groups.find({int(b), int(i)});
                info.cellInfos.push_back({group == groups.end() ? 0 : group->second, int(b), layers[b][i]});
            }
        }
        info.spawnGroups = spawnGroups;
        info.cellCount = int(info.cellInfos.size());
        info.blockCount = int(info.blockInfos.size());
        return info;
    }
};

// A row of `count` tiles side by side on one layer, from x = `x0`.
inline std::vector<Vector2Int> Row(int count, int x0 = -8, int y = 0) {
    std::vector<Vector2Int> keys;
    for (int i = 0; i < count; ++i) keys.push_back({x0 + 2 * i, y});
    return keys;
}

class BoardFixture : public testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingWindows();
        StoredData::SetStore(&store);
        ShownWindows().clear();
        GuideData::IsGuidingPlay = GuideData::IsGuidingPaypel = GuideData::IsGuidingUndo = false;
        GuideData::IsGuidingRemind = GuideData::IsGuidingRefresh = false;
        // The guides of the first levels are shown only where a test asks for them.
        for (BoolData* flag : {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
                               &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            flag->SetValue(true);
        CoreUtils::Utils::AESKey = TestKey;
        package = std::filesystem::temp_directory_path() /
                  ("board-fixture-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(package);
        std::filesystem::create_directories(package / "Level");
        ResourceManager::SetPackageFolder(package);
        engine::Screen::Set(540, 960);
        runner.Loop().AddFrameService([this] {
            auto feed = std::move(pending);
            pending.clear();
            for (auto& f : feed) f();
        });
    }

    void TearDown() override {
        if (root) engine::Destroy(root);
        runner.Step();
        GameScene::Set(nullptr);
        StoredData::SetStore(nullptr);
        CoreUtils::Utils::AESKey.clear();
        std::filesystem::remove_all(package);
    }

    void WriteLevel(int level, const LevelInfo& info) {
        engine::Result<std::string> sealed = LevelFile::Seal(info);
        ASSERT_TRUE(sealed.Ok()) << sealed.ErrorMessage();
        std::ofstream(package / (LevelFile::Path(level) + ".txt"), std::ios::binary) << sealed.Value();
    }
    void WriteRaw(int level, const std::string& text) {
        std::ofstream(package / (LevelFile::Path(level) + ".txt"), std::ios::binary) << text;
    }

    // The UI root with the board window under its window container, started.
    void Boot() {
        GameScene::Set(&runner.GetScene());
        auto tree =
            engine::Template::Load(std::string(TEST_SOURCE_DIR) + "/../content/templates/UIFramework.json");
        ASSERT_TRUE(tree.Ok()) << tree.ErrorMessage();
        std::unique_ptr<engine::Node> rootTree = std::move(tree).Value();
        auto window = engine::Template::Load(windowTemplate);
        ASSERT_TRUE(window.Ok()) << window.ErrorMessage();
        engine::Node* container = rootTree->Find("UICanvas/Windows");
        container->AdoptChild(std::move(window).Value());
        for (const std::string& name : RecordedWindowNames()) {
            auto stand = engine::Template::Parse(
                R"({"name": ")" + name + R"(", "components": [{"type": ")" + name + R"("}]})", name);
            ASSERT_TRUE(stand.Ok()) << stand.ErrorMessage();
            container->AdoptChild(std::move(stand).Value());
        }
        root = runner.GetScene().AdoptRoot(std::move(rootTree));
        manager = root->GetComponent<UIManager>();
        runner.Step();
        board = manager->GetWindow<GameWindow>("GameWindow");
        ASSERT_NE(board, nullptr);
    }

    // Boots if needed, shows the board on `level` with `state` and waits until the layers have landed.
    void Open(int level, ShowState state = ShowState::Start) {
        if (!root) Boot();
        PlayerData::CurLevelId.SetValue(level);
        manager->ShowWindow("GameWindow", WindowParameter(static_cast<std::int32_t>(state)));
        Step(2);
        for (int i = 0; i < 600 && board->MoveBlockCount() > 0; ++i) Step();
    }
    void Play(const FixtureLevel& level, int number = 5) {
        WriteLevel(number, level.Info());
        Open(number);
    }

    Cell* At(int layer, Vector2Int key) const {
        for (Cell* cell : board->Blocks()[layer]->Cells())
            if (cell->Key() == key) return cell;
        return nullptr;
    }
    // Gives the tiles of each layer the faces listed, in the layer's key order as the level gave them.
    void SetFaces(const FixtureLevel& level, const std::vector<std::vector<int>>& faces) {
        for (std::size_t b = 0; b < faces.size(); ++b)
            for (std::size_t i = 0; i < faces[b].size(); ++i)
                At(int(b), level.layers[b][i])->ResetId(faces[b][i]);
    }

    engine::Vector2 ScreenPoint(const engine::Node& node) const {
        engine::Vector3 p = manager->UICamera()->WorldToScreenPoint(node.Position());
        return {p.x, p.y};
    }
    // A finger put down and lifted, one frame each; Press is both.
    void Down(engine::Vector2 p) {
        pending.push_back([p] { engine::Input::AddPointerEvent(engine::PointerEventType::Down, p); });
        Step();
    }
    void Up(engine::Vector2 p) {
        pending.push_back([p] { engine::Input::AddPointerEvent(engine::PointerEventType::Up, p); });
        Step();
    }
    void Press(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
    void Tap(const Cell* cell) { Press(ScreenPoint(*cell->Rtf())); }
    // At `offset` canvas units from the tile's centre.
    void TapAt(const Cell* cell, engine::Vector2 offset) {
        engine::Vector3 p = manager->UICamera()->WorldToScreenPoint(cell->Rtf()->Position() +
                                                                    engine::Vector3{offset.x, offset.y, 0});
        Press({p.x, p.y});
    }
    // Whether the touch mask holds the input off.
    bool InputBlocked() const { return root->Find("UICanvas/UITouchMask")->ActiveSelf(); }
    void Tap(int layer, Vector2Int key) {
        Cell* cell = At(layer, key);
        ASSERT_NE(cell, nullptr) << "no tile at (" << key.x << ", " << key.y << ") on layer " << layer;
        Tap(cell);
    }
    void Click(engine::Button* button) { Press(ScreenPoint(*button->GetNode())); }

    void Step(int frames = 1) { runner.Step(frames); }
    void Seconds(double seconds) { Step(int(seconds * 60 + 0.5)); }
    // Until nothing flies or shrinks any more.
    void Settle() { Seconds(2); }

    std::vector<int> BarFaces() const {
        std::vector<int> faces;
        for (const Cell* cell : board->ResultCells()) faces.push_back(cell->Id());
        return faces;
    }

    // The fixture's plain board; a test may boot the shipped one instead.
    std::string windowTemplate = std::string(TEST_SOURCE_DIR) + "/game/board/data/BoardWindow.json";
    engine::MemoryStore store;
    std::filesystem::path package;
    std::vector<std::function<void()>> pending;
    engine::HeadlessRunner runner;
    engine::Node* root = nullptr;
    UIManager* manager = nullptr;
    GameWindow* board = nullptr;
};
