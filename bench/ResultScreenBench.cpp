// Frame times of the whole game, software-rendered at 540 x 960, while the win screen is shown over a
// board: the stars flying in during its show, and the burst of reward coins that follows it. One
// iteration is one showing; the counters are the frames' median and 99th percentile in milliseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/BootedGame.h"
#include "bench/Percentile.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/ui/UIManager.h"
#include "game/windows/SuccessWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame, in milliseconds of the machine's time.
double TimedFrame(BootedGame& game) {
    const Clock::time_point start = Clock::now();
    game.Step(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_WinScreenFrames(benchmark::State& state) {
    BootedGame game({.name = "result-screen-bench", .level = 6});
    if (!game.Ready()) {
        state.SkipWithError("the game did not boot from the package");
        return;
    }
    UIManager& manager = UIManager::Instance();
    manager.ShowWindow("GameWindow", WindowParameter(ShowState::Start));
    game.Step(120);
    std::vector<double> flight, burst;
    // The burst of reward coins flies for about a second after the show.
    constexpr int BurstFrames = 60;
    for (auto _ : state) {
        PlayerData::BoxStarCount.SetValue(0);
        manager.ShowWindow("SuccessWindow", WindowParameter(std::int32_t(3)));
        auto* window = manager.GetWindow<SuccessWindow>("SuccessWindow");
        for (int frame = 0; frame < 600 && window->DisplayState() != DisplayState::Show; ++frame)
            flight.push_back(TimedFrame(game));
        for (int frame = 0; frame < BurstFrames; ++frame) burst.push_back(TimedFrame(game));
        state.PauseTiming();
        manager.HideWindow("SuccessWindow");
        game.Step(30);
        state.ResumeTiming();
    }
    state.counters["flight_p50_ms"] = Percentile(flight, 0.5);
    state.counters["flight_p99_ms"] = Percentile(flight, 0.99);
    state.counters["burst_p50_ms"] = Percentile(burst, 0.5);
    state.counters["burst_p99_ms"] = Percentile(burst, 0.99);
    state.counters["frames"] = static_cast<double>(flight.size() + burst.size());
}
BENCHMARK(BM_WinScreenFrames)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
