/*
 * Checks that the redeem success window closes from either of its buttons and that its picture,
 * message and button label are really drawn. The first test presses each button twice; the second
 * switches the device locale between showings, measures colours inside node boxes, and compares
 * the frames with each other.
 */
#include "game/windows/RedeemSuccessWindow.h"

#include <gtest/gtest.h>

#include "game/localization/LanguageData.h"
#include "tests/game/windows/WalletScenario.h"


namespace {

using RedeemSuccessWindowTest = WalletFixture;

TEST_F(RedeemSuccessWindowTest, BothButtonsCloseItAndASecondPressFindsNothingToClose) {
    BootGame();
    // The same window is shown again for the second button, so the first close must leave it fit
    // to reopen.
    for (const char* button : {"Panel/BtnOk", "Panel/BtnClose"}) {
        SCOPED_TRACE(button);
        Manager().ShowWindow("RedeemSuccessWindow");
        Seconds(0.5);
        ASSERT_TRUE(IsShown("RedeemSuccessWindow"));
        Click("RedeemSuccessWindow", button);
        // Pressed with no wait, while the first press is still taking effect.
        Click("RedeemSuccessWindow", button);
        Seconds(0.5);
        EXPECT_FALSE(IsShown("RedeemSuccessWindow"));
        EXPECT_EQ(Window<UIBaseWindow>("RedeemSuccessWindow")->DisplayState(), DisplayState::Hide);
    }
}

TEST_F(RedeemSuccessWindowTest, ScreenshotsInEnglishKoreanAndJapanese) {
    BootGame();
    std::vector<engine::Bitmap> frames;
    // Where it is drawn while it is shown.
    Box message{};
    for (const char* locale : {"en_US", "ko_KR", "ja_JP"}) {
        SCOPED_TRACE(locale);
        LanguageData::SetDeviceLocale(locale);
        Manager().ShowWindow("RedeemSuccessWindow");
        Seconds(0.8);
        frames.push_back(Screenshot(ScreenshotFile(std::string("RedeemSuccessWindow-") + locale)));
        const engine::Bitmap& frame = frames.back();
        ASSERT_GT(frame.Width(), 0);
        message = ScreenBox("RedeemSuccessWindow", "Panel/TxtSuccess", frame.Width());
        EXPECT_GT(Share(frame, ScreenBox("RedeemSuccessWindow", "Panel/Picture", frame.Width()), {80, 190, 50}, 70), 0.15)
            << "the green notes and tick";
        const double ink = Share(frame, ScreenBox("RedeemSuccessWindow", "Panel/TxtSuccess", frame.Width()), {59, 51, 89}, 50);
        EXPECT_GT(ink, 0.03) << "the message";
        // The upper bound rejects a box filled with the text colour: a share of 0.2 passes as
        // lettering, 0.9 does not.
        EXPECT_LT(ink, 0.6);
        EXPECT_GT(Share(frame, ScreenBox("RedeemSuccessWindow", "Panel/BtnOk/Text", frame.Width()), {255, 255, 255}, 30), 0.03)
            << "the OK button's label";
        Click("RedeemSuccessWindow", "Panel/BtnOk");
        Seconds(0.5);
    }
    // The box is the one measured in the last round, and it is applied to both frames.
    EXPECT_GT(Differing(frames[0], frames[1], message), 0.02) << "English and Korean messages look alike";
    EXPECT_GT(Differing(frames[1], frames[2], message), 0.02) << "Korean and Japanese messages look alike";
}

}  // namespace
