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
        XlsxInfo::LanguageInfo tip = RowNamingLanguages("没有视频广告的提示");
        tip.English = "No video is available right now.";
        tip.Japanese = "現在視聴できる動画がありません。";
        XlsxInfo::LanguageInfo longTip = RowNamingLanguages("长提示");
        longTip.English =
            "This tip has far more to say than one line of the toast can hold, so it wraps onto "
            "several lines, and the toast must grow with it.";
        table.Load({tip, longTip});
        LanguageData::SetDeviceLocale("en_US");
    }

    engine::Text* TipText(Tips& tip) { return tip.GetNode()->Find("Bg/Text")->GetComponent<engine::Text>(); }

    LanguageTablePackage table;
};

TEST_F(UITipsManagerTest, ATipShowsItsKeysTextInThePlayersLanguage) {
    Build({});
    auto* tips = root->GetComponent<UITipsManager>();
    Tips* english = tips->Show("没有视频广告的提示");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(TipText(*english)->GetText(), "No video is available right now.");
    LanguageData::SetDeviceLocale("ja_JP");
    Tips* japanese = tips->Show("没有视频广告的提示");
    EXPECT_EQ(TipText(*japanese)->GetText(), "現在視聴できる動画がありません。");
    EXPECT_EQ(TipText(*japanese)->Language(), "ja");
}

TEST_F(UITipsManagerTest, ALongTipStaysInsideItsBackground) {
    Build({});
    Tips* tip = root->GetComponent<UITipsManager>()->Show("长提示");
    ASSERT_NE(tip, nullptr);
    const engine::Node* text = TipText(*tip)->GetNode();
    const engine::Node* background = tip->GetNode()->Find("Bg");
    EXPECT_GT(text->SizeDelta().y, 60) << "the tip wraps onto more lines than the template's one";
    EXPECT_GE(background->SizeDelta().y, text->SizeDelta().y + 40);
    EXPECT_LE(text->SizeDelta().x, background->SizeDelta().x);
}

TEST_F(UITipsManagerTest, TipShowsItsTextAndGoesAfterItsLifeTime) {
    Build({});
    engine::Node* holder = root->Find("UICanvas/Tips");
    Tips* tip = root->GetComponent<UITipsManager>()->Show("没有视频广告的提示");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(holder->ChildCount(), 2);
    EXPECT_TRUE(tip->GetNode()->ActiveSelf());
    EXPECT_EQ(TipText(*tip)->GetText(), "No video is available right now.");
    EXPECT_FALSE(holder->FindChild("Tip")->ActiveSelf());
    runner.Step(60);  // one second of a two-second life
    EXPECT_EQ(holder->ChildCount(), 2);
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
    runner.Step(70);
    EXPECT_EQ(root->Find("UICanvas/Tips")->ChildCount(), 2);
}

}  // namespace
