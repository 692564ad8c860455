/*
 * Takes the player from a payout channel to a sent withdrawal request. Show picks the first panel
 * by language: Korean and Indonesian start at the channel choice, the others go straight to the
 * account form with no channel. A toggle leads through SelectChannel to ShowPaypal, which dresses
 * the form, and either OK button hands its fields to Submit. accountCom carries the chosen channel
 * from the toggle to the request, and withDrawing blocks a second request until the success or
 * failure callback clears it.
 */
#include "game/windows/WithdrawWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizationText.h"
#include "game/localization/StringExtensions.h"
#include "game/net/NetManager.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"

ENGINE_COMPONENT(WithdrawWindow);

void WithdrawWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("gaChoice", gaChoice);
    v.Field("gaPaypal", gaPaypal);
    v.Field("btnCloseChoice", btnCloseChoice);
    v.Field("toggleKakao", toggleKakao);
    v.Field("toggleNaver", toggleNaver);
    v.Field("toggleDana", toggleDana);
    v.Field("toggleOvo", toggleOvo);
    v.Field("accountInput1", accountInput1);
    v.Field("emailInput1", emailInput1);
    v.Field("btnOk1", btnOk1);
    v.Field("accountInput2", accountInput2);
    v.Field("emailInput2", emailInput2);
    v.Field("nameInput", nameInput);
    v.Field("btnOk2", btnOk2);
    v.Field("koreanIcon", koreanIcon);
    v.Field("txtKoreanEmail", txtKoreanEmail);
    v.Field("spKakao", spKakao);
    v.Field("spNaver", spNaver);
    v.Field("spDana", spDana);
    v.Field("spOvo", spOvo);
    v.Field("imgPaypelTitle", imgPaypelTitle);
    v.Field("spJapaneseTitle", spJapaneseTitle);
    v.Field("spEnglishTitle", spEnglishTitle);
    v.Field("spRussianTitle", spRussianTitle);
    v.Field("spDanaTitle", spDanaTitle);
    v.Field("spOvoTitle", spOvoTitle);
}

void WithdrawWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnOk1, [this] { OnClickOk1(); });
    ButtonExtension::AddListener(*btnOk2, [this] { OnClickOk2(); });
    ButtonExtension::AddListener(*btnCloseChoice, [this] {
        if (IsShow()) Hide();
    });
    const std::pair<engine::Toggle*, const char*> channels[] = {
        {toggleKakao.Get(), "kakao"}, {toggleNaver.Get(), "naver"}, {toggleDana.Get(), "dana"},
        {toggleOvo.Get(), "ovo"}};
    for (auto [toggle, channel] : channels) {
        std::string name = channel;
        // The name is captured by copy because the listener outlives this loop. A change to off is
        // ignored: SelectChannel itself switches the toggles off, and that must not choose a
        // channel again.
        toggle->onValueChanged.AddListener([this, name](bool on) {
            if (on) SelectChannel(name);
        });
    }
}

void WithdrawWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                          const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    withDrawing = false;
    const Language language = LanguageData::CurLanguage();
    if (language == Language::Korean || language == Language::Indonesia) {
        gaChoice->SetActive(true);
        gaPaypal->SetActive(false);
    } else {
        // Drops a channel picked on an earlier visit in Korean or Indonesian, which would
        // otherwise go out with this request.
        accountCom.clear();
        ShowPaypal();
    }
}

void WithdrawWindow::SelectChannel(const std::string& channel) {
    // Stored first, since ShowPaypal reads accountCom to pick the icon, prompt and title.
    accountCom = channel;
    ShowPaypal();
    // Off again at once, so that the same channel can be chosen on a later visit.
    for (engine::Toggle* toggle : {toggleKakao.Get(), toggleNaver.Get(), toggleDana.Get(), toggleOvo.Get()})
        toggle->SetIsOn(false);
}

void WithdrawWindow::ShowPaypal() {
    gaChoice->SetActive(false);
    gaPaypal->SetActive(true);
    const Language language = LanguageData::CurLanguage();
    if (language == Language::Korean) {
        // The prompt may lack a LocalizationText, so the pointer is tested before use; the icon
        // changes either way.
        auto* prompt = txtKoreanEmail->GetComponent<LocalizationText>();
        if (accountCom == "kakao") {
            koreanIcon->SetSpriteReference(spKakao);
            if (prompt) prompt->Key("Kakao账户提示");
        } else if (accountCom == "naver") {
            koreanIcon->SetSpriteReference(spNaver);
            if (prompt) prompt->Key("Naver账户提示");
        }
    }
    // Stays null where no title belongs to the language or channel, Korean among them; the image
    // then keeps the sprite it has.
    const std::string* title = nullptr;
    switch (language) {
        case Language::Japanese:
            title = &spJapaneseTitle;
            break;
        case Language::English:
            title = &spEnglishTitle;
            break;
        case Language::Russian:
            title = &spRussianTitle;
            break;
        case Language::Indonesia:
            if (accountCom == "dana") title = &spDanaTitle;
            if (accountCom == "ovo") title = &spOvoTitle;
            break;
        default:
            break;
    }
    if (title) imgPaypelTitle->SetSpriteReference(*title);
    imgPaypelTitle->SetNativeSize();
}

void WithdrawWindow::OnClickOk1() {
    Submit(*accountInput1, *emailInput1, nullptr, &WithdrawWindow::OnClickOk1);
}

// This form has a name field, so Submit also insists on a name; the first form passes null and
// sends an empty one.
void WithdrawWindow::OnClickOk2() {
    Submit(*accountInput2, *emailInput2, nameInput.Get(), &WithdrawWindow::OnClickOk2);
}

void WithdrawWindow::Submit(engine::InputField& account, engine::InputField& email, engine::InputField* name,
                            void (WithdrawWindow::*form)()) {
    // A second press before the answer, or one that lands while the form goes away after a success, would
    // ask for a second payout.
    if (withDrawing || !IsShow()) return;
    const std::string& accountText = account.GetText();
    const std::string& emailText = email.GetText();
    const std::string nameText = name ? name->GetText() : std::string();
    if (accountText.empty() || emailText.empty() || (name && nameText.empty())) {
        UITipsManager::Instance().Show("账户或邮箱不能为空");
        return;
    }
    if (!StringExtensions::IsEmail(emailText)) {
        UITipsManager::Instance().Show("邮箱格式错误");
        return;
    }
    // Set before the call, so it already holds if a callback runs inside WithDraw; set afterwards,
    // it would overwrite the callback's reset and block the form.
    withDrawing = true;
    // On failure the flag is cleared before the form's handler runs again, or Submit would return
    // at its first test. The retry reads the input fields anew and repeats each check, so a window
    // hidden in the meantime sends nothing.
    NetManager::Instance().WithDraw(
        [this] { OnWithDrawSuccess(); },
        [this, form] {
            withDrawing = false;
            (this->*form)();
        },
        accountText, emailText, nameText, accountCom);
}

void WithdrawWindow::OnWithDrawSuccess() {
    withDrawing = false;
    UIManager::Instance().ShowWindow("RedeemSuccessWindow");
    Hide();
}
