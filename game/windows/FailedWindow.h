#pragma once
// The level-lost window: a revive for a rewarded video, which takes the board back to the lost level, or a
// retry of the level for a strength point.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

class FailedWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::DisplayType DisplayType() const override { return ::DisplayType::Cover; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    using UIBaseWindow::Hide;
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;
    void HideComplete() override;
    void OnWindowShow(UIIBaseWindow& window) override;
    void OnWindowHide(UIIBaseWindow& window) override;

    void OnClickRevive();
    void OnClickRetry();

protected:
    void Start() override;

private:
    // Runs when the advertising layer reports the reward of a video; pays only the one this showing asked
    // for.
    void OnWatchedVideo();
    void Restart();
    void CheckSiblingIndexRefreshVisible();

    // From the template.
    engine::Ref<engine::Button> btnRevive, btnRetry;
    engine::Ref<engine::Text> txtCurLevel;
    engine::Ref<engine::Node> trStrengthTo;

    bool isWaitingVideo = false;
    // A press has asked for the board; a second press, or the first one's retry racing it, waits.
    bool isStartingLevel = false;
};
