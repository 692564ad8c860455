#include "game/resources/AssetBundleManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/core/Result.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/resources/BackgroundJob.h"
#include "game/resources/BundlePrefix.h"
#include "game/resources/FileAddress.h"
#include "game/resources/ResourceManager.h"

ENGINE_COMPONENT(AssetBundleManager);

namespace {

using BuildResult = engine::Result<std::shared_ptr<AssetBundle>>;

}  // namespace

void AssetBundleManager::Configure(engine::HttpClient& httpClient, const GameSettings& settings) {
    client = &httpClient;
    bundlePrefixLength = settings.BundlePrefixLength;
}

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
    if (!client) {
        engine::Log::Error("AssetBundleManager: Load before Configure; the bundles are not loaded");
        return;
    }
    if (loadStarted) return;
    loadStarted = true;
    StartCoroutine(LoadAssetBundleCo());
}

std::filesystem::path AssetBundleManager::BundleFile(const std::string& bundleName) const {
    return std::filesystem::absolute(ResourceManager::StreamingAssetsPath() / bundleName);
}

void AssetBundleManager::NoteFailure(const std::string& bundleName) {
    if (failedFile.empty()) failedFile = BundleFile(bundleName);
}

std::string AssetBundleManager::LoadError() const {
    return failedFile.empty() ? "" : "the game's file " + failedFile.string() + " is missing or damaged";
}

std::shared_ptr<engine::HttpRequest> AssetBundleManager::Read(const std::string& bundleName) {
    const std::filesystem::path file = BundleFile(bundleName);
    auto request = std::make_shared<engine::HttpRequest>(FileAddress::FromPath(file.string()));
    client->Send(request);
    return request;
}

// Bundle diagnostics go to the host's error channel as they stand, whatever the game's log level.
engine::Task AssetBundleManager::LoadAssetBundleCo() {
    uiHostWebRequest = Read("ui");
    co_await engine::WaitForOperation{uiHostWebRequest};
    if (uiHostWebRequest->Error().empty()) {
        std::shared_ptr<AssetBundle> ui;
        co_await BuildBundle("ui", uiHostWebRequest, ui);
        isUIInited = ui != nullptr;
    } else {
        engine::Log::Error("uiHostWebRequest load error,error is :" + uiHostWebRequest->Error());
    }
    uiHostWebRequest.reset();
    if (!isUIInited) NoteFailure("ui");

    windowsHostWebRequest = Read("windows");
    co_await engine::WaitForOperation{windowsHostWebRequest};
    if (windowsHostWebRequest->Error().empty()) {
        co_await BuildBundle("windows", windowsHostWebRequest, windowBundle);
        isWindowsInited = windowBundle != nullptr;
    } else {
        engine::Log::Error("windowsHostWebRequest load error,error is :" + windowsHostWebRequest->Error());
    }
    windowsHostWebRequest.reset();
    if (!isWindowsInited) NoteFailure("windows");

    materialsHostWebRequest = Read("materials");
    co_await engine::WaitForOperation{materialsHostWebRequest};
    if (!materialsHostWebRequest->Error().empty()) {
        engine::Log::Error("materialsHostWebRequest load error,error is :" +
                           materialsHostWebRequest->Error());
        materialsHostWebRequest.reset();
        NoteFailure("materials");
        co_return;
    }
    std::shared_ptr<AssetBundle> materials;
    co_await BuildBundle("materials", materialsHostWebRequest, materials);
    isMaterialsInited = materials != nullptr;
    materialsHostWebRequest.reset();
    if (!isMaterialsInited) NoteFailure("materials");
}

engine::Task AssetBundleManager::BuildBundle(std::string bundleName,
                                             std::shared_ptr<engine::HttpRequest> request,
                                             std::shared_ptr<AssetBundle>& built) {
    std::vector<std::uint8_t> bytes(request->Bytes().begin(), request->Bytes().end());
    // A zip archive starts with this signature, so a file that still does was written without inverting.
    constexpr std::uint8_t zipSignature[] = {'P', 'K', 3, 4};
    if (bundlePrefixLength >= 4 && bytes.size() >= 4 &&
        std::equal(bytes.begin(), bytes.begin() + 4, zipSignature)) {
        engine::Log::Error("Bundle \"" + bundleName + "\": its first bytes are not inverted");
        co_return;
    }
    BundlePrefix::Invert(bytes, bundlePrefixLength);
    auto job = std::make_shared<BackgroundJob<BuildResult>>(
        [bundleName, bytes = std::move(bytes)] { return AssetBundle::Build(bundleName, bytes); });
    co_await engine::WaitForOperation{job};

    BuildResult& result = job->Result();
    if (!result) {
        engine::Log::Error(result.ErrorMessage());
        co_return;
    }
    built = std::move(result).Value();
    for (const auto& atlas : built->Atlases()) engine::SpriteLibrary::Instance().Add(atlas);
    bundles.push_back(built);
}
