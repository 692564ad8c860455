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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasRenderer.h"
#include "game/app/GameBoot.h"
#include "game/board/GuideData.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/windows/LoadingWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BenchLevel = 929;

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The game booted headless as a player past the guides meets it, on a data folder of its own, played past
// its loading.
class PlayedGame {
public:
    explicit PlayedGame(bool draw) : drawn(draw) {
        dataDir = std::filesystem::temp_directory_path() / "board-play-bench";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        options = std::make_unique<engine::AppOptions>("board play bench");
        const std::string dir = dataDir.string();
        const char* argv[] = {"tilematch", "--headless", "--renderer", "software",
                              "--seed",    "7",          "--data-dir", dir.c_str()};
        if (options->Parse(8, argv)) return;
        GameBoot::Options game;
        game.package = BOARD_PLAY_BENCH_PACKAGE;
        game.settingsFile = BOARD_PLAY_BENCH_SETTINGS;
        game.locale = "en_US";
        game.level = BenchLevel;
        game.autoplay = true;
        game.ads = DesktopAndroidLayer::Ads::None;
        game.playerKind = AnalysisController::OrganicUserType;
        game.logLevel = Dbg::DEBUGLEVEL::ERROR;
        boot = std::make_unique<GameBoot>(*options, std::move(game));
        if (!boot->Start()) {
            boot.reset();
            return;
        }
        for (BoolData* flag : {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
                               &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            flag->SetValue(true);
        // Frames are what is measured, so each is drawn as a window would draw it.
        if (drawn) boot->App().DrawEveryFrame();
        // The UI root comes with the first frame.
        Step(1);
        for (int frame = 0; frame < 3000 && !Loaded(); ++frame) Step(1);
        ready = Loaded();
    }
    ~PlayedGame() {
        if (boot) {
            boot->App().Loop().RequestQuit();
            boot->App().Step(1);
        }
        boot.reset();
        options.reset();
        std::filesystem::remove_all(dataDir);
    }

    bool Ready() const { return ready; }
    bool Quitting() { return boot->App().Loop().QuitRequested(); }
    // The board is the window in front: the level is being played, not won or lost.
    bool OnBoard() {
        const auto& shown = UIManager::Instance().ShowWindows();
        const auto* front = shown.empty() ? nullptr : dynamic_cast<const UIBaseWindow*>(shown.back());
        return front && front->WindowName() == "GameWindow";
    }
    void Step(int frames) { boot->App().Step(frames); }
    struct FrameTime {
        double wall = 0;
        // The main thread's own, which a machine shared with other work disturbs less.
        double cpu = 0;
    };
    // One frame, in milliseconds.
    FrameTime TimedFrame() {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        boot->App().Step(1);
        if (!drawn) {
            list.Clear();
            engine::CanvasRenderer::Build(boot->App().GetScene(), list);
            benchmark::DoNotOptimize(list.Vertices().data());
        }
        return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                ThreadCpuMilliseconds() - cpuStart};
    }

private:
    bool Loaded() {
        const auto* loading = UIManager::Instance().GetWindow<LoadingWindow>("LoadingWindow");
        return loading && loading->Finished();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::AppOptions> options;
    std::unique_ptr<GameBoot> boot;
    bool drawn;
    engine::DrawList list;
    bool ready = false;
};

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()));
    return samples[at];
}

void BM_BoardPlayFrames(benchmark::State& state) {
    PlayedGame game(state.range(0) != 0);
    if (!game.Ready()) {
        state.SkipWithError("the game did not boot from the package");
        return;
    }
    std::vector<double> frames, cpu;
    // The bot taps Play on the home screen, plays the board to its end and quits; a run it cannot end is
    // cut short.
    constexpr int MostFrames = 30000;
    for (auto _ : state) {
        for (int frame = 0; frame < MostFrames && !game.Quitting(); ++frame) {
            const PlayedGame::FrameTime took = game.TimedFrame();
            if (!game.OnBoard()) continue;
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
