/*
 * Plays the withdrawal form against the embedded server: fields are tapped and typed into, OK is
 * pressed, and the outcome is read from the windows, from the server's database and from the
 * captured log. The balance lives in two places, UserInfo on the client and the account on the
 * server, and the tests set each by hand: equal where a payout should succeed, different where the
 * server should refuse. SetServerBalance finds the account by this device's token, so it comes
 * after the game has booted. Korean and Indonesian pass through a choice of channel before the
 * form; the other languages tested open on the form itself.
 */
#include "game/windows/WithdrawWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/UserInfo.h"
#include "game/localization/LanguageData.h"
#include "game/net/NetManager.h"
#include "tests/game/windows/WalletScenario.h"

namespace {

using wallet_scenario::AnsweredWithdrawals;
using wallet_scenario::ServerWithdrawals;
using wallet_scenario::SetServerBalance;

// The inputs and the OK button of a form carry its number at the end of their names, except
// NameInput, which only form 2 has.
const char* const kForm1 = "Panel/Paypal/Forms/Form1/";
const char* const kForm2 = "Panel/Paypal/Forms/Form2/";

class WithdrawWindowTest : public WalletFixture {
protected:
    WithdrawWindow* Form() { return Window<WithdrawWindow>("WithdrawWindow"); }
    void OpenForm() {
        Manager().ShowWindow("WithdrawWindow");
        Seconds(0.5);
        ASSERT_TRUE(IsShown("WithdrawWindow"));
    }
    // The same button closes the window from the choice of channel and from the form, so tests can
    // call this from either page.
    void CloseForm() {
        Click("WithdrawWindow", "Panel/BtnCloseChoice");
        Seconds(0.5);
        ASSERT_FALSE(IsShown("WithdrawWindow"));
    }
    bool Active(const std::string& path) { return WalletFixture::Active("WithdrawWindow", path); }
    engine::InputField* Input(const std::string& path) {
        engine::Node* node = Find("WithdrawWindow", path);
        return node ? node->GetComponent<engine::InputField>() : nullptr;
    }
    // A tap on the field, then the text from the keyboard.
    void Fill(const std::string& path, const std::string& text) {
        // The tap has to come first, because typed text goes to the focused field. Type only
        // queues the text for the next frame, hence the Step before it is read. The field must be
        // empty at the start, as its whole content is compared with the text.
        Click("WithdrawWindow", path);
        ASSERT_TRUE(Input(path)->IsFocused()) << path;
        EXPECT_TRUE(engine::Input::TextInputArea().Contains(ScreenPoint(*Find("WithdrawWindow", path))))
            << "the input method's candidates belong under " << path;
        wallet_scenario::Type(Game().App().Loop(), text);
        Step();
        ASSERT_EQ(Input(path)->GetText(), text) << path;
        engine::Node* caret = Find("WithdrawWindow", path + "/Text/Caret");
        EXPECT_GT(caret->AnchoredPosition().x, 0) << "the caret stands after the typed text of " << path;
    }
    // One boot serves a whole table of cases and a case may use either form, so the fields of both
    // are emptied.
    void ClearFields() {
        for (const std::string& field : {std::string(kForm1) + "AccountInput1", std::string(kForm1) + "EmailInput1",
                                         std::string(kForm2) + "AccountInput2", std::string(kForm2) + "EmailInput2",
                                         std::string(kForm2) + "NameInput"})
            Input(field)->SetTextWithoutNotify("");
    }
    // The texts of the tips on screen now.
    std::vector<std::string> Tips() {
        // The tips come back in the order of the child nodes. Inactive children are not on screen
        // and are skipped, and with no holder the list is empty.
        std::vector<std::string> shown;
        engine::Node* holder = Manager().GetNode()->Find("UICanvas/Tips");
        for (int i = 0; holder && i < holder->ChildCount(); ++i) {
            engine::Node* tip = holder->GetChild(i);
            if (!tip->ActiveSelf()) continue;
            if (auto* text = tip->Find("Bg/Text")->GetComponent<engine::Text>()) shown.push_back(text->GetText());
        }
        return shown;
    }
    // The path must lead to a node with an Image, since nothing here tests for null; the same goes
    // for Shown and its Text.
    std::string Sprite(const std::string& path) {
        return Find("WithdrawWindow", path)->GetComponent<engine::Image>()->SpriteReference();
    }
    std::string Shown(const std::string& path) {
        return Find("WithdrawWindow", path)->GetComponent<engine::Text>()->GetText();
    }
    // The extra frame lets the window act on the toggle and change from the choice to the form
    // before the caller looks.
    void Choose(const std::string& toggle) {
        Click("WithdrawWindow", "Panel/Choice/" + toggle);
        Step();
    }

