/*
 * Loads three bundles in a coroutine while their reading and building run on separate threads.
 * Configure must come before Load, which starts the coroutine; Read starts one job per bundle, and
 * TakeBundle hands each finished result to the sprite library and the list of kept bundles. The
 * readiness flags and the first failed file are set in the coroutine, not by the jobs.
 * RunUntilInited runs frames and watches that state until all flags are set or something ends the
 * wait.
 */
#include "game/resources/AssetBundleManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/core/Result.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/resources/BundlePrefix.h"
#include "game/resources/FileAddress.h"
#include "game/resources/ResourceManager.h"

ENGINE_COMPONENT(AssetBundleManager);

namespace {

using BuildResult = engine::Result<std::shared_ptr<AssetBundle>>;

// On the job's thread. A failed read gives no bundle and no error of its own: the request holds it.
BuildResult ReadAndBuild(const std::string& bundleName, const std::shared_ptr<engine::HttpRequest>& request,
                         int prefixLength) {
    engine::HttpClient reader;
    reader.Send(request);
    // This thread polls its own client, so it sleeps between polls instead of spinning.
    while (true) {
        reader.Poll();
        if (request->IsDone()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This is a successful result holding a null bundle. The coroutine looks at the request's
    // error first and so never passes it to TakeBundle.
    if (!request->Error().empty()) return std::shared_ptr<AssetBundle>();
    std::vector<std::uint8_t> bytes(request->Bytes().begin(), request->Bytes().end());
    // A zip archive starts with this signature, so a file that still does was written without inverting.
    constexpr std::uint8_t zipSignature[] = {'P', 'K', 3, 4};
    // With a prefix of 0 a plain signature is the expected form, so the test applies only when the
    // prefix covers all four bytes. A properly inverted file starts with AF B4 FC FB.
    if (prefixLength >= 4 && bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, zipSignature))
        return engine::Error{"Bundle \"" + bundleName + "\": its first bytes are not inverted"};
    BundlePrefix::Invert(bytes, prefixLength);
    return AssetBundle::Build(bundleName, bytes);
}

}  // namespace

void AssetBundleManager::Configure(const GameSettings& settings) {
    configured = true;
    // Read copies this length into each job, so a change after Load does not reach jobs already
    // started.
    bundlePrefixLength = settings.BundlePrefixLength;
}

// Load must have been started: otherwise neither the flags nor the failed file change, and the
// loop runs until the limit or a quit. The limit is checked between frames, so a long frame can
// overrun it.
engine::Result<void> AssetBundleManager::RunUntilInited(engine::MainLoop& loop, bool headless,
                                                        std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!IsInited()) {
        if (!failedFile.empty()) return engine::Error{LoadError()};
        if (loop.QuitRequested()) return engine::Error{"quit while the bundles were loading"};
        if (std::chrono::steady_clock::now() - start > limit)
            return engine::Error{"the bundles did not load within " + std::to_string(limit.count()) +
                                 " s (see the log above)"};
        loop.RunFrame();
        if (headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

void AssetBundleManager::Load() {
    if (!configured) {
        engine::Log::Error("AssetBundleManager: Load before Configure; the bundles are not loaded");
        return;
    }
    // The flag is never cleared, so a failed sequence is not started again. A call refused for
    // want of Configure leaves it unset, and a later Load still works.
    if (loadStarted) return;
    loadStarted = true;
    StartCoroutine(LoadAssetBundleCo());
}

std::filesystem::path AssetBundleManager::BundleFile(const std::string& bundleName) const {
    return std::filesystem::absolute(ResourceManager::StreamingAssetsPath() / bundleName);
}

void AssetBundleManager::NoteFailure(const std::string& bundleName) {
    // The first failure in the order of taking wins: if both "ui" and "materials" fail, the error
    // names "ui", whichever failed sooner.
    if (failedFile.empty()) failedFile = BundleFile(bundleName);
}

std::string AssetBundleManager::LoadError() const {
    return failedFile.empty() ? "" : "the game's file " + failedFile.string() + " is missing or damaged";
}

std::shared_ptr<AssetBundleManager::BuildJob> AssetBundleManager::Read(
    const std::string& bundleName, std::shared_ptr<engine::HttpRequest>& request) {
    request = std::make_shared<engine::HttpRequest>(FileAddress::FromPath(BundleFile(bundleName).string()));
    // The job gets copies of the name, the length and the shared pointer, not `this`, so its
    // thread never reads the manager. It fills the request, which the main thread inspects only
    // once the job is done.
    return std::make_shared<BuildJob>([bundleName, request, prefixLength = bundlePrefixLength] {
        return ReadAndBuild(bundleName, request, prefixLength);
    });
}

// The three are read and built at once, most of the start-up's work, off the main thread; they are taken
// one after the other, as they were read one after the other. Bundle diagnostics go to the host's error
// channel as they stand, whatever the game's log level.
engine::Task AssetBundleManager::LoadAssetBundleCo() {
    // All three jobs start before the first wait, so the waits below add up to about the slowest
    // job and not to the sum.
    std::shared_ptr<BuildJob> ui = Read("ui", uiHostWebRequest);
    std::shared_ptr<BuildJob> windows = Read("windows", windowsHostWebRequest);
    std::shared_ptr<BuildJob> materials = Read("materials", materialsHostWebRequest);

    co_await engine::WaitForOperation{ui};
    if (uiHostWebRequest->Error().empty()) {
        std::shared_ptr<AssetBundle> built;
        TakeBundle(*ui, built);
        // A failed build leaves `built` null and the flag false, so the check below records failed
        // reads and failed builds alike. The sequence then goes on to the next bundle.
        isUIInited = built != nullptr;
    } else {
        engine::Log::Error("uiHostWebRequest load error,error is :" + uiHostWebRequest->Error());
    }
    uiHostWebRequest.reset();
    if (!isUIInited) NoteFailure("ui");

    co_await engine::WaitForOperation{windows};
    if (windowsHostWebRequest->Error().empty()) {
        // Built directly into the member, so WindowBundle() gives the templates from here on.
        TakeBundle(*windows, windowBundle);
        isWindowsInited = windowBundle != nullptr;
    } else {
        engine::Log::Error("windowsHostWebRequest load error,error is :" + windowsHostWebRequest->Error());
    }
    windowsHostWebRequest.reset();
    if (!isWindowsInited) NoteFailure("windows");

    co_await engine::WaitForOperation{materials};
    if (!materialsHostWebRequest->Error().empty()) {
        engine::Log::Error("materialsHostWebRequest load error,error is :" +
                           materialsHostWebRequest->Error());
        materialsHostWebRequest.reset();
        NoteFailure("materials");
        // Nothing follows this bundle, so the sequence can end here.
        co_return;
    }
    std::shared_ptr<AssetBundle> built;
    TakeBundle(*materials, built);
    isMaterialsInited = built != nullptr;
    materialsHostWebRequest.reset();
    if (!isMaterialsInited) NoteFailure("materials");
}

void AssetBundleManager::TakeBundle(BuildJob& job, std::shared_ptr<AssetBundle>& built) {
    BuildResult& result = job.Result();
    if (!result) {
        engine::Log::Error(result.ErrorMessage());
        return;
    }
    // Moves the bundle out of the job, so each job can be taken once. The atlases are registered
    // before the caller sets its flag, so code that sees the flag finds the sprites.
    built = std::move(result).Value();
    for (const auto& atlas : built->Atlases()) engine::SpriteLibrary::Instance().Add(atlas);
    bundles.push_back(built);
}
