#pragma once
// The settings over the home screen: switches sound and music; closing it may show an interstitial.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBaseWindow.h"

class SettingWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void OnClickClose();
    void OnSoundValueChanged(bool isOn);
    void OnMusicValueChanged(bool isOn);

protected:
    void Start() override;

private:
    // From the template.
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Toggle> toggleSound, toggleMusic;
};
