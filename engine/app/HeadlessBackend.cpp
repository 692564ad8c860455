/*
 * Runs frames without a window: events are reduced to a quit check, and the scene is drawn into a
 * device in memory. Draw either paints at once or stores the scene's pointer, and ReadPixels then
 * does the pending drawing.
 */
#include "engine/app/HeadlessBackend.h"

#include <chrono>
#include <thread>
#include <utility>

#include <SDL.h>

#include "engine/app/MainLoop.h"
#include "engine/app/Screen.h"
#include "engine/render/PngFile.h"

namespace engine {

Result<std::unique_ptr<HeadlessBackend>> HeadlessBackend::Create(int width, int height) {
    auto device = SdlRenderDevice::InMemory(width, height);
    if (!device) return Error{device.ErrorMessage()};
    return std::unique_ptr<HeadlessBackend>(new HeadlessBackend(std::move(device).Value()));
}

HeadlessBackend::HeadlessBackend(std::unique_ptr<SdlRenderDevice> device_) : device(std::move(device_)) {
    Screen::Set(device->Width(), device->Height());
}

void HeadlessBackend::PollEvents(MainLoop& loop) {
    SDL_PumpEvents();
    // Without a buffer the peek only counts waiting quit events; the flush below removes them.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) loop.RequestQuit();
    // Nothing else is read, so nothing may pile up in SDL's queue over a long run.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool HeadlessBackend::Draw(Scene& scene) {
    if (drawWhenRead) {
        // The scene must stay alive until the pixels are read or another Draw replaces the
        // pointer.
        undrawn = &scene;
        return false;
    }
    undrawn = nullptr;
    return drawer.Draw(scene, *device);
}

Result<Bitmap> HeadlessBackend::ReadPixels() {
    // The pointer is cleared as it is used, so a second read without a new Draw returns the same
    // picture without drawing again.
    if (undrawn) drawer.Draw(*std::exchange(undrawn, nullptr), *device);
    return device->ReadPixels();
}

void HeadlessBackend::WaitForEvents(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Result<void> HeadlessBackend::SaveScreenshot(const std::filesystem::path& path) {
    auto pixels = ReadPixels();
    if (!pixels) return Error{pixels.ErrorMessage()};
    return PngFile::Write(pixels.Value(), path);
}

}  // namespace engine
