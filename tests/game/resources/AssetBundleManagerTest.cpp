/*
 * Checks the loading of the ui, windows and materials bundles from files in a package folder to
 * templates and sprites. SetUp writes the three bundles with an inverted prefix and configures the
 * manager with the same length; a test then calls Load and steps frames until a condition holds.
 * The failure suite damages one file between SetUp and Load and expects one logged error, the
 * other two bundles inited and IsInited still false.
 */
#include "game/resources/AssetBundleManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/debug/Dbg.h"
#include "game/resources/BundlePrefix.h"
#include "game/resources/BundleWriter.h"
#include "game/resources/GameScene.h"
#include "tests/game/resources/Bytes.h"
#include "tests/game/resources/PackageFolder.h"

namespace {

// Used both for writing the bundles and for the manager's settings; if the two differed, the
// loader would invert the wrong number of bytes and garble the archive.
constexpr int PrefixLength = 128;

class AssetBundleManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStandardError(false);
        GameScene::Set(&runner.GetScene());
        Bundle("ui", {{"Atlas/LoadingUi.png", package.Png(4, 4)},
                      {"Atlas/LoadingUi.json",
                       Bytes(R"({"frames": [{"name": "Bar", "x": 0, "y": 0, "w": 4, "h": 1}]})")}});
        Bundle("windows",
               {{"MainWindow.json", Bytes(R"({"name": "MainWindow", "children": [{"name": "Top"}]})")},
                {"ShopWindow.json", Bytes(R"({"name": "ShopWindow"})")}});
        Bundle("materials", {{"Effects/Remove.json", Bytes(R"({"name": "Remove"})")}});
        manager = &AssetBundleManager::Instance();
        GameSettings settings;
        settings.BundlePrefixLength = PrefixLength;
        manager->Configure(settings);
    }
    void TearDown() override {
        // One test sets this static level to NOLOG, so it is put back here for whatever test runs
        // next.
        Dbg::DebugLevel = Dbg::DEBUGLEVEL::DEBUG;
        // The sprite library is a singleton that keeps the atlases shared by a loaded ui bundle,
        // so it is emptied between tests.
        engine::SpriteLibrary::Instance().Clear();
        GameScene::Set(nullptr);
        engine::Log::SetStandardError(true);
    }

    void Bundle(const std::string& name, const std::vector<BundleWriter::Entry>& entries,
                int prefix = PrefixLength) {
        std::filesystem::create_directories(package.Path() / "StreamingAssets");
        ASSERT_TRUE(BundleWriter::WriteFile(package.Path() / "StreamingAssets" / name, entries, prefix).Ok());
    }

    // Frames run on the fake clock as fast as they can; the background builds need real time, so each frame
    // also gives them a moment.
    bool StepUntil(const std::function<bool()>& condition, const std::function<void()>& eachFrame = {}) {
        // The condition is checked before each step, so nothing runs when it already holds. The
        // limit of 5000 frames with a millisecond each allows at least five seconds of real time
        // before giving up.
        for (int frame = 0; frame < 5000 && !condition(); ++frame) {
            runner.Step();
            if (eachFrame) eachFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    engine::HeadlessRunner runner;
    PackageFolder package;
    engine::LogCapture capture;
    AssetBundleManager* manager = nullptr;
};

// Read and built side by side, they are still taken in their order: windows never before ui.
TEST_F(AssetBundleManagerTest, TakesUiThenWindowsThenMaterialsAndIsInitedOnlyAfterTheLast) {
    // -1 stands for not seen yet, and the first frame at which a bundle is inited is kept. Equal
    // numbers are allowed: 0, 2 and 2 pass, while windowsFrame 1 with materialsFrame 0 fails.
    int frame = 0, uiFrame = -1, windowsFrame = -1, materialsFrame = -1;
    bool initedEarly = false;
    const auto note = [&] {
        if (uiFrame < 0 && manager->IsUIInited()) uiFrame = frame;
        if (windowsFrame < 0 && manager->IsWindowsInited()) windowsFrame = frame;
        if (materialsFrame < 0 && manager->IsMaterialsInited()) materialsFrame = frame;
        if (!manager->IsMaterialsInited() && manager->IsInited()) initedEarly = true;
    };
    manager->Load();
    // Built before Load has returned, a bundle is taken at once (frame 0).
    note();
    ASSERT_TRUE(StepUntil([&] { return manager->IsMaterialsInited(); },
                          [&] {
                              // Counted up before the note, so what the first step brings is
                              // recorded as frame 1 and stays apart from frame 0.
                              ++frame;
                              note();
                          }));
    EXPECT_GE(uiFrame, 0);
    EXPECT_LE(uiFrame, windowsFrame);
    EXPECT_LE(windowsFrame, materialsFrame);
    EXPECT_FALSE(initedEarly);
    EXPECT_TRUE(manager->IsInited());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AssetBundleManagerTest, OnceLoadedGivesWindowTemplatesAndSharesTheAtlases) {
    EXPECT_EQ(manager->WindowBundle(), nullptr);
    manager->Load();
    ASSERT_TRUE(StepUntil([&] { return manager->IsInited(); }));
    ASSERT_NE(manager->WindowBundle(), nullptr);
    const engine::Node* window = manager->WindowBundle()->LoadAsset("MainWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->Find("Top"), nullptr);
    // The key is the atlas path, a colon and the frame name; the width of 4 comes from the frame's
    // "w" in the JSON that SetUp wrote.
    auto bar = engine::SpriteLibrary::Instance().GetSprite("Atlas/LoadingUi:Bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->width, 4);
}

TEST_F(AssetBundleManagerTest, LoadingTwiceReadsTheBundlesOnce) {
    manager->Load();
    manager->Load();
    ASSERT_TRUE(StepUntil([&] { return manager->IsInited(); }));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AssetBundleManagerTest, LoadBeforeConfigureIsLoggedAndLoadsNothing) {
    // Destroying the node and stepping a frame gets rid of the configured instance, so Instance
    // below yields one that never saw Configure. The fixture's manager pointer is stale from here
    // on.
    engine::Destroy(manager->GetNode());
    runner.Step();
    AssetBundleManager& fresh = AssetBundleManager::Instance();
    fresh.Load();
    runner.Step(10);
    EXPECT_FALSE(fresh.IsUIInited());
    EXPECT_TRUE(capture.Contains("Load before Configure"));
}

enum class Fault { Missing, NotInverted, Truncated, Garbage, Empty };

// One broken bundle and the text its logged error must begin with. The name becomes the suffix of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct Failure {
    const char* name;
    const char* bundle;
    Fault fault;
    const char* error;
};

class AssetBundleManagerFailureTest : public AssetBundleManagerTest,
                                      public testing::WithParamInterface<Failure> {
protected:
    void Break() {
        const Failure& failure = GetParam();
        const std::filesystem::path file = package.Path() / "StreamingAssets" / failure.bundle;
        std::vector<std::uint8_t> bytes;
        {
            // The block closes the stream before the file is removed or written again, which can
            // fail on Windows while it is open.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        switch (failure.fault) {
            case Fault::Missing:
                std::filesystem::remove(file);
                // Returns at once, since the write at the end would create the file again.
                return;
            case Fault::NotInverted:
                // Inverting twice restores a byte, so this turns the written prefix back into
                // plain archive bytes, which the loader will then garble.
                BundlePrefix::Invert(bytes, PrefixLength);
                break;
            case Fault::Truncated:
                // A ZIP archive ends with its directory, so a file of 900 bytes cut to 600 has
                // lost the part that lists its entries.
                bytes.resize(bytes.size() * 2 / 3);
                break;
            case Fault::Garbage:
                bytes.assign(bytes.size(), 0xa5);
                break;
            case Fault::Empty:
                bytes.clear();
                break;
        }
        package.Write("StreamingAssets/" + std::string(failure.bundle), bytes);
    }

    bool OthersInited() const {
        const std::string broken = GetParam().bundle;
        // The broken bundle's own term is true at once, so for "ui" only windows and materials are
        // asked.
        return (broken == "ui" || manager->IsUIInited()) &&
               (broken == "windows" || manager->IsWindowsInited()) &&
               (broken == "materials" || manager->IsMaterialsInited());
    }
};

TEST_P(AssetBundleManagerFailureTest, IsLoggedWhateverTheLogLevelAndNeverLetsItBeInited) {
    Break();
    Dbg::DebugLevel = Dbg::DEBUGLEVEL::NOLOG;
    manager->Load();
    // The error and the remaining bundles may arrive in different frames, so the wait is for both.
    ASSERT_TRUE(StepUntil([&] { return capture.Contains(GetParam().error) && OthersInited(); }));
    // Thirty more frames leave room for a second error or a late IsInited to show up before the
    // checks.
    runner.Step(30);
    EXPECT_FALSE(manager->IsInited());
    const std::string broken = GetParam().bundle;
    EXPECT_EQ(manager->IsUIInited(), broken != "ui");
    EXPECT_EQ(manager->IsWindowsInited(), broken != "windows");
    EXPECT_EQ(manager->IsMaterialsInited(), broken != "materials");
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].channel, engine::LogChannel::Error);
    EXPECT_TRUE(capture.Entries()[0].text.starts_with(GetParam().error)) << capture.Entries()[0].text;
}

