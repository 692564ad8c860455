/*
 * Polls the account's static figures and writes them into the labels, on enabling and again on
 * every update, so no change event is needed. The two buttons only open windows; whatever those
 * change in UserInfo shows up at the next Refresh. Labels and buttons are checked before use, so a
 * template may leave some of them out.
 */
#include "game/windows/CashAndStrengthDisplay.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/localization/Extensions.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowParameter.h"

ENGINE_COMPONENT(CashAndStrengthDisplay);

void CashAndStrengthDisplay::Fields(engine::FieldVisitor& v) {
    OptimizedComponent::Fields(v);
    v.Field("txtCashCount", txtCashCount);
    v.Field("txtStrengthCount", txtStrengthCount);
    v.Field("txtStrengthTime", txtStrengthTime);
    v.Field("btnCash", btnCash);
    v.Field("btnAddStrength", btnAddStrength);
}

void CashAndStrengthDisplay::Start() {
    if (btnCash) ButtonExtension::AddListener(*btnCash, [this] { OnClickCash(); });
    if (btnAddStrength) ButtonExtension::AddListener(*btnAddStrength, [this] { OnClickAddStrength(); });
}

// A window's first frame already shows the figures, not what the template was written with.
void CashAndStrengthDisplay::OnEnable() {
    Refresh();
}

void CashAndStrengthDisplay::Update() {
    Refresh();
}

void CashAndStrengthDisplay::Refresh() {
    if (txtCashCount) txtCashCount->SetText(std::to_string(UserInfo::Usd));
    if (txtStrengthCount) txtStrengthCount->SetText(std::to_string(UserInfo::Strength));
    // The time label comes last, so a template without it still gets both counters.
    if (!txtStrengthTime) return;
    // At or above MaxStrength the label reads MAX; one point below it shows the time left again.
    if (UserInfo::Strength < UserInfo::MaxStrength)
        txtStrengthTime->SetText(Extensions::ToShortTimeString(
            static_cast<float>(UserInfo::LeftRecoverStrengthMilliseconds / 1000)));
    else
        txtStrengthTime->SetText("MAX");
}

void CashAndStrengthDisplay::OnClickCash() {
    UIManager::Instance().ShowWindow("WalletWindow");
}

void CashAndStrengthDisplay::OnClickAddStrength() {
    // The same payload as FailedWindow's offer when a retry finds no strength.
    UIManager::Instance().ShowWindow("PropWindow", WindowParameter(PropReward(PropType::Strength, 2)));
}
