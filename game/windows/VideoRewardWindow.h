#pragma once
// The board's timed box: offers a rewarded video for a prop and coins, and on the video's reward starts
// the box timer again and opens the window that pays it.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBaseWindow.h"

class VideoRewardWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickConfirm();
    void OnClickClose();

protected:
    void Start() override;

private:
    void OnWatchedVideo();

    // From the template.
    engine::Ref<engine::Button> btnClose, btnCancel, btnConfirm;

    // A video asked for by this showing and not yet paid; a repeated reward of it pays nothing.
    bool isWaitingVideo = false;
};
