/*
 * Shows the player's balance in the form of the current language, whether it may be withdrawn, and
 * how far off the next cash level is. RefreshDisplay rebuilds all of this from UserInfo and
 * LanguageData on each call, first clearing every currency node and then lighting one pair. The
 * buttons either close the wallet or replace it with the withdraw form.
 */
#include "game/windows/WalletWindow.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/data/UserInfo.h"
#include "game/localization/Extensions.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(WalletWindow);

void WalletWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnCloseWallet", btnCloseWallet);
    v.Field("btnGetIt", btnGetIt);
    v.Field("btnWithDraw", btnWithDraw);
    v.Field("canWithDraw", canWithDraw);
    v.Field("cannotWithDraw", cannotWithDraw);
    v.Field("txtNextCash", txtNextCash);
    v.Field("gaYen", gaYen);
    v.Field("gaYenPart", gaYenPart);
    v.Field("gaWon", gaWon);
    v.Field("gaWonPart", gaWonPart);
    v.Field("gaDollar", gaDollar);
    v.Field("gaDollarPart", gaDollarPart);
    v.Field("gaRouble", gaRouble);
    v.Field("gaRoublePart", gaRoublePart);
    v.Field("gaIndonesia", gaIndonesia);
    v.Field("gaIndonesiaPart", gaIndonesiaPart);
    v.Field("txtYen", txtYen);
    v.Field("txtWon", txtWon);
    v.Field("txtDollar", txtDollar);
    v.Field("txtRouble", txtRouble);
    v.Field("txtIndonesia", txtIndonesia);
}

void WalletWindow::Start() {
    UIBaseWindow::Start();
    // The buttons are used without a null test, so the template must supply all three.
    ButtonExtension::AddListener(*btnCloseWallet, [this] { OnClickClose(); });
    ButtonExtension::AddListener(*btnGetIt, [this] { OnClickClose(); });
    ButtonExtension::AddListener(*btnWithDraw, [this] { OnClickWithDraw(); });
}

// A press that arrives while the wallet is already going away would open the form a second time or hide
// the wallet twice; only a wallet on its way in or shown answers.
void WalletWindow::OnClickClose() {
    if (!IsShow()) return;
    Hide();
}

void WalletWindow::OnClickWithDraw() {
    if (!IsShow()) return;
    UIManager::Instance().ShowWindow("WithdrawWindow");
    Hide();
}

void WalletWindow::RefreshDisplay() {
    const std::int32_t usd = UserInfo::Usd;
    // The two nodes are exact opposites, so one of them is on at any balance; a balance equal to
    // the threshold can be withdrawn.
    canWithDraw->SetActive(usd >= WithDrawThreshold);
    cannotWithDraw->SetActive(usd < WithDrawThreshold);
    // All ten are turned off first, so a language changed since the last refresh leaves no second
    // currency on screen.
    for (engine::Node* group : {gaYen.Get(), gaYenPart.Get(), gaWon.Get(), gaWonPart.Get(), gaDollar.Get(),
                                gaDollarPart.Get(), gaRouble.Get(), gaRoublePart.Get(), gaIndonesia.Get(),
                                gaIndonesiaPart.Get()})
        group->SetActive(false);

    const UserInfo::PassRewardInfo& offer = UserInfo::passRewardInfo;
    const bool paysHere = UserInfo::CurLevel == offer.This && offer.Type == 2;
    // The count includes the current level: with Next at 12 and CurLevel at 10 it gives 12 - 10 +
    // 1 = 3. When the current level itself pays cash, it is 1.
    txtNextCash->InsertText(paysHere ? "1" : std::to_string(offer.Next - UserInfo::CurLevel + 1));

    // Takes references, so the node and text refs of the chosen language must be set in the
    // template.
    const auto show = [](engine::Node& part, engine::Node& group, engine::Text& text, std::string shown) {
        part.SetActive(true);
        group.SetActive(true);
        text.SetText(std::move(shown));
    };
    switch (LanguageData::CurLanguage()) {
        case Language::Japanese:
            show(*gaYenPart, *gaYen, *txtYen,
                 LocalizationText::Format("{0}<size=64>円</size>", Extensions::ToJapaneseDiamond(usd, false)));
            break;
        case Language::Korean:
            show(*gaWonPart, *gaWon, *txtWon,
                 LocalizationText::Format("{0}<size=64>원</size>", Extensions::ToKoreanDiamond(usd, false)));
            break;
        case Language::English:
            show(*gaDollarPart, *gaDollar, *txtDollar, Extensions::ToEnglishDiamond(usd, false));
            break;
        case Language::Russian:
            show(*gaRoublePart, *gaRouble, *txtRouble,
                 LocalizationText::Format("<size=64>₽</size>{0}", Extensions::ToRussianDiamond(usd, false)));
            break;
        case Language::Indonesia:
            // The balance is multiplied by 100, so 250 shows as 25000. It is widened to 64 bits
            // first, because a 32-bit product would overflow above 21474836.
            show(*gaIndonesiaPart, *gaIndonesia, *txtIndonesia,
                 LocalizationText::Format("<size=80>Rp</size>{0}", std::to_string(std::int64_t(usd) * 100)));
            break;
        default:
            // Other languages borrow the dollar nodes but take their text from ToCashString. A new
            // language with its own nodes needs a case here and its nodes in the clearing list
            // above.
            show(*gaDollarPart, *gaDollar, *txtDollar, Extensions::ToCashString(usd, false));
            break;
    }
}
