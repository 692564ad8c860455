// The rating request: asked once at level ten, submit only after a star, and only a full rating opens the
// store page of the build record, through the platform layer.

#include "game/windows/RateUsWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/GameEntry.h"
#include "game/data/PlayerData.h"
#include "tests/game/windows/HomeScreens.h"

namespace {

class RateUsWindowTest : public HomeScreens {
protected:
    // Opens the window from the home screen through the manager, so these tests need neither level
    // ten nor a board.
    void OpenRating() {
        BootHome(Organic());
        Manager().ShowWindow("RateUsWindow");
        WaitAtRest("RateUsWindow");
    }
    static std::string StarPath(int n) { return "Panel/Stars/Star" + std::to_string(n); }
    // Index 0 is Star1. A star counts as filled while its "On" child is active, so a rating of 3
    // reads true, true, true, false, false.
    std::vector<bool> FilledStars() {
        std::vector<bool> filled;
        for (int n = 1; n <= 5; ++n)
            filled.push_back(Find("RateUsWindow", StarPath(n) + "/On")->ActiveSelf());
        return filled;
    }
    bool SubmitPressable() {
        return Find("RateUsWindow", "Panel/BtnSubmit")->GetComponent<engine::Button>()->IsInteractable();
    }
};

// The flag is already set while the window is still waiting for an answer, so it records that the
// player was asked, not that a rating was given. Closing without a star therefore still stops a
// second request when the level is reloaded.
TEST_F(RateUsWindowTest, TheBoardAsksOnceWhenLevelTenStarts) {
    BootHome(Organic().Level(10));
    ASSERT_FALSE(PlayerData::IsRated.Value());
    PlayFromHome();
    WaitAtRest("RateUsWindow");
    EXPECT_TRUE(PlayerData::IsRated.Value());
    Click("RateUsWindow", "Panel/BtnClose");
    WaitHidden("RateUsWindow");
    OpenPause();
    Click("PauseWindow", "Panel/BtnReload");
    WaitAtRest("GameWindow");
    // Leaves time for a repeated request to appear before its absence is checked.
    Seconds(1);
    EXPECT_FALSE(IsShown("RateUsWindow"));
}

TEST_F(RateUsWindowTest, SubmitCannotBePressedBeforeAStarIsChosen) {
    OpenRating();
    EXPECT_FALSE(SubmitPressable());
    EXPECT_EQ(FilledStars(), std::vector<bool>(5, false));
    EXPECT_FALSE(Find("RateUsWindow", "Panel/Thanks")->ActiveSelf());
    Click("RateUsWindow", "Panel/BtnSubmit");
    // A press that got through would have started closing the window or opened a page by now.
    Seconds(1);
    EXPECT_TRUE(AtRest("RateUsWindow"));
    EXPECT_TRUE(OpenedUrls().empty());
}

struct StarRating {
    int stars;
    bool opensStore;
};

class RateUsRatingTest : public RateUsWindowTest, public testing::WithParamInterface<StarRating> {};

TEST_P(RateUsRatingTest, OnlyAFullRatingOpensTheStorePageAndEveryRatingClosesTheWindow) {
    OpenRating();
    Click("RateUsWindow", StarPath(GetParam().stars));
    // The window's own count and the drawn stars are checked separately, as either could be wrong
    // alone.
    EXPECT_EQ(Window<RateUsWindow>("RateUsWindow")->SelectStartCount(), GetParam().stars);
    std::vector<bool> expected(5, false);
    for (int n = 0; n < GetParam().stars; ++n) expected[n] = true;
    EXPECT_EQ(FilledStars(), expected);
    EXPECT_TRUE(SubmitPressable());
    EXPECT_TRUE(Find("RateUsWindow", "Panel/Thanks")->ActiveSelf());
    Click("RateUsWindow", "Panel/BtnSubmit");
    WaitHidden("RateUsWindow");
    // An empty list for the lower ratings means that no page at all may be opened, not just a
    // different one.
    const std::vector<std::string> expectedUrls =
        GetParam().opensStore ? std::vector<std::string>{GameEntry::BuildInfo.AndroidAppUrl}
                              : std::vector<std::string>{};
    EXPECT_EQ(OpenedUrls(), expectedUrls);
}

// Four is the highest rating that must not open the store, and five the one that must.
INSTANTIATE_TEST_SUITE_P(Stars, RateUsRatingTest,
                         testing::Values(StarRating{1, false}, StarRating{4, false}, StarRating{5, true}));

// Going from five to two has to clear stars 3 to 5 again, and submit must use the two: the earlier
// five may not open the store.
TEST_F(RateUsWindowTest, AChangedMindKeepsTheLastChoiceOfStars) {
    OpenRating();
    Click("RateUsWindow", StarPath(5));
    Click("RateUsWindow", StarPath(2));
    EXPECT_EQ(FilledStars(), (std::vector<bool>{true, true, false, false, false}));
    Click("RateUsWindow", "Panel/BtnSubmit");
    WaitHidden("RateUsWindow");
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(RateUsWindowTest, AStoreAddressThatIsNotAWebOrStorePageOpensNothingAndTheWindowStillCloses) {
    OpenRating();
    // Shows that the record held a web address before, so the refusal below comes from the
    // replaced one.
    ASSERT_TRUE(GameEntry::BuildInfo.AndroidAppUrl.starts_with("https://"));
    GameEntry::BuildInfo.AndroidAppUrl = "file:///etc/passwd";
    Click("RateUsWindow", StarPath(5));
    Click("RateUsWindow", "Panel/BtnSubmit");
    WaitHidden("RateUsWindow");
    EXPECT_TRUE(OpenedUrls().empty());
    // The logged refusal tells this apart from a submit that never tried to open the page.
    EXPECT_TRUE(log.Contains("is not an https or market address"));
}

TEST_F(RateUsWindowTest, ClosingSendsNoRating) {
    OpenRating();
    // Five is the rating that would open the store on submit, so an empty list here shows that
    // closing does not submit.
    Click("RateUsWindow", StarPath(5));
    Click("RateUsWindow", "Panel/BtnClose");
    WaitHidden("RateUsWindow");
    EXPECT_TRUE(OpenedUrls().empty());
}

class RateUsWindowScreenshotTest : public RateUsWindowTest, public testing::WithParamInterface<LocaleShot> {};

TEST_P(RateUsWindowScreenshotTest, TheTitleIsDrawnInsideThePanel) {
    BootHome(Organic().Locale(GetParam().locale));
    Manager().ShowWindow("RateUsWindow");
    WaitAtRest("RateUsWindow");
    // A chosen star also brings up the thanks text, so the title is checked with the window in its
    // fuller state.
    Click("RateUsWindow", StarPath(4));
    ExpectLabelDrawn("RateUsWindow", "Panel/Title/Text", "Panel", GetParam().file, 300);
}

INSTANTIATE_TEST_SUITE_P(Languages, RateUsWindowScreenshotTest,
                         testing::Values(LocaleShot{"en_US", "RateUsWindow-en.png"},
                                         LocaleShot{"zh_CN", "RateUsWindow-zh-CN.png"}),
                         [](const auto& shot) { return std::string(shot.param.locale); });

}  // namespace
