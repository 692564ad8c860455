#include "engine/app/HeadlessBackend.h"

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

void HeadlessBackend::Draw(Scene& scene) {
    drawer.Draw(scene, *device);
}

Result<void> HeadlessBackend::SaveScreenshot(const std::filesystem::path& path) {
    auto pixels = device->ReadPixels();
    if (!pixels) return Error{pixels.ErrorMessage()};
    return PngFile::Write(pixels.Value(), path);
}

}  // namespace engine
