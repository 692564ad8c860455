#pragma once
// Dear ImGui for the debug console: owns the ImGui context and its font atlas, feeds it the engine's
// Input and Screen each frame, and turns what it drew into an engine DrawList.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

struct ImGuiContext;

namespace engine {

class RenderDevice;

class ImGuiLayer {
public:
    struct Fonts {
        std::filesystem::path base = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // Merged into the base font for Chinese labels; the collection's index picks the Simplified face.
        std::filesystem::path cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        int cjkIndex = 2;
        float sizePixels = 16;
        // Characters the atlas must hold beyond the common Chinese set, such as a program's own labels.
        std::string extraGlyphs;
    };

    // Makes its context the current one. A font that cannot be read is logged and left out.
    ImGuiLayer() : ImGuiLayer(Fonts{}) {}
    explicit ImGuiLayer(const Fonts& fonts);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Starts the frame's ImGui calls; once per frame, after the input step.
    void NewFrame(float deltaTime);
    // Ends the frame and converts it into `out` (cleared first). Again in the same frame, converts it anew.
    void Render(DrawList& out);
    // Render, then Submit to the device: the body of a backend's overlay hook.
    void Draw(RenderDevice& device);

    // After NewFrame: ImGui is using the pointer this frame (over one of its windows, or dragging), so the
    // game should ignore it.
    bool WantCaptureMouse() const;
    // The texture of every command Render emits.
    const std::shared_ptr<const Bitmap>& FontAtlas() const { return atlas; }

private:
    void BuildFontAtlas(const Fonts& fonts);
    void FeedPointer();
    void FeedEditKeys();

    ImGuiContext* context = nullptr;
    std::shared_ptr<const Bitmap> atlas;
    // ImGui sees a button change only between frames, so a press and release in one frame are
    // handed over one per frame.
    std::deque<PointerEvent> pendingPointer;
    std::deque<EditKey> pendingKeys;
    std::optional<EditKey> heldKey;
    bool frameOpen = false;
    DrawList overlay;
};

}  // namespace engine
