// From the loading screen's Load() to IsInited() for three small bundles: three file reads side by side,
// each unscrambled and built on a thread of its own, with frames stepped as fast as they can run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PngFile.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/app/GameSettings.h"
#include "game/resources/AssetBundleManager.h"
#include "game/resources/BundleWriter.h"
#include "game/resources/GameScene.h"
#include "game/resources/ResourceManager.h"

namespace {

// The bundles are written once per call of the benchmark, and each iteration then loads them again
// through the one AssetBundleManager instance, in a scene of its own. One constant gives the
// prefix length to both the writer and the loader's settings, so the two cannot drift apart. The
// package folder and the current scene are global: the folder must be set before the first load,
// and both are reset when they are done with.
constexpr int PrefixLength = 128;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The PNG is written to a file and read back as bytes, so `scratch` must be writable; it stays on
// disk until the package folder is removed. A failed write gives an empty vector.
std::vector<std::uint8_t> PagePng(const std::filesystem::path& scratch) {
    engine::Bitmap page(256, 256);
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            std::uint8_t* pixel = page.Pixel(x, y);
            // On a 256-pixel page both coordinates fit a byte, so the casts lose nothing: the
            // pixel at x 3, y 5 becomes 3, 5, 6 and opaque.
            pixel[0] = static_cast<std::uint8_t>(x);
            pixel[1] = static_cast<std::uint8_t>(y);
            pixel[2] = static_cast<std::uint8_t>(x ^ y);
            pixel[3] = 255;
        }
    if (!engine::PngFile::Write(page, scratch).Ok()) return {};
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window of a few dozen nodes, about the size of the game's screens.
std::string WindowTemplate(const std::string& name) {
    std::string children;
    for (int i = 0; i < 40; ++i)
        children += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                    R"(", "anchoredPosition": [0, )" + std::to_string(i * 10) +
                    R"(], "sizeDelta": [300, 80]})";
    return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
}

// Writes the three bundle files into a fresh package folder and returns it.
std::filesystem::path MakePackage() {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "bundle-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path package = pattern;
    const std::filesystem::path streaming = package / "StreamingAssets";
    std::filesystem::create_directories(streaming);

    std::string frames = R"({"frames": [)";
    // 64 frames of 32 x 32 in rows of eight cover the page exactly. The integer division comes
    // before the multiplication: frame 13 lies at x 160, y 32.
    for (int i = 0; i < 64; ++i)
        frames += std::string(i ? "," : "") + R"({"name": "Frame)" + std::to_string(i) + R"(", "x": )" +
                  std::to_string(i % 8 * 32) + R"(, "y": )" + std::to_string(i / 8 * 32) +
                  R"(, "w": 32, "h": 32})";
    frames += "]}";
    const std::vector<BundleWriter::Entry> ui = {{"Atlas/Common.png", PagePng(package / "page.png")},
                                                 {"Atlas/Common.json", Bytes(frames)}};
    std::vector<BundleWriter::Entry> windows;
    for (const char* name : {"MainWindow", "SuccessWindow", "FailedWindow", "ShopWindow", "WalletWindow"})
        windows.push_back({std::string(name) + ".json", Bytes(WindowTemplate(name))});
    const std::vector<BundleWriter::Entry> materials = {
        {"Effects/Remove.json", Bytes(WindowTemplate("Remove"))}};

    // The first write that fails stops the rest, and the caller gets an empty path as its sign of
    // failure.
    const bool written = BundleWriter::WriteFile(streaming / "ui", ui, PrefixLength).Ok() &&
                         BundleWriter::WriteFile(streaming / "windows", windows, PrefixLength).Ok() &&
                         BundleWriter::WriteFile(streaming / "materials", materials, PrefixLength).Ok();
    return written ? package : std::filesystem::path();
}

void BM_LoadThreeBundles(benchmark::State& state) {
    const std::filesystem::path package = MakePackage();
    if (package.empty()) {
        state.SkipWithError("cannot write the bundle files");
        return;
    }
    ResourceManager::SetPackageFolder(package);
    GameSettings settings;
    settings.BundlePrefixLength = PrefixLength;

    std::int64_t frames = 0;
    for (auto _ : state) {
        // Built inside the timed loop, so making and destroying the scene counts in each
        // iteration's time.
        engine::HeadlessRunner runner;
        GameScene::Set(&runner.GetScene());
        AssetBundleManager& manager = AssetBundleManager::Instance();
        manager.Configure(settings);
        manager.Load();
        // A bundle that fails never lets the manager be inited; the limit keeps that from hanging.
        for (int frame = 0; frame < 1'000'000 && !manager.IsInited(); ++frame) {
            runner.Step();
            ++frames;
        }
        // Cleared before the break below and before `runner` goes out of scope, so the global
        // never points at a destroyed scene.
        GameScene::Set(nullptr);
        if (!manager.IsInited()) {
            state.SkipWithError("the bundles did not load");
            break;
        }
    }
    // `frames` is summed over the iterations; kAvgIterations divides it, so the counter shows
    // frames per load.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);

    // A failed load leaves the loop by break and so passes through this cleanup too.
    engine::SpriteLibrary::Instance().Clear();
    ResourceManager::SetPackageFolder({});
    std::error_code ignored;
    // With the error code passed in, a folder that cannot be deleted does not throw.
    std::filesystem::remove_all(package, ignored);
}
// Wall time is what counts here, since the reading and building happen on other threads, which the
// main thread's CPU time would miss.
BENCHMARK(BM_LoadThreeBundles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