    // Built with the fixture, before any test boots the game, so the counts of each test start
    // from zero and cover all its requests.
    engine::LogCapture log;
};

TEST_F(WithdrawWindowTest, AnEmptyFieldOrABadEmailIsRefusedWithATipAndNothingIsSent) {
    struct Case {
        const char* name;
        const char* locale;
        const char* account;
        const char* email;
        const char* holder;  // form 2 only
        const char* tip;
    };
    // A null holder selects form 1, while an empty one selects form 2 with the name left blank. An
    // empty field and a badly formed e-mail have different tips, and a missing name shares the tip
    // of a missing account.
    const Case cases[] = {
        {"no account", "en_US", "", "me@example.jp", nullptr, "账户或邮箱不能为空"},
        {"no e-mail", "en_US", "acct-1", "", nullptr, "账户或邮箱不能为空"},
        {"nothing at all", "en_US", "", "", nullptr, "账户或邮箱不能为空"},
        {"e-mail without a domain", "en_US", "acct-1", "me@example", nullptr, "邮箱格式错误"},
        {"e-mail whose last label is one letter", "en_US", "acct-1", "me@example.j", nullptr, "邮箱格式错误"},
        {"no holder name", "ja_JP", "acct-1", "me@example.jp", "", "账户或邮箱不能为空"},
        {"no account beside a name", "ja_JP", "", "me@example.jp", "Taro", "账户或邮箱不能为空"},
        {"e-mail without an at sign", "ru_RU", "acct-1", "me.example.jp", "Ivan", "邮箱格式错误"},
    };
    BootGame();
    // Both sides hold enough for a payout of 2000, so only the check of the fields can stop the
    // request.
    SetServerBalance(DataDir(), 5000);
    UserInfo::Usd = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageData::SetDeviceLocale(c.locale);
        OpenForm();
        ClearFields();
        // This tests the pointer, not the text: "" still means form 2.
        const std::string form = c.holder ? kForm2 : kForm1;
        ASSERT_TRUE(Active(form)) << "the " << c.locale << " form";
        const std::string number = c.holder ? "2" : "1";
        // Empty values are left out, because Fill expects the caret to have moved to the right and
        // with no text it would not.
        if (*c.account) Fill(form + "AccountInput" + number, c.account);
        if (*c.email) Fill(form + "EmailInput" + number, c.email);
        if (c.holder && *c.holder) Fill(form + "NameInput", c.holder);
        Click("WithdrawWindow", form + "BtnOk" + number);
        Seconds(0.5);
        const std::vector<std::string> tips = Tips();
        ASSERT_FALSE(tips.empty()) << "no tip";
        // Only the last tip is compared, so one still on screen from an earlier case does no harm.
        EXPECT_EQ(tips.back(), LanguageData::GetLocalization(c.tip));
        EXPECT_TRUE(IsShown("WithdrawWindow")) << "the form stays open with what was typed";
        EXPECT_EQ(Input(form + "AccountInput" + number)->GetText(), c.account);
        // A refusal must leave the form free for another try, not marked as if a request were
        // under way.
        EXPECT_FALSE(Form()->IsWithDrawing());
        EXPECT_FALSE(IsShown("RedeemSuccessWindow"));
        CloseForm();
    }
    // The log and the database are both asked: a request that the server turned down would leave
    // no payout but would still appear in the log.
    EXPECT_EQ(AnsweredWithdrawals(log), 0);
    EXPECT_TRUE(ServerWithdrawals(DataDir()).empty());
    EXPECT_EQ(UserInfo::Usd, 5000);
}

