#pragma once
// The pause over the board: resumes, restarts the level (paying strength again as a start does), goes home,
// and switches sound and music. Every way out may show an interstitial.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBaseWindow.h"
#include "game/windows/LevelStarter.h"

class PauseWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    // The back key's hide included.
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;
    using UIBaseWindow::Hide;
    // Also puts the strength icon back in its bar, where a result screen may have flown it.
    void HideComplete() override;

    void OnClickResume();
    void OnClickReload();
    void OnClickMain();
    void OnSoundValueChanged(bool isOn);
    void OnMusicValueChanged(bool isOn);

protected:
    void Start() override;

private:
    void Restart();

    // From the template.
    engine::Ref<engine::Button> btnClose, btnResume, btnReload, btnMain;
    engine::Ref<engine::Toggle> toggleSound, toggleMusic;

    LevelStarter levelStarter;
};
