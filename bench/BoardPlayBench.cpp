// Frame times of the whole game, software-rendered at 540 x 960, while its bot (--autoplay) plays level
// 929, the busiest board (192 tiles on 8 layers): the layers flying in, taps, sets leaving the bar, props,
// until it is won or lost; the frames count while the board is the window in front. One play on the fixed
// seed, the same taps each run; the counters are the frames' median and 99th percentile in milliseconds, of
// the machine's time and of the main thread's own. Argument 1 draws each frame in software as a window does;
// 0 times the frame's logic alone, its update and the building of its draw list, without drawing it. Run it a
// few times, pinned to a core, for the spread:
//   taskset -c 4 build/bench/BoardPlayBench

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <vector>

#include "bench/BootedGame.h"
#include "bench/Percentile.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasRenderer.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BenchLevel = 929;

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The board is the window in front: the level is being played, not won or lost.
bool OnBoard() {
    const auto& shown = UIManager::Instance().ShowWindows();
    const auto* front = shown.empty() ? nullptr : dynamic_cast<const UIBaseWindow*>(shown.back());
    return front && front->WindowName() == "GameWindow";
}

struct FrameTime {
    double wall = 0;
    // The main thread's own, which a machine shared with other work disturbs less.
    double cpu = 0;
};

// One frame, in milliseconds; undrawn, with its draw list built as a drawn one builds it.
FrameTime TimedFrame(BootedGame& game, bool drawn, engine::DrawList& list) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMilliseconds();
    game.Step(1);
    if (!drawn) {
        list.Clear();
        engine::CanvasRenderer::Build(game.App().GetScene(), list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            ThreadCpuMilliseconds() - cpuStart};
}

void BM_BoardPlayFrames(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    BootedGame game({.name = "board-play-bench",
                     .level = BenchLevel,
                     .autoplay = true,
                     .pastGuides = true,
                     .drawEveryFrame = drawn});
    if (!game.Ready()) {
        state.SkipWithError("the game did not boot from the package");
        return;
    }
    std::vector<double> frames, cpu;
    engine::DrawList list;
    // The bot taps Play on the home screen, plays the board to its end and quits; a run it cannot end is
    // cut short.
    constexpr int MostFrames = 30000;
    for (auto _ : state) {
        for (int frame = 0; frame < MostFrames && !game.App().Loop().QuitRequested(); ++frame) {
            const FrameTime took = TimedFrame(game, drawn, list);
            if (!OnBoard()) continue;
            frames.push_back(took.wall);
            cpu.push_back(took.cpu);
        }
    }
    state.counters["p50_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["cpu_p50_ms"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_BoardPlayFrames)->ArgName("drawn")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
