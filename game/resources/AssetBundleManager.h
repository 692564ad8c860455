#pragma once
// Loads the three resource bundles "ui", "windows" and "materials" from the package's streaming folder
// without blocking the frame: each file is read through a file request, unscrambled and built on a thread
// of its own, all three side by side; they are taken in that order, a frame apart. The window bundle gives
// the window templates; the atlases of every bundle join the sprite library. Bundles stay loaded for the
// rest of the run; a failed one is logged and never retried.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Result.h"
#include "engine/coro/Task.h"
#include "engine/net/HttpRequest.h"
#include "game/app/GameSettings.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/BackgroundJob.h"
#include "game/resources/SingletonComponent.h"

class AssetBundleManager : public SingletonComponent<AssetBundleManager> {
public:
    // Before Load: the settings that give the length of the bundles' inverted prefix.
    void Configure(const GameSettings& settings);

    // Starts the loading sequence on this component; later calls do nothing.
    void Load();
    bool IsInited() const { return isUIInited && isWindowsInited && isMaterialsInited; }
    // Runs frames of `loop` until the bundles are in, for a program that needs them before its own first
    // frame. Headless frames wait a millisecond each: the reads and builds need real time on other
    // threads. An error as soon as a bundle fails, or once `limit` of real time has passed or the loop
    // is asked to quit.
    engine::Result<void> RunUntilInited(engine::MainLoop& loop, bool headless, std::chrono::seconds limit);
    bool IsUIInited() const { return isUIInited; }
    bool IsWindowsInited() const { return isWindowsInited; }
    bool IsMaterialsInited() const { return isMaterialsInited; }

    // Empty until a bundle fails; then which file, for the player to be told at once.
    const std::filesystem::path& FailedFile() const { return failedFile; }
    std::string LoadError() const;

    // Null until the "windows" bundle is loaded.
    AssetBundle* WindowBundle() const { return windowBundle.get(); }

private:
    using BuildJob = BackgroundJob<engine::Result<std::shared_ptr<AssetBundle>>>;

    engine::Task LoadAssetBundleCo();
    // Reads and builds the bundle on a thread of its own, through a client of that thread's.
    std::shared_ptr<BuildJob> Read(const std::string& bundleName, std::shared_ptr<engine::HttpRequest>& request);
    // Once the job is done and its read went well; leaves `built` null when the bundle could not be built
    // (logged).
    void TakeBundle(BuildJob& job, std::shared_ptr<AssetBundle>& built);
    std::filesystem::path BundleFile(const std::string& bundleName) const;
    // Keeps the first failure; the cause itself is already in the log.
    void NoteFailure(const std::string& bundleName);

    bool configured = false;
    int bundlePrefixLength = 0;
    bool loadStarted = false;
    std::filesystem::path failedFile;

    std::shared_ptr<AssetBundle> windowBundle;
    // Every bundle built, kept for the rest of the run.
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    std::shared_ptr<engine::HttpRequest> uiHostWebRequest;
    std::shared_ptr<engine::HttpRequest> windowsHostWebRequest;
    std::shared_ptr<engine::HttpRequest> materialsHostWebRequest;
    bool isUIInited = false;
    bool isWindowsInited = false;
    bool isMaterialsInited = false;
};
