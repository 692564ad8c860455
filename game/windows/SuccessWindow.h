#pragma once
// The level-won window: plays the victory, flies the earned stars in, pays the level reward (coins on the
// device or the server's cash), counts the stars into the treasure-box bar, reports the pass, advances the
// stored level, and goes home or on to the next level for a strength point.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/coro/Task.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/effects/ExplodeOutAndFlyEffect.h"
#include "game/ui/UIBaseWindow.h"

class SuccessWindow : public UIBaseWindow {
public:
    static constexpr int BoxStarTarget = 9;
    static constexpr float StarStepSeconds = 0.15f;
    static constexpr int MinCoinReward = 15;
    static constexpr int MaxCoinReward = 20;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::DisplayType DisplayType() const override { return ::DisplayType::Cover; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }
    bool EnableShowTouchMask() const override { return true; }

    // The parameter's integer is the count of stars earned.
    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    void ShowComplete() override;
    using UIBaseWindow::Hide;
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;
    void HideComplete() override;
    void OnWindowShow(UIIBaseWindow& window) override;
    void OnWindowHide(UIIBaseWindow& window) override;

    // An event of the show animation, once per star image that lands.
    void OnFlyOneStar();
    void OnClickMain();
    void OnClickNext();

    // What tests read.
    int GetStarCount() const { return getStarCount; }
    bool AddedStar() const { return addedStar; }

protected:
    void Start() override;

private:
    class CountUpInputBlock;

    void SetStarDisplay(int n);
    void PassLevel(int level);
    // Needs no window: the network-error window's retry sends it again after this window may have gone.
    static void ReportPass(std::int32_t mission);
    void GoToNextLevel();
    void CheckSiblingIndexRefreshVisible();
    engine::Task AddStarCo();

    // From the template.
    engine::Ref<engine::Button> btnMain, btnNext;
    engine::Ref<engine::Slider> starSlider;
    engine::Ref<engine::Text> txtStar;
    std::vector<engine::Ref<engine::Node>> stars;
    std::vector<engine::Ref<engine::Node>> flyStars;
    engine::Ref<engine::Node> gaCoin;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Node> gaCash;
    engine::Ref<engine::Text> txtCash;
    engine::Ref<engine::Node> trStrengthTo;
    // The burst of reward icons that pours from the stars into the reward of this showing.
    engine::Ref<ExplodeOutAndFlyEffect> rewardFly;
    engine::Ref<engine::Node> trRewardFrom, trCoinTo, trCashTo;
    int rewardFlyCount = 8;
    // Says that every level is done; shown when the last level has been won.
    engine::Ref<engine::Node> gaLastLevel;

    int getStarCount = 0;
    int playStarSoundCount = 0;
    bool addedStar = false;
    bool showsCash = false;
    // The level won was the last one: there is no next level to spend strength on.
    bool passedLastLevel = false;
    // A press has asked for the next level; a second press, or the first one's retry racing it, waits.
    bool isStartingLevel = false;
};
