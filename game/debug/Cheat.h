#pragma once
// The debug console of development builds: a small "DEBUGGER" window with the frame rate that expands to
// the whole screen with pages for the player's stored values, the captured log, memory, system, screen,
// quality and environment. Reached through Instance; Install puts it on the application.

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "game/resources/SingletonComponent.h"

namespace engine {
class Application;
}

class Cheat : public SingletonComponent<Cheat> {
public:
    enum class DisplayWindowType : std::int32_t {
        FPS = 0,
        Console = 1,
        PlayerData = 2,
        Memory = 3,
        System = 4,
        Screen = 5,
        Quality = 6,
        Environment = 7
    };

    // The frame rate the collapsed window shows, counted over whole seconds of unscaled time.
    class FPS {
    public:
        FPS() = delete;

        static void Count(float unscaledDeltaTime);
        // White above three quarters of the target frame rate, yellow above half, red above a quarter,
        // black below; the bounds in whole frames.
        static engine::Color ColorFor(std::int32_t fps, std::int32_t targetFrameRate);

        static inline std::int32_t fps = 0;
        static inline engine::Color fpsColor = engine::Color::White();
        static inline std::int32_t frameNumber = 0;
        static inline float frameTime = 0;
    };

    // Captures the log from now on and watches for F12 or a four-finger tap, which open and close the
    // console. Once, after the game scene is set.
    static void Install(engine::Application& app);

    bool IsOpen() const;
    // Opens the console as it was left (collapsed at first), or closes it.
    void Toggle();
    // Turns the window into its collapsed or expanded form, as the button bar does.
    void Expand(DisplayWindowType page);
    void Collapse();

    // The console's drawing of one frame, between the layer's NewFrame and Render.
    void OnGUI();

    bool Enable = true;
    DisplayWindowType windowType = DisplayWindowType::FPS;
    // In console units, from the top-left corner of the screen with y down, as the drawing counts.
    engine::Rect windowRect{0, 0, 100, 60};
    bool inited = false;
    engine::Rect fullRect;
    engine::Rect partRect;
    // Pixels per console unit on the game's reference screen, 1080 pixels across; a smaller screen
    // scales it down in proportion when the console first draws.
    float scale = 2.5f;

protected:
    // The console starts closed, with the log capture running.
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    class Host;

    void InitRects();
    void DrawButtonBar();
    void DrawPage();
    void PageButton(const char* label, DisplayWindowType page, float width);

    engine::Application* app = nullptr;
    // The window goes where windowRect says on the next frame; otherwise it stays where it was dragged.
    bool placeWindow = true;
};
