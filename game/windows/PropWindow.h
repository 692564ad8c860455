#pragma once
// The offer of one prop, or of strength, for a rewarded video: opened when a prop or the strength has run
// out; a watched video credits one prop on the device, or asks the server for the strength.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PropType.h"
#include "game/localization/LocalizationText.h"
#include "game/ui/UIBaseWindow.h"

class PropWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    // The parameter is a PropReward; anything else offers nothing (logged).
    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickWatchVideo();
    void OnClickClose();

    PropType OfferedType() const { return propType; }

protected:
    void Start() override;

private:
    void OnWatchedVideo();
    // Needs no window: the network-error window's retry sends it again after this window has gone.
    static void RequestVideoStrength();

    // From the template.
    engine::Ref<engine::Button> btnClose, btnWatchVideo;
    engine::Ref<engine::Image> imgReward;
    engine::Ref<engine::Text> txtRewardCount;
    // The title and the line under the picture name the offered item.
    engine::Ref<LocalizationText> txtTitle, txtDescription;

    PropType propType = PropType::Null;
    // A video asked for by this showing and not yet paid; a repeated reward of it pays nothing.
    bool isWaitingVideo = false;
};
