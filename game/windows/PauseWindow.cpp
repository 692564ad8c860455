/*
 * Leaves a paused level in one of three ways: resuming it, restarting it through LevelStarter, or
 * going home. Resume and home hold still while a restart request is pending, so its reply does not
 * meet a player who has moved on by those buttons. The sound and music switches write straight
 * through to SoundController. However the window is closed, Hide informs AdHelper and HideComplete
 * sends the strength icon home.
 */
#include "game/windows/PauseWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/board/ShowState.h"
#include "game/platform/AdHelper.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/windows/FlyStengthIcon.h"

ENGINE_COMPONENT(PauseWindow);

void PauseWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnResume", btnResume);
    v.Field("btnReload", btnReload);
    v.Field("btnMain", btnMain);
    v.Field("toggleSound", toggleSound);
    v.Field("toggleMusic", toggleMusic);
}

// Buttons and toggles are used unchecked, so the template must supply all six.
void PauseWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnClose, [this] { OnClickResume(); });
    ButtonExtension::AddListener(*btnResume, [this] { OnClickResume(); });
    ButtonExtension::AddListener(*btnReload, [this] { OnClickReload(); });
    ButtonExtension::AddListener(*btnMain, [this] { OnClickMain(); });
    toggleSound->onValueChanged.AddListener([this](bool isOn) { OnSoundValueChanged(isOn); });
    toggleMusic->onValueChanged.AddListener([this](bool isOn) { OnMusicValueChanged(isOn); });
    // Set once, after the handlers: a stored setting unlike the template's switch runs its handler once.
    toggleMusic->SetIsOn(SoundController::Instance().IsMusicOn());
    toggleSound->SetIsOn(SoundController::Instance().IsSoundOn());
}

void PauseWindow::OnClickResume() {
    if (levelStarter.Busy()) return;
    AnalysisController::TraceEvent("pause_closed", "");
    // ShowState tells GameWindow what to do with the board: Resume here, Start in Restart.
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Resume));
    Hide();
}

void PauseWindow::OnClickReload() {
    // The payment comes first and Restart runs only when the level may begin. A retry after a
    // network error repeats the whole press, strength check included.
    levelStarter.Request([this] { Restart(); }, [this] { OnClickReload(); });
}

void PauseWindow::Restart() {
    // Traced here rather than on the press, so a request that fails or ends in the strength offer
    // does not count as a restart.
    AnalysisController::TraceEvent("pause_restart", "");
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
    // The strength was paid: the level starts even when the back key closed this window while it was paid.
    if (IsShow()) Hide();
}

void PauseWindow::OnClickMain() {
    if (levelStarter.Busy()) return;
    AnalysisController::TraceEvent("pause_home", "");
    // GameWindow has to be hidden by name here, since hiding this window does not close the level
    // behind it.
    UIManager::Instance().HideWindow("GameWindow");
    UIManager::Instance().ShowWindow("MainWindow");
    Hide();
}

void PauseWindow::OnSoundValueChanged(bool isOn) {
    // The click is requested before the setting changes, so it goes out under the old value.
    SoundController::Instance().PlaySound(SoundType::Click);
    SoundController::Instance().SetIsSoundOn(isOn);
}

void PauseWindow::OnMusicValueChanged(bool isOn) {
    SoundController::Instance().PlaySound(SoundType::Click);
    SoundController::Instance().SetIsMusicOn(isOn);
}

void PauseWindow::HideComplete() {
    UIBaseWindow::HideComplete();
    // This window starts no flight itself, but one still under way is ended here: ResetPos drops
    // its action and frees the input.
    if (FlyStengthIcon* icon = FlyStengthIcon::Instance.Get()) icon->ResetPos();
}

void PauseWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    UIBaseWindow::Hide(hideTrigger, invokeHideAction);
    // Placed in the override rather than in the button handlers, so resume, restart and home all
    // reach it without calling it themselves.
    AdHelper::OnClosePauseWindow();
}
