// Loading one level file of 300 tiles on five layers: reading it through the resource seam, decrypting
// it and parsing it into the level record, as the board does each time a level starts.

#include <benchmark/benchmark.h>

#include <string>

#include "game/board/LevelFile.h"
#include "game/net/Utils.h"

namespace {

constexpr int Layers = 5;
constexpr int TilesPerLayer = 60;
constexpr int Faces = 20;

LevelInfo ThreeHundredTiles() {
    LevelInfo level;
    level.level = 1500;
    level.blockCount = Layers;
    level.cellCount = Layers * TilesPerLayer;
    for (int layer = 0; layer < Layers; ++layer) {
        level.blockInfos.push_back({layer, layer % 4});
        // Ten columns by six rows, each layer shifted by half a tile from the one below.
        for (int i = 0; i < TilesPerLayer; ++i)
            level.cellInfos.push_back(
                {i % 7 == 0 ? i % 5 + 1 : 0, layer, {(i % 10) * 2 + layer % 2, (i / 10) * 2}});
    }
    level.spawnGroups.assign(Faces, Layers * TilesPerLayer / 3 / Faces);
    return level;
}

void BM_LoadLevel(benchmark::State& state) {
    CoreUtils::Utils::AESKey = "BenchKey01234567";
    engine::Result<std::string> sealed = LevelFile::Seal(ThreeHundredTiles());
    if (!sealed) {
        state.SkipWithError(sealed.ErrorMessage().c_str());
        return;
    }
    const std::string file = sealed.Value();
    const TextResourceReader read = [&file](const std::string&) -> engine::Result<std::string> {
        return file;
    };
    for (auto _ : state) {
        engine::Result<LevelInfo> level = LevelFile::Load(1500, read);
        if (!level) {
            state.SkipWithError(level.ErrorMessage().c_str());
            return;
        }
        benchmark::DoNotOptimize(level);
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
