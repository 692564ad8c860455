/*
 * Runs three tracks side by side: the timed bar, the account login and the bundle load. Each sets
 * its own flag (loaded, logined, isLoadedAssetBundle) and then checks the other two, so the last
 * to finish calls Completed, which swaps this window for MainWindow. A new track needs a flag of
 * its own in all three checks and in Finished.
 */
#include "game/windows/LoadingWindow.h"

#include <string>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "game/platform/AnalysisController.h"
#include "game/resources/AssetBundleManager.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(LoadingWindow);

void LoadingWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("slider", slider);
    v.Field("progress", progress);
    v.Field("loadingTime", loadingTime);
}

void LoadingWindow::Start() {
    RegistOrLogin();
    StartCoroutine(LoadingCo());
    StartCoroutine(LoadingAssetBundleCo());
}

// A registered device logs in with its token; a new one registers once the Android layer has said what
// kind of player it is. Both need the server's time first; without either, it waits for them.
void LoadingWindow::RegistOrLogin() {
    if (UserInfo::Ts() != 0) {
        if (!UserInfo::UserToken().empty()) {
            // A failed login comes back to RegistOrLogin, which chooses the way again from the
            // current state.
            NetManager::Instance().Login([this] { LoginSuccess(); }, [this] { RegistOrLogin(); });
            return;
        }
        if (AnalysisController::Received) {
            NetManager::Instance().Regist([this] { LoginSuccess(); }, [this] { RegistOrLogin(); });
            return;
        }
    }
    // Reached without server time, or with neither token nor analysis reply.
    StartCoroutine(WaitForAnalysisCallback());
}

engine::Task LoadingWindow::WaitForAnalysisCallback() {
    UIManager::Instance().ShowWindow("NetLoadingWindow");
    while (!AnalysisController::Received || UserInfo::Ts() == 0) co_await engine::WaitForEndOfFrame{};
    // The spinner goes before the request is made; hidden afterwards, it could take away the one
    // shown for that request.
    UIManager::Instance().HideWindow("NetLoadingWindow");
    RegistOrLogin();
}

void LoadingWindow::LoginSuccess() {
    logined = true;
    if (loaded && isLoadedAssetBundle) Completed();
}

engine::Task LoadingWindow::LoadingCo() {
    // loadingTime must be above zero: at zero the loop never runs, loaded stays false and the
    // window never completes.
    while (curTime < loadingTime) {
        // Unscaled time keeps the bar moving whatever the game's time scale is.
        curTime += engine::Time::UnscaledDeltaTime();
        if (curTime >= loadingTime) {
            // Clamped so the last step shows exactly 100% and a full slider: 4.99 s plus a 0.02 s
            // frame would otherwise pass 5 s.
            curTime = loadingTime;
            loaded = true;
        }
        // The cast drops the fraction: 2.49 s of 5 s is 49.8 and shows as 49%.
        if (progress) progress->SetText(std::to_string(static_cast<int>(curTime * 100 / loadingTime)) + "%");
        if (slider) slider->SetValue(curTime / loadingTime);
        if (loaded && logined && isLoadedAssetBundle) {
            Completed();
            co_return;
        }
        co_await engine::WaitForNextFrame{};
    }
}

engine::Task LoadingWindow::LoadingAssetBundleCo() {
    co_await engine::WaitForEndOfFrame{};
    AssetBundleManager::Instance().Load();
    while (!AssetBundleManager::Instance().IsInited()) co_await engine::WaitForEndOfFrame{};
    isLoadedAssetBundle = true;
    if (loaded && logined) Completed();
}

void LoadingWindow::Completed() {
    Hide();
    UIManager::Instance().ShowWindow("MainWindow");
}
