#pragma once
// The home screen: the current level behind its label, and the buttons that start it, open the settings and
// open the shop. Opened by the loading screen once the account is in, and whenever the player goes home.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/localization/LocalizationText.h"
#include "game/ui/UIBaseWindow.h"
#include "game/windows/LevelStarter.h"

class MainWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Also shows the stored level, read again on every showing.
    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickSetting();
    void OnClickShop();
    void OnClickStart();

protected:
    void Start() override;

private:
    void StartGame();

    // From the template.
    engine::Ref<engine::Button> btnSetting, btnStart, btnShop;
    engine::Ref<LocalizationText> txtCurLevel;

    LevelStarter levelStarter;
};
