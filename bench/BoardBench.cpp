// The board window on a 300-tile level of 8 layers: building the board with cold and with warm pools, one
// tap (the tile leaving its layer, the reshading of every layer and the bar's new slots), and one frame of
// the layers' fly-in.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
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

namespace {

// Eight layers of up to 42 tiles, each shifted half a tile from the one below; 300 tiles, 20 faces of
// five sets each.
LevelInfo BigLevel() {
    LevelInfo level;
    for (int b = 0; b < 8; ++b) level.blockInfos.push_back({b, b % 4});
    for (int b = 0; b < 8 && level.cellInfos.size() < 300; ++b)
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 7 && level.cellInfos.size() < 300; ++column)
                level.cellInfos.push_back({0, b, {-6 + 2 * column + b % 2, -6 + 2 * row + b % 2}});
    level.spawnGroups.assign(20, 5);
    return level;
}

std::filesystem::path PackageFolder() {
    return std::filesystem::temp_directory_path() / ("board-bench-" + std::to_string(::getpid()));
}

// The UI root and the board window in a headless scene, on a package folder holding only the level; the
// tiles' pictures come from the build's package.
class Board {
public:
    explicit Board(bool show = true) {
        StoredData::SetStore(&store);
        for (BoolData* flag : {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
                               &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            flag->SetValue(true);
        engine::Screen::Set(540, 960);
        GameScene::Set(&runner.GetScene());
        auto tree = engine::Template::Load(std::string(BOARD_BENCH_TEMPLATES) + "/UIFramework.json");
        auto window = engine::Template::Load(std::string(BOARD_BENCH_TEMPLATES) + "/GameWindow.json");
        if (!tree || !window) {
            engine::Log::Error("BoardBench: " + (tree ? window.ErrorMessage() : tree.ErrorMessage()));
            std::exit(1);
        }
        std::unique_ptr<engine::Node> rootTree = std::move(tree).Value();
        rootTree->Find("UICanvas/Windows")->AdoptChild(std::move(window).Value());
        root = runner.GetScene().AdoptRoot(std::move(rootTree));
        manager = root->GetComponent<UIManager>();
        runner.Step();
        board = manager->GetWindow<GameWindow>("GameWindow");
        PlayerData::CurLevelId.SetValue(BenchLevel);
        if (!show) return;
        manager->ShowWindow("GameWindow", WindowParameter(std::int32_t(0)));
        Land();
    }
    ~Board() {
        engine::Destroy(root);
        runner.Step();
        GameScene::Set(nullptr);
        StoredData::SetStore(nullptr);
    }

    void Land() {
        while (board->MoveBlockCount() > 0) runner.Step();
    }

    static constexpr int BenchLevel = 1;
    engine::MemoryStore store;
    engine::HeadlessRunner runner;
    engine::Node* root = nullptr;
    UIManager* manager = nullptr;
    GameWindow* board = nullptr;
};

// The bench's own package: the build's atlases beside the one level.
void PreparePackage() {
    static bool done = false;
    if (done) return;
    done = true;
    CoreUtils::Utils::AESKey = "BenchKey01234567";
    const std::filesystem::path folder = PackageFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Level");
    std::filesystem::create_directory_symlink(std::filesystem::path(BOARD_BENCH_PACKAGE) / "Atlas", folder / "Atlas");
    std::ofstream(folder / (LevelFile::Path(Board::BenchLevel) + ".txt")) << LevelFile::Seal(BigLevel()).Value();
    // Once for the whole run, so the atlases are read once: cold pools, not cold pictures.
    ResourceManager::SetPackageFolder(folder);
}

Cell* FreeCell(GameWindow& board) {
    for (auto layer = board.Blocks().rbegin(); layer != board.Blocks().rend(); ++layer)
        for (Cell* cell : (*layer)->Cells())
            if (cell->Interactable()) return cell;
    return nullptr;
}

// The first build on a new window, whose pools make every layer and tile.
void BM_InitColdPools(benchmark::State& state) {
    PreparePackage();
    engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(false);
        state.ResumeTiming();
        board->board->Init();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitColdPools)->Unit(benchmark::kMicrosecond);

// Later builds take every layer and tile from the pools.
void BM_Init(benchmark::State& state) {
    PreparePackage();
    engine::LogCapture quiet;
    Board board;
    for (auto _ : state) {
        board.board->Init();
        state.PauseTiming();
        board.Land();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMicrosecond);

void BM_PutIntoResult(benchmark::State& state) {
    PreparePackage();
    engine::LogCapture quiet;
    Board board;
    for (auto _ : state) {
        Cell* cell = FreeCell(*board.board);
        board.board->PutIntoResult(*cell);
        state.PauseTiming();
        if (board.board->ResultCells().size() >= 6) {
            board.board->Init();
            board.Land();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PutIntoResult)->Unit(benchmark::kMicrosecond);

void BM_FlyInFrame(benchmark::State& state) {
    PreparePackage();
    engine::LogCapture quiet;
    Board board;
    for (auto _ : state) {
        state.PauseTiming();
        if (board.board->MoveBlockCount() == 0) board.board->Init();
        state.ResumeTiming();
        board.runner.Step();
    }
}
BENCHMARK(BM_FlyInFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