TEST_F(WithdrawWindowTest, AWithdrawalGoesFromTheWalletThroughTheFormToAPendingPayoutAndTheNewBalance) {
    BootGame();
    SetServerBalance(DataDir(), 2500);
    UserInfo::Usd = 2500;
    // Kept from before the payout, because the request carries the old count and the client's
    // count goes up by one afterwards.
    const std::int32_t gCount = UserInfo::GCount;
    Manager().ShowWindow("WalletWindow", WindowParameter(std::int32_t(0)));
    Seconds(0.5);
    // The form is reached through the wallet's own button here, not through OpenForm, so the
    // passage between the two windows is covered too.
    Click("WalletWindow", "Panel/CanWithDraw/BtnWithDraw");
    Seconds(0.5);
    ASSERT_TRUE(IsShown("WithdrawWindow"));
    EXPECT_FALSE(Active("Panel/Choice")) << "English offers no choice of channel";
    Fill(std::string(kForm1) + "AccountInput1", "acct-42");
    Fill(std::string(kForm1) + "EmailInput1", "me@example.jp");
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    ASSERT_TRUE(RunUntil([this] { return IsShown("RedeemSuccessWindow"); }));
    Seconds(0.5);
    EXPECT_FALSE(IsShown("WithdrawWindow"));
    // 2500 less the payout of 2000 leaves 500.
    EXPECT_EQ(UserInfo::Usd, 500) << "the balance comes from the server's reply";
    EXPECT_EQ(UserInfo::GCount, gCount + 1);

    const std::vector<Withdrawal> paid = ServerWithdrawals(DataDir());
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Status, Withdrawal::State::Pending);
    EXPECT_EQ(paid[0].PayoutAccount, "acct-42");
    EXPECT_EQ(paid[0].Email, "me@example.jp");
    EXPECT_EQ(paid[0].Holder, "");
    EXPECT_EQ(paid[0].Channel, "") << "English sends the channel as the empty text";
    EXPECT_EQ(paid[0].Amount, 2000);
    // The server keeps the count as it was when the request was made, not the raised one checked
    // above.
    EXPECT_EQ(paid[0].GCount, gCount);

    Click("RedeemSuccessWindow", "Panel/BtnOk");
    Seconds(0.5);
    EXPECT_FALSE(IsShown("RedeemSuccessWindow"));
    // Opened again, the wallet has to show the new balance: 500 cents read "5.00" and lie under
    // the 2000 needed for the withdraw button.
    Manager().ShowWindow("WalletWindow", WindowParameter(std::int32_t(0)));
    Seconds(0.5);
    EXPECT_TRUE(Find("WalletWindow", "Panel/CannotWithDraw")->ActiveInHierarchy());
    EXPECT_EQ(Find("WalletWindow", "Panel/Balance/Dollar/TxtDollar")->GetComponent<engine::Text>()->GetText(),
              "5.00");

    // Entries of the whole test are searched, so neither the typing, the request nor the server's
    // handling of it may write the player's details to the log.
    for (const engine::LogCapture::Entry& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("acct-42"), std::string::npos) << "the account was logged: " << entry.text;
        EXPECT_EQ(entry.text.find("me@example.jp"), std::string::npos) << "the e-mail was logged: " << entry.text;
    }
}

// With cash for two payouts, a second press that got through would be paid.
TEST_F(WithdrawWindowTest, ADoublePressOfOkSendsOneWithdrawal) {
    BootGame();
    SetServerBalance(DataDir(), 5000);
    UserInfo::Usd = 5000;
    OpenForm();
    Fill(std::string(kForm1) + "AccountInput1", "acct-42");
    Fill(std::string(kForm1) + "EmailInput1", "me@example.jp");
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    // No frame is waited for between the two presses beyond what Click itself takes, so the second
    // one comes before the success window is awaited. A third press follows once that window is
    // shown.
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    ASSERT_TRUE(RunUntil([this] { return IsShown("RedeemSuccessWindow"); }));
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    Seconds(1);
    EXPECT_EQ(AnsweredWithdrawals(log), 1);
    EXPECT_EQ(ServerWithdrawals(DataDir()).size(), 1u);
    // One payout takes 5000 to 3000; a second would have left 1000.
    EXPECT_EQ(UserInfo::Usd, 3000);
}

