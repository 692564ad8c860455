/*
 * Leads from the home screen into a level, the settings or the shop. The start button goes through
 * LevelStarter, which calls StartGame once the level may begin. While its request is pending, the
 * other two buttons do nothing.
 */
#include "game/windows/MainWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(MainWindow);

void MainWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnSetting", btnSetting);
    v.Field("btnStart", btnStart);
    v.Field("btnShop", btnShop);
    v.Field("txtCurLevel", txtCurLevel);
}

void MainWindow::Start() {
    UIBaseWindow::Start();
    // The three buttons are used unchecked, so the template must supply them; the level label may
    // be missing.
    ButtonExtension::AddListener(*btnSetting, [this] { OnClickSetting(); });
    ButtonExtension::AddListener(*btnStart, [this] { OnClickStart(); });
    ButtonExtension::AddListener(*btnShop, [this] { OnClickShop(); });
}

void MainWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    if (txtCurLevel) txtCurLevel->Suffix(std::to_string(PlayerData::CurLevelId.Value()));
}

void MainWindow::OnClickSetting() {
    if (levelStarter.Busy()) return;
    AnalysisController::TraceEvent("Home_setting", "");
    UIManager::Instance().ShowWindow("SettingWindow");
}

void MainWindow::OnClickShop() {
    if (levelStarter.Busy()) return;
    UIManager::Instance().ShowWindow("ShopWindow");
}

void MainWindow::OnClickStart() {
    // A retry runs the whole press again, including the strength check; LevelStarter clears its
    // wait first, so the new request is not ignored.
    levelStarter.Request([this] { StartGame(); }, [this] { OnClickStart(); });
}

void MainWindow::StartGame() {
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
    // The reply may come after this window was hidden; the level still starts, but nothing is
    // hidden twice.
    if (IsShow()) Hide();
}
