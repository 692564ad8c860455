#pragma once
// The treasure box that nine level stars open: one random prop or 80 coins, taken as they are or doubled
// for a rewarded video, paid once per opening.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PropReward.h"
#include "game/ui/UIBaseWindow.h"

class TreasureBoxRewardWindow : public UIBaseWindow {
public:
    static constexpr int CoinReward = 80;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickSingleCollect();
    void OnClickMultiCollect();

    const PropReward& GetPropReward() const { return propReward; }

protected:
    void Start() override;

private:
    // Pays the drawn reward `multiple` times over and closes with the opener's action; once per showing.
    void Collect(int multiple);

    // From the template.
    engine::Ref<engine::Button> btnSingleCollect, btnMultiCollect;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Text> txtRewardCount;

    PropReward propReward;
    bool isCollected = false;
    bool isWaitingVideo = false;
};