TEST_F(WithdrawWindowTest, AFailedRequestKeepsTheFormAndItsRetryRunsTheFormAgainChecksIncluded) {
    BootGame();
    SetServerBalance(DataDir(), 100);  // the server refuses what the client believes it can pay
    UserInfo::Usd = 2500;
    OpenForm();
    Fill(std::string(kForm1) + "AccountInput1", "acct-42");
    Fill(std::string(kForm1) + "EmailInput1", "me@example.jp");
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    ASSERT_TRUE(RunUntil([this] { return IsShown("NetErrorWindow"); }));
    Seconds(0.5);
    // The failed request is held for a retry, which the button of the error window starts further
    // down.
    EXPECT_TRUE(NetManager::Instance().WaitsForRetry());
    // The access log counts answers of every kind, so the refusal is counted here: the request did
    // reach the server.
    EXPECT_EQ(AnsweredWithdrawals(log), 1);
    EXPECT_TRUE(IsShown("WithdrawWindow"));
    EXPECT_FALSE(IsShown("RedeemSuccessWindow"));
    // A refused request must leave the client's balance as it was.
    EXPECT_EQ(UserInfo::Usd, 2500);

    // The player spoils the e-mail before pressing retry: the retry checks it again and sends nothing.
    Input(std::string(kForm1) + "EmailInput1")->SetText("me@example");
    Click("NetErrorWindow", "Panel/BtnRetry");
    Seconds(0.5);
    EXPECT_FALSE(IsShown("NetErrorWindow"));
    // The tip proves that the retry went through the checks of the form again and did not resend
    // the earlier, valid e-mail.
    EXPECT_EQ(Tips(), std::vector<std::string>{LanguageData::GetLocalization("邮箱格式错误")});
    // Still the one answer from before, so the retry stopped ahead of the network.
    EXPECT_EQ(AnsweredWithdrawals(log), 1);

    // The server now has the cash as well, and the same form, never closed, must be able to send
    // again.
    SetServerBalance(DataDir(), 2500);
    Input(std::string(kForm1) + "EmailInput1")->SetText("me@example.jp");
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    ASSERT_TRUE(RunUntil([this] { return IsShown("RedeemSuccessWindow"); }));
    // One payout in all: the refused request left none behind.
    EXPECT_EQ(ServerWithdrawals(DataDir()).size(), 1u);
    EXPECT_EQ(UserInfo::Usd, 500);
}

