#pragma once
// What every program is built on: SDL, the scene, the clock, the main loop and the backend the
// options ask for, either a window on the real clock or drawing in memory on a fake clock. The one
// place in the engine that chooses concrete backends.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/MainLoop.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RendererChoice.h"
#include "engine/core/Result.h"
#include "engine/scene/Scene.h"
#include "engine/time/FakeClock.h"
#include "engine/time/SteadyClock.h"

namespace engine {

class AppOptions;
class HeadlessBackend;
class RenderDevice;
class SdlRenderDevice;
class SdlWindowBackend;

class Application {
public:
    static Result<std::unique_ptr<Application>> Create(const AppOptions& options, const std::string& title);
    // Create in two steps, for a program with work to start on other threads before the window comes,
    // which takes a while (the display's connection, the renderer): the scene and the loop, then the
    // backend. Nothing is drawn, and no event read, until the backend is open.
    static std::unique_ptr<Application> CreateWithoutBackend(const AppOptions& options);
    Result<void> OpenBackend(const std::string& title);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Scene& GetScene() { return scene; }
    MainLoop& Loop() { return loop; }
    SdlRenderDevice& Device();
    // Drawn over the canvases in the order added, such as the debug console.
    void AddOverlay(std::function<void(RenderDevice&)> overlay);

    // A message the player must read before the program ends, for a failure that leaves nothing of the
    // program's own to draw with: drawn over everything with the system's fonts until the window is
    // closed. `language` is the texts' tag ("ja"), for their glyph forms. Headless runs have no one to
    // show it to; their callers write it to standard error.
    void ShowErrorMessage(const std::string& title, const std::string& message, const std::string& language);

    // Runs frames until quit or the frame limit, then writes the screenshot if one was asked for.
    // Returns the process's exit code.
    int Run();
    // The frame as drawn. A headless application draws a frame only when it is read, as the scene stands
    // then, unless DrawEveryFrame asks it to (for a benchmark of frames).
    Result<Bitmap> ReadPixels();
    void DrawEveryFrame();
    // A headless application's frames one by one, each a step of the fake clock, for a test that plays
    // the program as it runs; a windowed one has no fake clock to step and runs nothing.
    void Step(int frames = 1);

private:
    // SDL is started before and shut down after everything else the application holds.
    struct SdlSession {
        explicit SdlSession(bool headless);
        ~SdlSession();
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
    };

    explicit Application(const AppOptions& options);

    SdlSession sdl;
    bool headless;
    RendererChoice renderer;
    std::optional<int> frames;
    std::filesystem::path screenshot;
    // The clocks outlive the scene, whose components may read time while being destroyed.
    FakeClock fakeClock;
    SteadyClock steadyClock;
    Scene scene;
    MainLoop loop;
    std::unique_ptr<SdlWindowBackend> window;
    std::unique_ptr<HeadlessBackend> memory;
};

}  // namespace engine
