#include "engine/app/SdlWindowBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"

namespace engine {

Result<std::unique_ptr<SdlWindowBackend>> SdlWindowBackend::Create(const std::string& title,
                                                                   RendererChoice renderer, int width,
                                                                   int height) {
    // A Japanese composition can outgrow the short editing event; the field shows it whole, the input
    // method's own window its candidates.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{std::string("Cannot start SDL's video: ") + SDL_GetError()};
    // Each physical tap must arrive once: as finger events on a touch screen, as mouse events from a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Error error{std::string("Cannot create the window: ") + SDL_GetError()};
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return error;
    }
    auto device = SdlRenderDevice::ForWindow(window, renderer);
    if (!device) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{device.ErrorMessage()};
    }
    return std::unique_ptr<SdlWindowBackend>(new SdlWindowBackend(window, std::move(device).Value()));
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window_, std::unique_ptr<SdlRenderDevice> device_)
    : window(window_), device(std::move(device_)) {
    UpdateScreen();
}

SdlWindowBackend::~SdlWindowBackend() {
    device.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::PollEvents(MainLoop& loop) {
    FollowTextInputRequest();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            UpdateScreen();
        // What the window showed may be gone; a frame that is otherwise unchanged must be drawn again.
        if (event.type == SDL_WINDOWEVENT) drawer.Invalidate();
        events.Handle(event, loop);
    }
}

bool SdlWindowBackend::Draw(Scene& scene) {
    return drawer.Draw(scene, *device);
}

void SdlWindowBackend::WaitForEvents(double seconds) {
    // Without an event to fill, SDL leaves the one that ended the wait in the queue for PollEvents.
    // Rounded up, so that the frame after a timed wait finds it over.
    if (seconds > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
}

void SdlWindowBackend::UpdateScreen() {
    int pointWidth = 0, pointHeight = 0;
    SDL_GetWindowSize(window, &pointWidth, &pointHeight);
    int pixelWidth = device->Width();
    int pixelHeight = device->Height();
    float dpi = 160;
    float reported = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &reported, nullptr, nullptr) == 0 &&
        reported > 0)
        dpi = reported;
    Screen::Set(pixelWidth, pixelHeight, dpi);
    events.SetWindowSize(pointWidth, pointHeight, pixelWidth, pixelHeight);
}

// SDL starts text input by itself on desktops; the focused input field decides instead.
void SdlWindowBackend::FollowTextInputRequest() {
    bool wanted = Input::TextInputRequested();
    if (wanted && Input::TextInputArea() != textInputArea) {
        textInputArea = Input::TextInputArea();
        int pointWidth = 0, pointHeight = 0;
        SDL_GetWindowSize(window, &pointWidth, &pointHeight);
        // The area is in the drawing surface's pixels; SDL wants the window's points.
        const float perPoint = pointWidth > 0 ? float(device->Width()) / float(pointWidth) : 1;
        SDL_Rect area{int(textInputArea.x / perPoint), int(textInputArea.y / perPoint),
                      int(textInputArea.width / perPoint), int(textInputArea.height / perPoint)};
        SDL_SetTextInputRect(&area);
    }
    if (wanted == bool(SDL_IsTextInputActive())) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
