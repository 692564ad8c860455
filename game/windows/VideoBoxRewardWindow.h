#pragma once
// Pays what the box video won: some coins and one prop, drawn when the window shows and credited once by
// its collect button.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PropReward.h"
#include "game/ui/UIBaseWindow.h"

class VideoBoxRewardWindow : public UIBaseWindow {
public:
    static constexpr int CoinMin = 20;
    static constexpr int CoinMax = 80;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickCollect();

    const std::vector<PropReward>& PropRewards() const { return propRewards; }

protected:
    void Start() override;

private:
    // From the template.
    engine::Ref<engine::Button> btnCollect;
    std::vector<engine::Ref<engine::Image>> imgRewardIcons;
    std::vector<engine::Ref<engine::Text>> txtRewardCounts;

    std::vector<PropReward> propRewards;
    bool isCollected = false;
};
