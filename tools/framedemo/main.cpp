// framedemo: boots the window framework from the package, loads the three bundles, opens a normal window
// and a popup over it, and checks the drawn frame: outside the popup the screen is shaded by the popup
// mask, inside it the panel shows. Prints the bundle load time and the size of the package.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/time/Time.h"
#include "game/app/GameSettings.h"
#include "game/localization/LanguageData.h"
#include "game/net/Utils.h"
#include "game/resources/AssetBundleManager.h"
#include "game/resources/GameScene.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"

namespace {

// Both windows fill the screen; the panel is 860 x 760 of the 1080-wide reference canvas, centred.
constexpr engine::Color WindowBackground{0.33f, 0.62f, 0.9f, 1};
// The middle of the panel's body runs from #fffdf6 at the top to #f6ead2 at the bottom.
constexpr std::uint8_t PanelBody[3] = {250, 243, 228};
constexpr int Tolerance = 6;

std::uintmax_t FolderSize(const std::filesystem::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file()) total += item.file_size();
    return total;
}

bool Near(const std::uint8_t* pixel, const std::uint8_t (&expected)[3]) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(pixel[i]) - int(expected[i])) > Tolerance) return false;
    return true;
}

std::string Describe(const std::uint8_t* pixel) {
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " +
           std::to_string(pixel[2]) + ")";
}

// Both pixels lie where nothing else is drawn: the first on the window's plain background between the
// title and the props, shaded by the mask; the second on the panel between the Japanese line and the button.
bool CheckFrame(engine::SdlRenderDevice& device) {
    auto frame = device.ReadPixels();
    if (!frame) {
        std::cerr << "framedemo: " << frame.ErrorMessage() << '\n';
        return false;
    }
    const engine::Bitmap& bitmap = frame.Value();
    const float scale = bitmap.Width() / 1080.0f;
    auto at = [&](float canvasX, float canvasY) {
        return bitmap.Pixel(int(bitmap.Width() / 2 + canvasX * scale),
                            int(bitmap.Height() / 2 - canvasY * scale));
    };
    const float shade = 1 - UIConstant::ColorImpenetrable.a;
    const std::uint8_t masked[3] = {std::uint8_t(std::lround(WindowBackground.r * shade * 255)),
                                    std::uint8_t(std::lround(WindowBackground.g * shade * 255)),
                                    std::uint8_t(std::lround(WindowBackground.b * shade * 255))};
    bool ok = true;
    const std::uint8_t* outside = at(-440, 620);
    if (!Near(outside, masked)) {
        std::cerr << "framedemo: outside the popup the screen is " << Describe(outside) << ", not the masked "
                  << Describe(masked) << '\n';
        ok = false;
    }
    const std::uint8_t* inside = at(-300, -150);
    if (!Near(inside, PanelBody)) {
        std::cerr << "framedemo: inside the panel the screen is " << Describe(inside) << ", not "
                  << Describe(PanelBody) << '\n';
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options(
        "Opens a window and a popup of the window framework from the packaged bundles.");
    std::filesystem::path package = FRAMEDEMO_PACKAGE_DIR;
    std::filesystem::path settingsFile = FRAMEDEMO_SETTINGS_FILE;
    options.Cli().Add("--package", package, "Package folder with the UI root and the bundles");
    options.Cli().Add("--settings", settingsFile, "Build settings file");
    // Until the platform layer reports the device's locale, it comes from the environment or the flag.
    const char* lang = std::getenv("LANG");
    std::string locale = lang ? lang : "en_US";
    options.Cli().Add("--locale", locale, "Device locale as ll_CC, for the language of the texts");
    if (std::optional<int> exit = options.Parse(argc, argv)) return *exit;

    engine::Result<GameSettings> settings = GameSettings::Load(settingsFile);
    if (!settings) {
        std::cerr << "framedemo: " << settings.ErrorMessage() << '\n';
        return 1;
    }
    auto created = engine::Application::Create(options, "framedemo");
    if (!created) {
        std::cerr << "framedemo: " << created.ErrorMessage() << '\n';
        return 1;
    }
    engine::Application& app = *created.Value();
    GameScene::Set(&app.GetScene());
    ResourceManager::SetPackageFolder(package);
    CoreUtils::Utils::AESKey = settings.Value().ResourceKey;
    LanguageData::SetDeviceLocale(locale);
    LanguageData::LoadLanguageInfo();

    AssetBundleManager& bundles = AssetBundleManager::Instance();
    bundles.Configure(settings.Value());
    bundles.Load();
    const auto loadStart = std::chrono::steady_clock::now();
    const int loadStartFrame = engine::Time::FrameCount();

    // The UI root waits for the bundles, whose "ui" atlases its sprites come from.
    UIManager* manager = nullptr;
    enum class Step { Loading, ShowWindow, ShowPopup, Shown } step = Step::Loading;
    app.Loop().AddFrameService([&] {
        switch (step) {
            case Step::Loading:
                if (!bundles.IsInited()) return;
                std::cout << "framedemo: bundles inited after " << engine::Time::FrameCount() - loadStartFrame
                          << " frames, "
                          << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                       loadStart)
                                 .count()
                          << " ms\n";
                manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false, nullptr);
                if (!manager) {
                    app.Loop().RequestQuit();
                    return;
                }
                step = Step::ShowWindow;
                return;
            case Step::ShowWindow:
                manager->ShowWindow("DemoWindow");
                step = Step::ShowPopup;
                return;
            case Step::ShowPopup:
                manager->ShowWindow("DemoPopup");
                step = Step::Shown;
                return;
            case Step::Shown:
                return;
        }
    });

    // The frames asked for on the command line count from the end of loading, so that a slow machine (or
    // a sanitizer build) still shows the windows; loading itself gets a limit in real time.
    if (engine::Result<void> loaded =
            bundles.RunUntilInited(app.Loop(), options.Headless(), std::chrono::seconds(30));
        !loaded)
        std::cerr << "framedemo: " << loaded.ErrorMessage() << '\n';

    int exitCode = app.Run();
    std::cout << "framedemo: package " << package.string() << " holds " << FolderSize(package) << " bytes\n";
    if (step != Step::Shown) {
        std::cerr << "framedemo: the bundles did not load in time; the windows were not shown\n";
        exitCode = 1;
    }
    if (exitCode == 0 && !CheckFrame(app.Device())) exitCode = 1;
    GameScene::Set(nullptr);
    return exitCode;
}
