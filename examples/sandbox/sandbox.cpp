// The engine sandbox: one screen that shows texts in six scripts, atlas sprites, a nine-slice panel,
// a button that tweens when clicked, a toggle, a slider, an input field and an ImGui window.

#include <SDL.h>
#include <imgui/imgui.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace engine;

// Binds the controls of the sandbox template to what they show.
class SandboxController : public Component {
public:
    // Start and OnClick use these references without a null check, so the template must bind every
    // one of them.
    void Fields(FieldVisitor& v) override {
        v.Field("button", button);
        v.Field("star", star);
        v.Field("toggle", toggle);
        v.Field("toggleLabel", toggleLabel);
        v.Field("slider", slider);
        v.Field("sliderLabel", sliderLabel);
        v.Field("input", input);
        v.Field("echo", echo);
    }

    int clicks = 0;

protected:
    void Start() override {
        // Start only registers the handlers, so both labels and the echo keep their template text
        // until the first event.
        button->onClick.AddListener([this] { OnClick(); });
        toggle->onValueChanged.AddListener(
            [this](bool on) { toggleLabel->SetText(on ? "Sound on" : "Sound off"); });
        // The cast drops the fraction instead of rounding: 7.9 shows as "7".
        slider->onValueChanged.AddListener([this](float v) { sliderLabel->SetText(std::to_string(int(v))); });
        input->onEndEdit.AddListener(
            [this](const std::string& text) { echo->SetText("You typed: " + text); });
    }

private:
    void OnClick() {
        ++clicks;
        Node& node = *button->GetNode();
        // Ends what an earlier click left running on this node, so that two sequences never drive
        // its scale at once.
        DOKill(node, true);
        Sequence& punch = MakeSequence(node);
        // Grows to 1.15, then returns to 1.0; OutBack dips slightly below 1.0 before it settles.
        punch.Append(DOScale(node, 1.15f, 0.08f)).Append(DOScale(node, 1.0f, 0.12f).SetEase(Ease::OutBack));
        Vector3 angles = star->LocalEulerAngles();
        DOKill(*star, true);
        Sequence& spin = MakeSequence(*star);
        spin.Append(DOScale(*star, 1.3f, 0.15f)).Append(DOScale(*star, 1.0f, 0.25f).SetEase(Ease::OutBounce));
        // The sequence only scales the star; the turn is set at once. At 72 degrees a click, five
        // clicks make a full circle.
        star->SetLocalEulerAngles({angles.x, angles.y, angles.z - 72});
        echo->SetText("Button clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
    }

    Ref<Button> button;
    Ref<Node> star;
    Ref<Toggle> toggle;
    Ref<Text> toggleLabel;
    Ref<Slider> slider;
    Ref<Text> sliderLabel;
    Ref<InputField> input;
    Ref<Text> echo;
};
ENGINE_COMPONENT(SandboxController);

// Assets sit next to the program, where the build puts them.
std::filesystem::path AssetFolder() {
    // SDL allocates this string and the caller must release it with SDL_free, hence the deleter.
    // When SDL gives null, the folder is taken relative to the working directory.
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    return std::filesystem::path(base ? base.get() : ".") / "sandbox-assets";
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options("The engine sandbox: every visual feature of the engine on one screen.");
    // A value here is the exit code to end with, before anything else is created.
    if (auto exit = options.Parse(argc, argv)) return *exit;
    auto app = Application::Create(options, "Tile Match engine sandbox");
    if (!app) {
        Log::Error("Cannot start the sandbox: " + app.ErrorMessage());
        return 1;
    }

    std::filesystem::path assets = AssetFolder();
    auto atlas = SpriteAtlas::Load(assets / "atlas", "sandbox");
    if (!atlas) {
        Log::Error(atlas.ErrorMessage());
        return 1;
    }
    // The library gets the atlas before the template is loaded and joins the scene, so a sprite
    // looked up in either step can be found.
    SpriteLibrary::Instance().Add(atlas.Value());
    auto prototype = Template::Load(assets / "sandbox.json");
    if (!prototype) {
        Log::Error(prototype.ErrorMessage());
        return 1;
    }
    Scene& scene = app.Value()->GetScene();
    // Moves the loaded tree into the scene rather than copying it; `prototype` must not be used
    // after this.
    scene.AdoptRoot(std::move(prototype).Value());

    // The overlay captures this and the counter by reference, so both must outlive Run. Declared
    // after `app`, the layer is also destroyed before it.
    ImGuiLayer imgui;
    int frame = 0;
    app.Value()->AddOverlay([&](RenderDevice& device) {
        imgui.NewFrame(Time::UnscaledDeltaTime());
        // 104 is the window's height of 92 plus a margin of 12: on a device 720 high the top is at
        // 616 and the bottom at 708. Set once, so the window stays where the user drags it.
        ImGui::SetNextWindowPos({12, float(device.Height()) - 104}, ImGuiCond_Once);
        ImGui::SetNextWindowSize({230, 92}, ImGuiCond_Once);
        ImGui::Begin("调试 Debug");
        ImGui::Text("Frame %d", ++frame);
        ImGui::Text("%.1f ms", Time::UnscaledDeltaTime() * 1000.0f);
        // ImGui needs End after every Begin, whatever Begin returned, so its result is not
        // checked.
        ImGui::End();
        imgui.Draw(device);
    });
    return app.Value()->Run();
}
