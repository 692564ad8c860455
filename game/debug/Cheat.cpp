/*
 * Runs the debug console from one frame service and one overlay on the application. Each frame the
 * host asks the gesture whether the console was called and toggles it; while it is open, the host
 * builds an ImGui frame in which the button bar picks the page and the page is drawn, and the
 * overlay then renders that frame. Open or closed is simply whether the console's node is active.
 * Sizes are kept in console units and multiplied by scale on their way to ImGui, so scale must be
 * settled before the font and style are made.
 */
#include "game/debug/Cheat.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/debug/CheatEnvironmentInfo.h"
#include "game/debug/CheatLogInfo.h"
#include "game/debug/CheatMemoryInfo.h"
#include "game/debug/CheatOpenGesture.h"
#include "game/debug/CheatPlayerDataInfo.h"
#include "game/debug/CheatQualityInfo.h"
#include "game/debug/CheatScreenInfo.h"
#include "game/debug/CheatSystemInfo.h"

namespace {

constexpr float ReferenceScreenWidth = 1080;
// In console units, as is ButtonHeight: at scale 2.5 the font is 16 * 2.5 = 40 pixels and a button
// 75 pixels high.
constexpr float BaseFontPixels = 16;
constexpr float ButtonHeight = 30;
// InitRects divides these by scale and OnGUI multiplies them back, so the collapsed window is 250
// by 150 pixels on any screen.
constexpr float CollapsedWidthPixels = 250;
constexpr float CollapsedHeightPixels = 150;
// Every character of the pages' own labels, some of which the common Chinese set lacks (屏, 卸, 垃圾).
constexpr const char* LabelCharacters =
    "数据输出内存系统屏幕画质环境是否显示详情修改总已占用空闲中常驻虚拟"
    "操作处理器数量显卡类型标识供应商码设备模式名称项目版本引擎公司"
    "退出程序卸载未使的资源垃圾回收全分辨率图形最低高降一级提升：";

ImVec4 ImColour(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// What the console needs from the application for the whole run: the watch for the call to open it, the
// immediate-mode layer (made when the console first opens, since its font atlas takes a while) and the
// game's event system while the console holds the pointer.
class Cheat::Host : public std::enable_shared_from_this<Host> {
public:
    Host(engine::Application& app_, Cheat& cheat_) : app(app_), cheat(&cheat_) {}

    void Frame();
    void Draw(engine::RenderDevice& device);

private:
    void HoldPointer(bool hold);
    void HoldTextInput(bool hold);

    engine::Application& app;
    // A console destroyed with its node is made again by the next call to open it.
    engine::Ref<Cheat> cheat;
    CheatOpenGesture gesture;
    std::unique_ptr<engine::ImGuiLayer> layer;
    bool overlayAdded = false;
    // Set once an ImGui frame is complete and cleared when it is drawn, so a closed console draws
    // nothing and no frame is rendered twice.
    bool frameBuilt = false;
    // The event system this host switched off itself; empty while none is held, which makes it the
    // flag for HoldPointer too.
    engine::Ref<engine::EventSystem> heldEventSystem;
    bool heldTextInput = false;
};

void Cheat::Host::Frame() {
    if (gesture.Take()) {
        if (!cheat) {
            // A console made anew has no application yet, and its pages need one.
            cheat = &Cheat::Instance();
            cheat->app = &app;
        }
        cheat->Toggle();
    }
    if (!cheat || !cheat->IsOpen()) {
        // Reached on every closed frame; both calls do nothing unless something is still held from
        // the time the console was open.
        HoldPointer(false);
        HoldTextInput(false);
        return;
    }
    if (!layer) {
        // Settles scale first, since the font size and the style sizes below are computed from it.
        cheat->InitRects();
        engine::ImGuiLayer::Fonts fonts;
        fonts.sizePixels = BaseFontPixels * cheat->scale;
        fonts.extraGlyphs = LabelCharacters;
        // The rows' names may use characters outside LabelCharacters, and the atlas must have them
        // before it is built.
        for (const CheatableData& row : CheatPlayerDataInfo::cheatableDataDic())
            fonts.extraGlyphs += row.DisplayName();
        layer = std::make_unique<engine::ImGuiLayer>(fonts);
        // ScaleAllSizes multiplies the sizes already there, so it belongs in this once-only block;
        // repeated each frame it would compound.
        ImGui::GetStyle().ScaleAllSizes(cheat->scale);
    }
    // Added only now: with an overlay the drawer must draw every frame, which a game that never opens the
    // console should not pay for.
    if (!overlayAdded) {
        // The overlay shares ownership of the host; shared_from_this works because Install makes
        // the host with make_shared.
        app.AddOverlay([host = shared_from_this()](engine::RenderDevice& device) { host->Draw(device); });
        overlayAdded = true;
    }
    layer->NewFrame(engine::Time::UnscaledDeltaTime());
    cheat->OnGUI();
    frameBuilt = true;
    HoldPointer(layer->WantCaptureMouse());
    HoldTextInput(ImGui::GetIO().WantTextInput);
}

void Cheat::Host::Draw(engine::RenderDevice& device) {
    if (!frameBuilt) return;
    frameBuilt = false;
    layer->Draw(device);
}

// A tap on the console must not also reach the game's buttons under it.
void Cheat::Host::HoldPointer(bool hold) {
    if (hold && !heldEventSystem) {
        engine::EventSystem* current = engine::EventSystem::Current();
        // A system that is already off is not taken, so letting go never switches on what someone
        // else disabled.
        if (!current || !current->Enabled()) return;
        current->SetEnabled(false);
        heldEventSystem = current;
    } else if (!hold && heldEventSystem) {
        heldEventSystem->SetEnabled(true);
        heldEventSystem = nullptr;
    }
}

// A window's keyboard only sends text while someone asks for it; a field of the game that asked first keeps
// it when the console's field lets go.
void Cheat::Host::HoldTextInput(bool hold) {
    if (hold && !heldTextInput && !engine::Input::TextInputRequested()) {
        engine::Input::RequestTextInput(true);
        heldTextInput = true;
    } else if (!hold && heldTextInput) {
        engine::Input::RequestTextInput(false);
        heldTextInput = false;
    }
}

void Cheat::Install(engine::Application& app) {
    Cheat& cheat = Instance();
    cheat.app = &app;
    // The host lives with the frame service and the overlay that use it, both owned by the application.
    auto host = std::make_shared<Host>(app, cheat);
    app.Loop().AddFrameService([host] { host->Frame(); });
}

void Cheat::Init() {
    SingletonComponent<Cheat>::Init();
    // The captured entries are static in CheatLogInfo, so they outlive a console that is destroyed
    // and made again; only the subscription is renewed.
    if (Enable) CheatLogInfo::Subscribe();
    GetNode()->SetActive(false);
}

void Cheat::OnDestroy() {
    if (Enable) CheatLogInfo::Unsubscribe();
}

void Cheat::Update() {
    if (Enable) FPS::Count(engine::Time::UnscaledDeltaTime());
}

bool Cheat::IsOpen() const {
    return GetNode() && GetNode()->ActiveSelf();
}

void Cheat::Toggle() {
    GetNode()->SetActive(!GetNode()->ActiveSelf());
}

void Cheat::Expand(DisplayWindowType page) {
    windowType = page;
    windowRect = fullRect;
    placeWindow = true;
}

void Cheat::Collapse() {
    windowType = DisplayWindowType::FPS;
    windowRect = partRect;
    placeWindow = true;
}

// The shorter side decides, so portrait and landscape get the same scale. A 540 by 960 screen
// gives 2.5 * 540 / 1080 = 1.25, a full window of 432 by 768 units and a collapsed one of 200 by
// 120. Scale is multiplied in place, so without the guard a second call would shrink it again.
void Cheat::InitRects() {
    if (inited) return;
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    scale *= std::min(width, height) / ReferenceScreenWidth;
    fullRect = {0, 0, width / scale, height / scale};
    partRect = windowRect = {0, 0, CollapsedWidthPixels / scale, CollapsedHeightPixels / scale};
    placeWindow = true;
    inited = true;
}

// Divides only once at least a second has gathered, so a zero delta cannot cause a division by
// zero. Three frames of 0.4 s make 1.2 s, and 3 / 1.2 = 2.5 is cut to 2.
void Cheat::FPS::Count(float unscaledDeltaTime) {
    frameNumber += 1;
    frameTime += unscaledDeltaTime;
    if (frameTime < 1) return;
    fps = static_cast<std::int32_t>(static_cast<float>(frameNumber) / frameTime);
    frameNumber = 0;
    frameTime = 0;
}

// For a target of 60 the bounds are 45, 30 and 15: 46 and up is white, 31 to 45 yellow, 16 to 30
// red, and 15 or less black.
engine::Color Cheat::FPS::ColorFor(std::int32_t fps_, std::int32_t targetFrameRate) {
    if (fps_ > 3 * targetFrameRate / 4) return engine::Color::White();
    if (fps_ > 2 * targetFrameRate / 4) return {1, 0.92f, 0.016f, 1};
    if (fps_ > targetFrameRate / 4) return {1, 0, 0, 1};
    return engine::Color::Black();
}

void Cheat::OnGUI() {
    InitRects();
    if (!Enable) return;
    // Applies to the next Begin, and only on the frame after a change; forcing the position every
    // frame would undo the user's dragging.
    if (placeWindow) {
        ImGui::SetNextWindowPos(ImVec2(windowRect.x * scale, windowRect.y * scale));
        ImGui::SetNextWindowSize(ImVec2(windowRect.width * scale, windowRect.height * scale));
        placeWindow = false;
    }
    ImGui::Begin("DEBUGGER", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    // Takes a drag back into console units: at scale 2.5, a window at pixel 250 has x = 100.
    const ImVec2 position = ImGui::GetWindowPos();
    windowRect.x = position.x / scale;
    windowRect.y = position.y / scale;
    DrawButtonBar();
    DrawPage();
    ImGui::End();
}

void Cheat::PageButton(const char* label, DisplayWindowType page, float width) {
    // Kept in a local so that the push and the pop of the colour match.
    const bool current = windowType == page;
    if (current) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const bool pressed = ImGui::Button(label, ImVec2(width, ButtonHeight * scale));
    if (current) ImGui::PopStyleColor();
    if (pressed) Expand(page);
}

void Cheat::DrawButtonBar() {
    FPS::fpsColor = FPS::ColorFor(FPS::fps, app ? app->Loop().TargetFrameRate() : 60);
    const std::string fpsLabel = "FPS:" + std::to_string(FPS::fps) + "##fps";
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const bool collapsed = windowType == DisplayWindowType::FPS;
    // Two gaps lie between three buttons: with 1000 pixels available and a spacing of 8, each gets
    // (1000 - 16) / 3 = 328.
    const float third = (ImGui::GetContentRegionAvail().x - 2 * spacing) / 3;

    ImGui::PushStyleColor(ImGuiCol_Text, ImColour(FPS::fpsColor));
    const bool fpsPressed =
        ImGui::Button(fpsLabel.c_str(), ImVec2(collapsed ? -FLT_MIN : third, ButtonHeight * scale));
    ImGui::PopStyleColor();
    if (collapsed) {
        // DrawPage follows in this same frame and already draws the new page; the window takes its
        // full size on the next.
        if (fpsPressed) Expand(DisplayWindowType::PlayerData);
        return;
    }
    if (fpsPressed) {
        Collapse();
        return;
    }
    ImGui::SameLine();
    PageButton("数据", DisplayWindowType::PlayerData, third);
    ImGui::SameLine();
    PageButton("输出", DisplayWindowType::Console, third);
    // No SameLine before this button, so it starts the second row; the quality button starts the
    // third in the same way.
    PageButton("内存", DisplayWindowType::Memory, third);
    ImGui::SameLine();
    PageButton("系统", DisplayWindowType::System, third);
    ImGui::SameLine();
    PageButton("屏幕", DisplayWindowType::Screen, third);
    PageButton("画质", DisplayWindowType::Quality, third);
    ImGui::SameLine();
    PageButton("环境", DisplayWindowType::Environment, third);
}

void Cheat::DrawPage() {
    SDL_Renderer* renderer = app ? app->Device().Renderer() : nullptr;
    switch (windowType) {
        case DisplayWindowType::FPS:
            break;
        case DisplayWindowType::Console:
            CheatLogInfo::Draw();
            break;
        case DisplayWindowType::PlayerData:
            CheatPlayerDataInfo::Draw();
            break;
        case DisplayWindowType::Memory:
            CheatMemoryInfo::Draw();
            break;
        case DisplayWindowType::System:
            CheatSystemInfo::Draw(renderer);
            break;
        case DisplayWindowType::Screen:
            CheatScreenInfo::Draw(renderer ? SDL_RenderGetWindow(renderer) : nullptr);
            break;
        case DisplayWindowType::Quality:
            // The quality and environment pages work on the main loop, so without an application
            // they stay blank.
            if (app) CheatQualityInfo::Draw(app->Loop());
            break;
        case DisplayWindowType::Environment:
            if (app) CheatEnvironmentInfo::Draw(app->Loop());
            break;
    }
}
