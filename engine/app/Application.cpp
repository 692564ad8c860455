/*
 * Joins SDL, a clock, the scene and the main loop to one backend and runs them. The constructor
 * settles on headless or windowed; OpenBackend then fills either `memory` or `window` and gives it
 * to the loop. The drawing and reading methods use `memory` whenever `window` is null, so they
 * need an OpenBackend that succeeded. Run leaves the frames to the loop in a window and steps them
 * itself when headless, then writes the screenshot.
 */
#include "engine/app/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <initializer_list>

#include "engine/json/Json.h"

#include "engine/app/AppOptions.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/SdlWindowBackend.h"
#include "engine/log/Log.h"
#include "engine/render/PngFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

constexpr double HeadlessFrameSeconds = 1.0 / 60.0;

}  // namespace

Application::SdlSession::SdlSession(bool headless) {
    // Read when SDL starts its video and audio, whoever starts them later.
    if (headless) {
        // The last argument overwrites a value already in the environment, so a headless run gets
        // the dummy drivers whatever the user has set.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The events subsystem turns SIGINT and SIGTERM into a quit event, which both backends read, so that
    // Ctrl+C or `timeout` ends a run as cleanly as closing the window does.
    SDL_Init(SDL_INIT_EVENTS);
    IMG_Init(IMG_INIT_PNG);
}

Application::SdlSession::~SdlSession() {
    IMG_Quit();
    SDL_Quit();
}

// Members are initialised in the order of their declaration, so `headless`, the clocks and the
// scene are ready when the loop is given them. The cast gives both branches the common type Clock.
Application::Application(const AppOptions& options)
    : sdl(options.Headless()),
      headless(options.Headless()),
      renderer(options.Renderer()),
      frames(options.Frames()),
      screenshot(options.ScreenshotPath()),
      loop(scene, headless ? static_cast<const Clock&>(fakeClock) : steadyClock) {}

// Defined here because the header only declares the backend classes, and unique_ptr needs the full
// types to delete them.
Application::~Application() = default;

Result<std::unique_ptr<Application>> Application::Create(const AppOptions& options,
                                                         const std::string& title) {
    std::unique_ptr<Application> app = CreateWithoutBackend(options);
    // When the backend fails, leaving here destroys the application and shuts SDL down again.
    if (Result<void> opened = app->OpenBackend(title); !opened) return Error{opened.ErrorMessage()};
    return app;
}

std::unique_ptr<Application> Application::CreateWithoutBackend(const AppOptions& options) {
    // make_unique could not reach the private constructor.
    return std::unique_ptr<Application>(new Application(options));
}

Result<void> Application::OpenBackend(const std::string& title) {
    if (headless) {
        auto backend = HeadlessBackend::Create();
        if (!backend) return Error{backend.ErrorMessage()};
        memory = std::move(backend).Value();
        memory->DrawWhenRead(true);
        loop.SetBackend(memory.get());
    } else {
        auto backend = SdlWindowBackend::Create(title, renderer);
        if (!backend) return Error{backend.ErrorMessage()};
        window = std::move(backend).Value();
        loop.SetBackend(window.get());
        loop.SetTargetFrameRate(60);
    }
    return {};
}

Result<Bitmap> Application::ReadPixels() {
    return window ? window->Device().ReadPixels() : memory->ReadPixels();
}

void Application::DrawEveryFrame() {
    if (memory) memory->DrawWhenRead(false);
}

SdlRenderDevice& Application::Device() {
    return window ? window->Device() : memory->Device();
}

void Application::AddOverlay(std::function<void(RenderDevice&)> overlay) {
    if (window)
        window->AddOverlay(std::move(overlay));
    else
        memory->AddOverlay(std::move(overlay));
}

void Application::ShowErrorMessage(const std::string& title, const std::string& message,
                                   const std::string& language) {
    if (!window) return;
    // Builds one text node of the screen. The size also decides the weight: the title at 64 is
    // bold, the message at 44 is not.
    auto text = [&](const std::string& shown, int size, std::initializer_list<float> position, int height) {
        return nlohmann::json{{"name", "Text"},
                              {"anchoredPosition", position},
                              {"sizeDelta", {900, height}},
                              {"components",
                               {{{"type", "Text"},
                                 {"text", shown},
                                 {"language", language},
                                 {"fontSize", size},
                                 {"bold", size > 50},
                                 {"richText", false},
                                 {"color", "#FFFFFF"},
                                 {"alignment", 4}}}}};
    };
    // nlohmann::json takes a brace list for an object when each element is a pair headed by a
    // string, and for an array otherwise. The extra braces around components and children keep
    // them arrays even with a single entry.
    const nlohmann::json screen = {
        {"name", "ErrorMessage"},
        {"components",
         {{{"type", "Canvas"}, {"sortingOrder", 32767}, {"worldCamera", "Camera"}},
          {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 0}}}},
        {"children",
         {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Background"},
           {"anchorMin", {0, 0}},
           {"anchorMax", {1, 1}},
           {"sizeDelta", {0, 0}},
           {"components", {{{"type", "Image"}, {"color", "#2B2B35"}, {"raycastTarget", false}}}}},
          text(title, 64, {0, 240}, 160),
          text(message, 44, {0, -80}, 480)}}};
    auto built = Template::Parse(screen.dump(), "error message");
    if (!built) {
        Log::Error("The error could not be shown: " + built.ErrorMessage());
        return;
    }
    scene.AdoptRoot(std::move(built).Value());
    loop.Run();
}

int Application::Run() {
    if (frames) {
        // The count lives in the closure, hence `mutable`. With 3 frames it goes 2, 1, 0 and asks
        // to quit in the third call. A start of 0 would step past the test, so the limit must be
        // at least 1.
        loop.AddFrameService([this, remaining = *frames]() mutable {
            if (--remaining == 0) loop.RequestQuit();
        });
    }
    // The fake clock moves only in Step, so headless frames have to go through it for time to
    // pass.
    if (headless) {
        while (!loop.QuitRequested()) Step();
    } else {
        loop.Run();
    }
    if (screenshot.empty()) return 0;
    auto pixels = ReadPixels();
    // A failed read and a failed write end in the same Result, so one branch logs either and makes
    // the exit code 1.
    Result<void> written =
        pixels ? PngFile::Write(pixels.Value(), screenshot) : Result<void>(Error{pixels.ErrorMessage()});
    if (!written) {
        Log::Error(written.ErrorMessage());
        return 1;
    }
    Log::Info("Screenshot written to " + screenshot.string());
    return 0;
}

// The parameter hides the member `frames`, so the frame limit plays no part here.
void Application::Step(int frames) {
    if (!headless) return;
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame runs, so the first frame already sees 1/60 s gone, and
        // 60 steps make about one second.
        fakeClock.Advance(HeadlessFrameSeconds);
        loop.RunFrame();
    }
}

}  // namespace engine
