/*
 * Connects two switches to the sound controller. Start attaches the handlers and then sets the
 * switches from the stored settings; later changes go from the handlers straight to the
 * controller.
 */
#include "game/windows/SettingWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/platform/AdHelper.h"
#include "game/ui/ButtonExtension.h"

ENGINE_COMPONENT(SettingWindow);

void SettingWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("toggleSound", toggleSound);
    v.Field("toggleMusic", toggleMusic);
}

void SettingWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    toggleSound->onValueChanged.AddListener([this](bool isOn) { OnSoundValueChanged(isOn); });
    toggleMusic->onValueChanged.AddListener([this](bool isOn) { OnMusicValueChanged(isOn); });
    // Set once, after the handlers: a stored setting unlike the template's switch runs its handler once.
    toggleMusic->SetIsOn(SoundController::Instance().IsMusicOn());
    toggleSound->SetIsOn(SoundController::Instance().IsSoundOn());
}

// The ad helper is told from this handler alone, so a hide that comes another way does not reach
// it.
void SettingWindow::OnClickClose() {
    Hide();
    AdHelper::OnCloseSettingWindow();
}

void SettingWindow::OnSoundValueChanged(bool isOn) {
    // The click is requested while the old setting still holds, so switching the sound off asks
    // for its click before the sound is off. The music handler keeps the same order.
    SoundController::Instance().PlaySound(SoundType::Click);
    SoundController::Instance().SetIsSoundOn(isOn);
}

void SettingWindow::OnMusicValueChanged(bool isOn) {
    SoundController::Instance().PlaySound(SoundType::Click);
    SoundController::Instance().SetIsMusicOn(isOn);
}
