#pragma once
// The coin pot: shows the coins the board has dropped into it and, once it holds enough, opens it for
// three rewarded videos, each filling the pot picture by a third; the third pays the pot into the coins.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/coro/Task.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"

class PotWindow : public UIBaseWindow {
public:
    // The pot opens for videos from this many coins on.
    static constexpr int OpenCoinCount = 1000;
    // Videos that open the pot.
    static constexpr int VideoCount = 3;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    using UIBaseWindow::Hide;
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;

    void OnClickWatchVideo();
    void OnClickClose();

    // What tests read.
    bool IsFilling() const { return isFilling; }
    float FillDuration() const { return fillDuration; }

protected:
    void Start() override;
    void RefreshDisplay() override;
    void OnDisable() override;

private:
    // Runs when the advertising layer reports the reward of the video this showing asked for.
    void OnWatchedVideo();
    engine::Task FillCo(int watchedCount);
    void SetVideoCountTexts(int count);
    // Input is held off from the start of a fill to its end, however it ends: finished, or cut off by a
    // hide or a deactivation that stops its sequence.
    void BlockInput();
    void ReleaseInput();

    // From the template.
    engine::Ref<engine::Button> btnClose, btnWatchVideo;
    engine::Ref<engine::Node> gaCannotWatch;
    engine::Ref<engine::Slider> coinSlider;
    engine::Ref<engine::Text> txtCoinCount, txtVideoCount, txtWatchVideoCount;
    engine::Ref<engine::Image> imgPigIcon;
    float fillDuration = 1;
    std::vector<engine::Ref<engine::Node>> particles;
    engine::Ref<engine::Animator> pigBoxAni;
    engine::Ref<engine::Image> imgPigShadow;

    // A video asked for and not yet paid or given up; a second reward of the same video pays nothing.
    bool isWaitingVideo = false;
    bool isFilling = false;
    // Who holds the input off for the fill; read as null once the UI root has gone with the scene.
    engine::Ref<UIManager> inputManager;
    engine::Ref<UIMaskManager> inputMasks;
};
