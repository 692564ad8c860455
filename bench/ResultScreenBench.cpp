// Frame times of the whole game, software-rendered at 540 x 960, while the win screen is shown over a
// board: the stars flying in during its show, and the burst of reward coins that follows it. One
// iteration is one showing; the counters are the frames' median and 99th percentile in milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "game/app/GameBoot.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/UIManager.h"
#include "game/windows/LoadingWindow.h"
#include "game/windows/SuccessWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game booted headless as a player meets it, on a data folder of its own, played past its loading.
class BenchGame {
public:
    BenchGame() {
        dataDir = std::filesystem::temp_directory_path() / "result-screen-bench";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        options = std::make_unique<engine::AppOptions>("result screen bench");
        const std::string dir = dataDir.string();
        const char* argv[] = {"tilematch", "--headless", "--renderer", "software",
                              "--seed",    "7",          "--data-dir", dir.c_str()};
        if (options->Parse(8, argv)) return;
        GameBoot::Options game;
        game.package = RESULT_BENCH_PACKAGE;
        game.settingsFile = RESULT_BENCH_SETTINGS;
        game.locale = "en_US";
        game.level = 6;
        game.ads = DesktopAndroidLayer::Ads::None;
        game.playerKind = AnalysisController::OrganicUserType;
        game.logLevel = Dbg::DEBUGLEVEL::ERROR;
        boot = std::make_unique<GameBoot>(*options, std::move(game));
        if (!boot->Start()) {
            boot.reset();
            return;
        }
        // Frames are what is measured, so each is drawn as a window would draw it.
        boot->App().DrawEveryFrame();
        // The UI root comes with the first frame.
        Step(1);
        for (int frame = 0; frame < 3000 && !Loaded(); ++frame) Step(1);
        if (!Loaded()) return;
        UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
        Step(120);
        ready = true;
    }
    ~BenchGame() {
        if (boot) {
            boot->App().Loop().RequestQuit();
            boot->App().Step(1);
        }
        boot.reset();
        options.reset();
        std::filesystem::remove_all(dataDir);
    }

    bool Ready() const { return ready; }
    void Step(int frames) { boot->App().Step(frames); }
    // One frame, in milliseconds of the machine's time.
    double TimedFrame() {
        const Clock::time_point start = Clock::now();
        boot->App().Step(1);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    bool Loaded() {
        const auto* loading = UIManager::Instance().GetWindow<LoadingWindow>("LoadingWindow");
        return loading && loading->Finished();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::AppOptions> options;
    std::unique_ptr<GameBoot> boot;
    bool ready = false;
};

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()));
    return samples[at];
}

void BM_WinScreenFrames(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("the game did not boot from the package");
        return;
    }
    UIManager& manager = UIManager::Instance();
    std::vector<double> flight, burst;
    // The burst of reward coins flies for about a second after the show.
    constexpr int BurstFrames = 60;
    for (auto _ : state) {
        PlayerData::BoxStarCount.SetValue(0);
        manager.ShowWindow("SuccessWindow", WindowParameter(std::int32_t(3)));
        auto* window = manager.GetWindow<SuccessWindow>("SuccessWindow");
        for (int frame = 0; frame < 600 && window->DisplayState() != DisplayState::Show; ++frame)
            flight.push_back(game.TimedFrame());
        for (int frame = 0; frame < BurstFrames; ++frame) burst.push_back(game.TimedFrame());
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
