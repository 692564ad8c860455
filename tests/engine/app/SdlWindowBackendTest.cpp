/*
 * Runs the real window backend on SDL's dummy video driver and checks its work over whole frames.
 * The fixture creates a 60 x 80 window and attaches the backend to a headless runner, so a step
 * polls SDL's queue, draws, and brings the screen size and text input up to date. Results are read
 * back from the device's pixels, from Screen, from SDL itself or from a listening component. A
 * change made between steps is checked after the next step.
 */
#include "engine/app/SdlWindowBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

class WindowPauseJournal : public Component {
public:
    std::vector<std::string> journal;
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
};

// Corners run from bottom left through top left and top right to bottom right, with texture
// coordinates to match. The same order must hold for positions and coordinates.
void AddRect(DrawList& list, float left, float top, float right, float bottom, Color color) {
    DrawVertex corners[4] = {{{left, bottom}, {0, 1}, color},
                             {{left, top}, {0, 0}, color},
                             {{right, top}, {1, 0}, color},
                             {{right, bottom}, {1, 1}, color}};
    list.AddQuad(nullptr, std::nullopt, corners);
}

// SDL's dummy video driver makes windows without a display; it has no accelerated renderer.
class SdlWindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Create, because SDL picks the driver when its video part starts.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::BeginFrame();
        auto made = SdlWindowBackend::Create("Window test", RendererChoice::Auto, 60, 80);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        backend = std::move(made).Value();
        // The loop gets a raw pointer; the fixture keeps ownership.
        runner.Loop().SetBackend(backend.get());
    }
    void TearDown() override {
        // The window belongs to SDL, so the backend has to release it before SDL shuts down.
        backend.reset();
        SDL_Quit();
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Constructed with the fixture, before SetUp runs, so it also catches what Create logs about
    // the renderer.
    LogCapture log;
    HeadlessRunner runner;
    std::unique_ptr<SdlWindowBackend> backend;
};

TEST_F(SdlWindowBackendTest, FallsBackToSoftwareAndReportsTheWindowsPixels) {
    EXPECT_TRUE(log.Contains("software renderer"));
    EXPECT_EQ(Screen::Width(), 60);
    EXPECT_EQ(Screen::Height(), 80);
}

TEST_F(SdlWindowBackendTest, OverlaysAreDrawnAndThePresentedFrameCanBeReadBack) {
    backend->AddOverlay([](RenderDevice& device) {
        DrawList list;
        // Covers the left half of the window, x from 0 to 30 of 60. The sample at x = 10 is
        // therefore red, and the one at x = 50 shows the opaque black background.
        AddRect(list, 0, 0, 30, 80, Color(1, 0, 0));
        device.Submit(list);
    });
    runner.Step();
    auto frame = backend->Device().ReadPixels();
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    ASSERT_EQ(frame.Value().Width(), 60);
    const std::uint8_t* left = frame.Value().Pixel(10, 40);
    const std::uint8_t* right = frame.Value().Pixel(50, 40);
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2], left[3]}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2], right[3]}), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(SdlWindowBackendTest, ResizedWindowResizesTheScreenAndTheFrame) {
    SDL_SetWindowSize(backend->Window(), 100, 50);
    runner.Step();
    EXPECT_EQ(Screen::Width(), 100);
    EXPECT_EQ(Screen::Height(), 50);
    auto frame = backend->Device().ReadPixels();
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    EXPECT_EQ(frame.Value().Width(), 100);
    EXPECT_EQ(frame.Value().Height(), 50);
}

TEST_F(SdlWindowBackendTest, QueuedWindowEventsPauseResumeAndQuit) {
    auto* listener = runner.GetScene().CreateRoot("Listener")->AddComponent<WindowPauseJournal>();
    // Three events give two journal entries, because losing focus does not pause.
    for (SDL_WindowEventID id :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(backend->Window());
        Push(e);
    }
    runner.Step();
    EXPECT_EQ(listener->journal, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(runner.Loop().QuitRequested());
    // Sent after the first check, so that the earlier events are shown not to request a quit.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    runner.Step();
    EXPECT_TRUE(runner.Loop().QuitRequested());
}

TEST_F(SdlWindowBackendTest, TextInputFollowsTheFocusedFieldsRequest) {
    Input::RequestTextInput(true);
    // The request is just noted in Input; the backend starts or stops SDL's text input during the
    // step.
    runner.Step();
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input::RequestTextInput(false);
    runner.Step();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace engine