// English and Japanese open on the form, Korean on the choice of channel; each is drawn with its words.
TEST_F(WithdrawWindowTest, ScreenshotsInEnglishKoreanAndJapanese) {
    BootGame();
    struct Look {
        const char* locale;
        const char* button;  // the green button of what opens first
        const char* words;   // a text of it
    };
    // An empty button marks a language that opens on the choice of channel, where there is no form
    // to fill and no OK to press.
    const Look looks[] = {{"en_US", "Panel/Paypal/Forms/Form1/BtnOk1", "Panel/Paypal/Prompt/GeneralPrompt"},
                          {"ko_KR", "", "Panel/Choice/TxtChoice"},
                          {"ja_JP", "Panel/Paypal/Forms/Form2/BtnOk2", "Panel/Paypal/Prompt/GeneralPrompt"}};
    std::vector<engine::Bitmap> frames;
    // Where it is drawn while it is shown.
    Box title{};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.locale);
        LanguageData::SetDeviceLocale(look.locale);
        OpenForm();
        if (*look.button) {
            // Cutting at the last slash turns "Panel/Paypal/Forms/Form1/BtnOk1" into
            // "Panel/Paypal/Forms/Form1", to which the e-mail field of that form is added.
            Fill(std::string(look.button).substr(0, std::string(look.button).rfind('/')) +
                     (std::string(look.locale) == "ja_JP" ? "/EmailInput2" : "/EmailInput1"),
                 "me@example.jp");
        }
        // A press with the account left empty shows its tip over the form.
        if (*look.button) Click("WithdrawWindow", look.button);
        Seconds(0.5);
        frames.push_back(Screenshot(ScreenshotFile(std::string("WithdrawWindow-") + look.locale)));
        const engine::Bitmap& frame = frames.back();
        ASSERT_GT(frame.Width(), 0);
        // Measured before CloseForm, while the window is in place; the value of the last round
        // serves the comparisons after the loop.
        title = ScreenBox("WithdrawWindow", "Panel/Title/Text", frame.Width());
        // The colour is the dark one of the prompt: within 50 of it means red 9 to 109, green 1 to
        // 101 and blue 39 to 139.
        const double ink = Share(frame, ScreenBox("WithdrawWindow", look.words, frame.Width()), {59, 51, 89}, 50);
        EXPECT_GT(ink, 0.03) << "the words of " << look.words;
        EXPECT_GT(Share(frame, ScreenBox("WithdrawWindow", "Panel/Title/Text", frame.Width()), {255, 255, 255}, 30), 0.04)
            << "the title's letters";
        if (*look.button) {
            EXPECT_GT(Share(frame, ScreenBox("WithdrawWindow", look.button, frame.Width()), {80, 190, 50}, 60), 0.3)
                << "the green submit button";
            engine::Node* tip = Manager().GetNode()->Find("UICanvas/Tips");
            ASSERT_GE(tip->ChildCount(), 2) << "the tip of the empty account";
            // The last child is taken as the tip just raised by the press.
            tip = tip->GetChild(tip->ChildCount() - 1);
            const engine::Vector2 background = tip->Find("Bg")->SizeDelta();
            const engine::Vector2 words = tip->Find("Bg/Text")->SizeDelta();
            // The text node must be smaller than its background in both directions, or long words
            // in some language would run over the edge.
            EXPECT_LT(words.x, background.x) << "the tip's words stay on its background";
            EXPECT_LT(words.y, background.y);
        } else {
            EXPECT_GT(Share(frame, ScreenBox("WithdrawWindow", "Panel/Choice/Korean/ToggleKakao/Icon", frame.Width()),
                            {254, 229, 0}, 40),
                      0.3)
                << "the yellow Kakao icon";
            EXPECT_GT(Share(frame, ScreenBox("WithdrawWindow", "Panel/Choice/Korean/ToggleNaver/Icon", frame.Width()),
                            {47, 195, 90}, 40),
                      0.3)
                << "the green Naver icon";
        }
        CloseForm();
    }
    EXPECT_GT(Differing(frames[0], frames[1], title), 0.02) << "English and Korean titles look alike";
    EXPECT_GT(Differing(frames[1], frames[2], title), 0.02) << "Korean and Japanese titles look alike";
}

