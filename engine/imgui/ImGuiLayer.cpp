#include "engine/imgui/ImGuiLayer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace engine {
namespace {

// ImGui's own font is a bitmap font, sharp at this size only.
constexpr float defaultFontSize = 13;

// The bytes of face `index` of a font file, checked the way ImGui will read them, because ImGui
// aborts on a file it cannot parse instead of reporting it.
std::optional<std::vector<unsigned char>> ReadFont(const std::filesystem::path& path, int index,
                                                   const std::string& consequence) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error("ImGui font " + path.string() + " cannot be opened; " + consequence);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    stbtt_fontinfo info;
    constexpr std::size_t smallestHeader = 12;
    int offset = bytes.size() >= smallestHeader ? stbtt_GetFontOffsetForIndex(bytes.data(), index) : -1;
    if (!file || offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        Log::Error("ImGui font " + path.string() + " has no readable face " + std::to_string(index) + "; " +
                   consequence);
        return std::nullopt;
    }
    return bytes;
}

Color ToColor(ImU32 c) {
    return Color::FromBytes((c >> IM_COL32_R_SHIFT) & 0xFF, (c >> IM_COL32_G_SHIFT) & 0xFF,
                            (c >> IM_COL32_B_SHIFT) & 0xFF, (c >> IM_COL32_A_SHIFT) & 0xFF);
}

}  // namespace

ImGuiLayer::ImGuiLayer(const Fonts& fonts) : context(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Window positions are not worth a file in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Render honours each command's vertex offset, so long console logs may exceed 64K vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(EditKey::Backspace);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(EditKey::Delete);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(EditKey::Left);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(EditKey::Right);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(EditKey::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(EditKey::End);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(EditKey::Enter);
    BuildFontAtlas(fonts);
}

ImGuiLayer::~ImGuiLayer() {
    ImGui::DestroyContext(context);
}

void ImGuiLayer::BuildFontAtlas(const Fonts& fonts) {
    ImFontAtlas& fontAtlas = *ImGui::GetIO().Fonts;
    float size = fonts.sizePixels;
    // The atlas reads the ranges when it is built, at the end of this function.
    ImVector<ImWchar> cjkRanges;
    auto base = ReadFont(fonts.base, 0, "using ImGui's default font");
    if (base) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        fontAtlas.AddFontFromMemoryTTF(base->data(), static_cast<int>(base->size()), size, &config);
    } else {
        ImFontConfig config;
        config.SizePixels = size = defaultFontSize;
        fontAtlas.AddFontDefault(&config);
    }
    auto cjk = ReadFont(fonts.cjk, fonts.cjkIndex, "Chinese labels will not render");
    if (cjk) {
        ImFontConfig config;
        config.MergeMode = true;
        config.FontNo = fonts.cjkIndex;
        config.FontDataOwnedByAtlas = false;
        // Thousands of ideographs: oversampling would multiply the atlas for no visible gain.
        config.OversampleH = config.OversampleV = 1;
        ImFontGlyphRangesBuilder ranges;
        ranges.AddRanges(fontAtlas.GetGlyphRangesChineseSimplifiedCommon());
        ranges.AddText(fonts.extraGlyphs.c_str());
        ranges.BuildRanges(&cjkRanges);
        fontAtlas.AddFontFromMemoryTTF(cjk->data(), static_cast<int>(cjk->size()), size, &config,
                                       cjkRanges.Data);
    }

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fontAtlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    auto bitmap = std::make_shared<Bitmap>(width, height);
    std::memcpy(bitmap->Data(), pixels, std::size_t(width) * height * 4);
    fontAtlas.SetTexID(bitmap.get());
    atlas = std::move(bitmap);
    // The glyphs are built: the pixels live in the bitmap now and the font files are no longer read.
    fontAtlas.ClearTexData();
    fontAtlas.ClearInputData();
}

void ImGuiLayer::NewFrame(float deltaTime) {
    ImGui::SetCurrentContext(context);
    // A headless run without a drawing backend never renders its frames.
    if (frameOpen) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // ImGui rejects a zero frame time, which a paused or stepped clock can give.
    constexpr float shortestFrame = 1e-4f;
    io.DeltaTime = std::max(deltaTime, shortestFrame);
    FeedPointer();
    FeedEditKeys();
    io.AddInputCharactersUTF8(Input::TypedText().c_str());
    ImGui::NewFrame();
    frameOpen = true;
}

void ImGuiLayer::FeedPointer() {
    ImGuiIO& io = ImGui::GetIO();
    pendingPointer.insert(pendingPointer.end(), Input::PointerEvents().begin(), Input::PointerEvents().end());
    while (!pendingPointer.empty()) {
        PointerEvent event = pendingPointer.front();
        pendingPointer.pop_front();
        io.MousePos = ImVec2(event.position.x, event.position.y);
        bool down =
            event.type == PointerEventType::Move ? io.MouseDown[0] : event.type == PointerEventType::Down;
        if (down != io.MouseDown[0]) {
            io.MouseDown[0] = down;
            break;
        }
    }
}

void ImGuiLayer::FeedEditKeys() {
    ImGuiIO& io = ImGui::GetIO();
    pendingKeys.insert(pendingKeys.end(), Input::EditKeys().begin(), Input::EditKeys().end());
    // Each key is down for one frame and up for the next, so that repeated presses stay apart.
    if (heldKey) {
        io.KeysDown[static_cast<int>(*heldKey)] = false;
        heldKey.reset();
    } else if (!pendingKeys.empty()) {
        heldKey = pendingKeys.front();
        pendingKeys.pop_front();
        io.KeysDown[static_cast<int>(*heldKey)] = true;
    }
}

void ImGuiLayer::Render(DrawList& out) {
    ImGui::SetCurrentContext(context);
    out.Clear();
    if (frameOpen) {
        ImGui::Render();
        frameOpen = false;
    }
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid) return;

    const ImVec2 origin = data->DisplayPos;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList& list = *data->CmdLists[n];
        vertices.clear();
        for (const ImDrawVert& v : list.VtxBuffer)
            vertices.push_back({{v.pos.x - origin.x, v.pos.y - origin.y}, {v.uv.x, v.uv.y}, ToColor(v.col)});
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            float left = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            float top = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            float right = std::min(cmd.ClipRect.z - origin.x, data->DisplaySize.x);
            float bottom = std::min(cmd.ClipRect.w - origin.y, data->DisplaySize.y);
            if (cmd.ElemCount == 0 || right <= left || bottom <= top) continue;

            // Only the vertices this command uses, so that no vertex is copied once per command.
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            auto [lowest, highest] = std::minmax_element(idx, idx + cmd.ElemCount);
            indices.clear();
            for (unsigned int i = 0; i < cmd.ElemCount; ++i) indices.push_back(idx[i] - *lowest);
            auto texture = cmd.TextureId == atlas.get() ? atlas : nullptr;
            out.AddTriangles(texture, Rect{left, top, right - left, bottom - top},
                             vertices.data() + cmd.VtxOffset + *lowest, std::size_t(*highest - *lowest) + 1,
                             indices.data(), indices.size());
        }
    }
}

void ImGuiLayer::Draw(RenderDevice& device) {
    Render(overlay);
    device.Submit(overlay);
}

bool ImGuiLayer::WantCaptureMouse() const {
    return context->IO.WantCaptureMouse;
}

}  // namespace engine
