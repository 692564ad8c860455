/*
 * Runs whole headless applications and checks how Run ends: at a frame limit, with a screenshot
 * that cannot be written, or on a signal. Headless builds the application, a test may attach
 * components to its scene, and Run drives them until it returns an exit status. Components are
 * read after Run through raw pointers, so the application must stay alive until the last check.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/app/AppOptions.h"
#include "engine/log/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// Records what a run did to a component: how many updates it got, the last unscaled frame time,
// and whether the quit callback arrived.
class FrameCounter : public Component {
public:
    int updates = 0;
    bool quit = false;
    double lastDelta = 0;
    void OnApplicationQuit() override { quit = true; }

protected:
    void Update() override {
        ++updates;
        lastDelta = Time::UnscaledDeltaTime();
    }
};

// Puts the program name and "--headless" in front of the given arguments, so {"--frames", "3"}
// parses as game --headless --frames 3. Returns null if creation failed, so callers must check the
// pointer before use.
std::unique_ptr<Application> Headless(std::vector<const char*> args) {
    args.insert(args.begin(), {"game", "--headless"});
    AppOptions options;
    EXPECT_FALSE(options.Parse(int(args.size()), args.data()));
    auto app = Application::Create(options, "Application test");
    EXPECT_TRUE(app.Ok()) << app.ErrorMessage();
    return app.Ok() ? std::move(app).Value() : nullptr;
}

TEST(ApplicationTest, HeadlessRunStopsAfterItsFramesOnAFakeClockAndWritesTheLastFrame) {
    TemporaryFolder folder;
    auto shot = (folder.Path() / "last.png").string();
    auto app = Headless({"--frames", "3", "--screenshot", shot.c_str()});
    ASSERT_TRUE(app);
    auto* counter = app->GetScene().CreateRoot("Counter")->AddComponent<FrameCounter>();
    int overlayFrames = 0;
    app->AddOverlay([&](RenderDevice& device) {
        ++overlayFrames;
        DrawList list;
        // The colour encodes the frame: blue if the third update has already run, red before that.
        // The blue pixel checked below therefore proves that the saved picture is the last frame.
        Color c = counter->updates == 3 ? Color(0, 0, 1) : Color(1, 0, 0);
        DrawVertex corners[4] = {{{0, 960}, {}, c}, {{0, 0}, {}, c}, {{540, 0}, {}, c}, {{540, 960}, {}, c}};
        list.AddQuad(nullptr, std::nullopt, corners);
        device.Submit(list);
    });

    EXPECT_EQ(app->Run(), 0);

    EXPECT_EQ(counter->updates, 3);
    EXPECT_TRUE(counter->quit);
    // The expected value goes through float because 1/60 rounded to float differs from the double
    // by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(counter->lastDelta, float(1.0 / 60.0));
    EXPECT_NEAR(Time::UnscaledTime(), 3.0 / 60.0, 1e-5);
    auto frame = PngFile::Read(shot);
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    EXPECT_EQ(frame.Value().Width(), 540);
    EXPECT_EQ(frame.Value().Height(), 960);
    EXPECT_EQ(frame.Value().Pixel(270, 480)[2], 255);
    // Only the frame that was written was drawn.
    EXPECT_EQ(overlayFrames, 1);
}

TEST(ApplicationTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    TemporaryFolder folder;
    // The "missing" folder is not created, so the file cannot be opened for writing.
    auto shot = (folder.Path() / "missing" / "last.png").string();
    auto app = Headless({"--frames", "1", "--screenshot", shot.c_str()});
    ASSERT_TRUE(app);
    LogCapture log;
    EXPECT_NE(app->Run(), 0);
    EXPECT_TRUE(log.Contains("last.png"));
}

// Raises a signal at the process on its third frame, as `timeout` or Ctrl+C would.
class SignalSender : public Component {
public:
    int signal = 0;

protected:
    void Update() override {
        // Testing for equality raises the signal once. Without a handler in place by then, the
        // default action of SIGINT or SIGTERM would end the test process.
        if (++frames == 3) std::raise(signal);
    }

private:
    int frames = 0;
};

class ApplicationSignalTest : public testing::TestWithParam<int> {};

TEST_P(ApplicationSignalTest, AHeadlessRunWithoutAFrameLimitQuitsCleanlyOnTheSignal) {
    // With no frame limit the signal is what ends this run; if it were ignored, Run would not
    // return.
    auto app = Headless({});
    ASSERT_TRUE(app);
    Node* root = app->GetScene().CreateRoot("Counter");
    auto* counter = root->AddComponent<FrameCounter>();
    root->AddComponent<SignalSender>()->signal = GetParam();

    EXPECT_EQ(app->Run(), 0);

    EXPECT_TRUE(counter->quit) << "every component hears of the quit, so the game can save";
    EXPECT_EQ(counter->updates, 4) << "the frame after the signal reads the quit and is the last";
}

INSTANTIATE_TEST_SUITE_P(Signals, ApplicationSignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& param) {
                             // The returned text becomes the last part of the test's name, which
                             // must be unique and made of letters, digits or underscores.
                             return std::string(param.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace engine