TEST_P(AssetBundleManagerFailureTest, AProgramWaitingForTheBundlesIsToldAtOnceWhichFileFailed) {
    Break();
    manager->Load();
    // The wait must end with an error that names the file, not by running out the 600 seconds;
    // comparing with LoadError shows that the manager's message is handed on unchanged.
    engine::Result<void> waited = manager->RunUntilInited(runner.Loop(), true, std::chrono::seconds(600));
    ASSERT_FALSE(waited);
    const std::string file = (package.Path() / "StreamingAssets" / GetParam().bundle).string();
    EXPECT_NE(waited.ErrorMessage().find(file), std::string::npos) << waited.ErrorMessage();
    EXPECT_EQ(manager->LoadError(), waited.ErrorMessage());
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, AssetBundleManagerFailureTest,
    testing::Values(
        Failure{"UiMissing", "ui", Fault::Missing, "uiHostWebRequest load error,error is :"},
        Failure{"WindowsMissing", "windows", Fault::Missing, "windowsHostWebRequest load error,error is :"},
        Failure{"MaterialsMissing", "materials", Fault::Missing,
                "materialsHostWebRequest load error,error is :"},
        Failure{"UiNotInverted", "ui", Fault::NotInverted, "Bundle \"ui\": its first bytes are not inverted"},
        Failure{"WindowsNotInverted", "windows", Fault::NotInverted,
                "Bundle \"windows\": its first bytes are not inverted"},
        Failure{"WindowsTruncated", "windows", Fault::Truncated,
                "Bundle \"windows\": not a readable archive"},
        Failure{"MaterialsTruncated", "materials", Fault::Truncated,
                "Bundle \"materials\": not a readable archive"},
        Failure{"MaterialsGarbage", "materials", Fault::Garbage,
                "Bundle \"materials\": not a readable archive"},
        Failure{"UiEmpty", "ui", Fault::Empty, "Bundle \"ui\": the file is empty"}),
    [](const testing::TestParamInfo<Failure>& param) { return param.param.name; });

}  // namespace
