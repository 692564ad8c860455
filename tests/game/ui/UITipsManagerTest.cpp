/*
 * Shows toasts through the tips manager and checks their text, size and life. SetUp loads a small
 * language table and picks English, so a tip's key is looked up there when Show is called. Show
 * returns the new tip, a child of the holder node, which also keeps an inactive Tip node of its
 * own. Life is measured in frames stepped by hand, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/localization/LanguageData.h"
#include "game/ui/UITipsManager.h"
#include "tests/game/localization/LanguageTablePackage.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

class UITipsManagerTest : public UIFrameworkTest {
protected:
    void SetUp() override {
        // The Chinese text is the key passed to Show, while the other columns hold what the player
        // reads.
        XlsxInfo::LanguageInfo tip = RowNamingLanguages("没有视频广告的提示");
        tip.English = "No video is available right now.";
        tip.Japanese = "現在視聴できる動画がありません。";
        XlsxInfo::LanguageInfo longTip = RowNamingLanguages("长提示");
        longTip.English =
            "This tip has far more to say than one line of the toast can hold, so it wraps onto "
            "several lines, and the toast must grow with it.";
        // Loaded before Build, so the rows are in place when a test asks for its first tip.
        table.Load({tip, longTip});
        LanguageData::SetDeviceLocale("en_US");
    }

    // Follows the tip's own node path, so it reads the label of the very tip given even when
    // several are up.
    engine::Text* TipText(Tips& tip) { return tip.GetNode()->Find("Bg/Text")->GetComponent<engine::Text>(); }

    LanguageTablePackage table;
};

TEST_F(UITipsManagerTest, ATipShowsItsKeysTextInThePlayersLanguage) {
    Build({});
    auto* tips = root->GetComponent<UITipsManager>();
    Tips* english = tips->Show("没有视频广告的提示");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(TipText(*english)->GetText(), "No video is available right now.");
    // The locale changes between two shows with no rebuild, so the language must be looked up anew
    // for each tip.
    LanguageData::SetDeviceLocale("ja_JP");
    Tips* japanese = tips->Show("没有视频广告的提示");
    EXPECT_EQ(TipText(*japanese)->GetText(), "現在視聴できる動画がありません。");
    // The label must also be told its language, not just given the translated string.
    EXPECT_EQ(TipText(*japanese)->Language(), "ja");
}

// The background keeps the template's margins round the text: 30 units each side, 20 above and below.
TEST_F(UITipsManagerTest, TheBackgroundFitsTheTipWhetherItIsShortOrWrapsOntoSeveralLines) {
    struct Case {
        const char* key;
        const char* locale;
        bool wraps;
    };
    const Case cases[] = {
        {"没有视频广告的提示", "en_US", false},
        {"没有视频广告的提示", "ja_JP", false},
        {"长提示", "en_US", true},
    };
    Build({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.locale);
        LanguageData::SetDeviceLocale(c.locale);
        Tips* tip = root->GetComponent<UITipsManager>()->Show(c.key);
        ASSERT_NE(tip, nullptr);
        engine::Text* label = TipText(*tip);
        const engine::Vector2 text = label->GetNode()->SizeDelta();
        const engine::Vector2 background = tip->GetNode()->Find("Bg")->SizeDelta();
        // Margins on both sides: 2 * 30 = 60 in width here, 2 * 20 = 40 in height below.
        EXPECT_EQ(background.x, text.x + 60);
        EXPECT_EQ(background.y, text.y + 40);
        EXPECT_GE(text.y, label->PreferredHeight()) << "the lines must not run past the background";
        EXPECT_LE(background.x, 940) << "the widest tip stays within the template's width";
        if (c.wraps) {
            // A wrapping tip uses the full text width: 880 + 60 gives the 940 checked above as the
            // widest background. A short one stays below 880.
            EXPECT_EQ(text.x, 880);
            // A text height of 60 divides the cases: one line stays below it, several lines go
            // above.
            EXPECT_GT(text.y, 1.5f * 40) << "the tip wraps onto more lines than one";
        } else {
            EXPECT_GE(text.x, label->PreferredWidth()) << "the line must not run past the background";
            EXPECT_LT(text.x, 880) << "a short tip gets a background of its own length";
            EXPECT_LT(text.y, 1.5f * 40);
        }
    }
}

TEST_F(UITipsManagerTest, TipShowsItsTextAndGoesAfterItsLifeTime) {
    Build({});
    engine::Node* holder = root->Find("UICanvas/Tips");
    Tips* tip = root->GetComponent<UITipsManager>()->Show("没有视频广告的提示");
    ASSERT_NE(tip, nullptr);
    // One child is the holder's inactive Tip node, the other is the tip just shown.
    EXPECT_EQ(holder->ChildCount(), 2);
    EXPECT_TRUE(tip->GetNode()->ActiveSelf());
    EXPECT_EQ(TipText(*tip)->GetText(), "No video is available right now.");
    EXPECT_FALSE(holder->FindChild("Tip")->ActiveSelf());
    runner.Step(60);  // one second of a two-second life
    EXPECT_EQ(holder->ChildCount(), 2);
    // 60 + 70 = 130 frames, past the 120 of a two-second life, so only the holder's own node
    // remains.
    runner.Step(70);
    EXPECT_EQ(holder->ChildCount(), 1);
}

TEST_F(UITipsManagerTest, TipsLiveSideBySide) {
    Build({});
    auto* tips = root->GetComponent<UITipsManager>();
    tips->Show("a");
    runner.Step(60);
    tips->Show("b");
    EXPECT_EQ(root->Find("UICanvas/Tips")->ChildCount(), 3);
    // The first tip is now 130 frames old and gone; the second is 70 frames old and stays beside
    // the holder's own node. A new tip thus neither replaces nor prolongs an earlier one.
    runner.Step(70);
    EXPECT_EQ(root->Find("UICanvas/Tips")->ChildCount(), 2);
}

}  // namespace