TEST_F(WithdrawWindowTest, KoreanChoosesKakaoOrNaverFirstAndTheSameChannelCanBeChosenAgain) {
    BootGame(GameSetup().Locale("ko_KR"));
    // Kakao comes twice on purpose: the third round shows that an earlier choice neither skips the
    // choice page nor stops the same toggle from working again.
    for (const char* channel : {"kakao", "naver", "kakao"}) {
        SCOPED_TRACE(channel);
        OpenForm();
        EXPECT_TRUE(Active("Panel/Choice"));
        EXPECT_FALSE(Active("Panel/Paypal"));
        EXPECT_TRUE(Active("Panel/Choice/Korean"));
        EXPECT_FALSE(Active("Panel/Choice/Indonesian"));
        const bool kakao = std::string(channel) == "kakao";
        Choose(kakao ? "Korean/ToggleKakao" : "Korean/ToggleNaver");
        // The channel is the lower-case word that a withdrawal later carries to the server.
        EXPECT_EQ(Form()->AccountCom(), channel);
        EXPECT_FALSE(Active("Panel/Choice"));
        EXPECT_TRUE(Active("Panel/Paypal"));
        EXPECT_EQ(Sprite("Panel/Paypal/Prompt/KoreanPrompt/KoreanIcon"),
                  kakao ? "Atlas/Wallet:kakao" : "Atlas/Wallet:naver");
        EXPECT_EQ(Shown("Panel/Paypal/Prompt/KoreanPrompt/TxtKoreanEmail"),
                  kakao ? "Kakao 계정을 입력하세요" : "Naver 계정을 입력하세요");
        EXPECT_EQ(Sprite("Panel/Paypal/ImgPaypelTitle"), "Atlas/Wallet:title_won") << "Korean keeps its laid-out title";
        // Every toggle has to be off again after a choice. One left on could not turn on at the
        // next press, and the same channel could not be chosen a second time.
        for (const char* toggle : {"Korean/ToggleKakao", "Korean/ToggleNaver", "Indonesian/ToggleDana",
                                   "Indonesian/ToggleOvo"})
            EXPECT_FALSE(Find("WithdrawWindow", std::string("Panel/Choice/") + toggle)
                             ->GetComponent<engine::Toggle>()
                             ->IsOn())
                << toggle;
        CloseForm();
    }

    // Exactly one payout on both sides, the smallest balance that can be withdrawn.
    SetServerBalance(DataDir(), 2000);
    UserInfo::Usd = 2000;
    OpenForm();
    Choose("Korean/ToggleKakao");
    // An account name in Hangul takes several bytes a letter in UTF-8, and it must come through
    // the typing, the request and the database unchanged.
    Fill(std::string(kForm1) + "AccountInput1", "카카오아이디");
    Fill(std::string(kForm1) + "EmailInput1", "me@example.kr");
    Click("WithdrawWindow", std::string(kForm1) + "BtnOk1");
    ASSERT_TRUE(RunUntil([this] { return IsShown("RedeemSuccessWindow"); }));
    const std::vector<Withdrawal> paid = ServerWithdrawals(DataDir());
    ASSERT_EQ(paid.size(), 1u);
    // The channel picked on the choice page reaches the stored withdrawal, where English leaves it
    // empty.
    EXPECT_EQ(paid[0].Channel, "kakao");
    EXPECT_EQ(paid[0].PayoutAccount, "카카오아이디");
}

TEST_F(WithdrawWindowTest, IndonesianChoosesDanaOrOvoAndOtherLanguagesForgetTheChannel) {
    BootGame(GameSetup().Locale("in_ID"));
    for (const char* channel : {"dana", "ovo"}) {
        SCOPED_TRACE(channel);
        OpenForm();
        EXPECT_TRUE(Active("Panel/Choice/Indonesian"));
        EXPECT_FALSE(Active("Panel/Choice/Korean"));
        const bool dana = std::string(channel) == "dana";
        Choose(dana ? "Indonesian/ToggleDana" : "Indonesian/ToggleOvo");
        EXPECT_EQ(Form()->AccountCom(), channel);
        // Here the title follows the chosen channel, unlike Korean, which keeps one title for
        // both.
        EXPECT_EQ(Sprite("Panel/Paypal/ImgPaypelTitle"),
                  dana ? "Atlas/Wallet:title_dana" : "Atlas/Wallet:title_ovo");
        EXPECT_FALSE(Active("Panel/Paypal/Prompt/KoreanPrompt"));
        CloseForm();
    }
    struct Other {
        const char* locale;
        const char* title;
    };
    // These languages run in the same game after "ovo" was chosen, so a channel remembered by the
    // window would show up here.
    for (const Other& other : {Other{"en_US", "Atlas/Wallet:title_dollar"}, Other{"ja_JP", "Atlas/Wallet:title_yen"},
                               Other{"ru_RU", "Atlas/Wallet:title_rouble"}}) {
        SCOPED_TRACE(other.locale);
        LanguageData::SetDeviceLocale(other.locale);
        OpenForm();
        EXPECT_FALSE(Active("Panel/Choice"));
        EXPECT_TRUE(Active("Panel/Paypal"));
        // The channel must be empty again, or a payout in this language would be sent under the
        // Indonesian choice.
        EXPECT_EQ(Form()->AccountCom(), "");
        EXPECT_EQ(Sprite("Panel/Paypal/ImgPaypelTitle"), other.title);
        CloseForm();
    }
}

}  // namespace
