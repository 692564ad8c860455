#pragma once
// The wallet: the cash balance in the currency of the player's language, the levels left until the next
// cash reward, and from the withdrawal threshold on the way to the withdrawal form.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationText.h"
#include "game/ui/UIBaseWindow.h"

class WalletWindow : public UIBaseWindow {
public:
    // Cents from which the withdrawal form is offered; the server decides whether it pays.
    static constexpr std::int32_t WithDrawThreshold = 2000;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void OnClickClose();
    void OnClickWithDraw();

protected:
    void Start() override;
    void RefreshDisplay() override;

private:
    engine::Ref<engine::Button> btnCloseWallet, btnGetIt, btnWithDraw;
    engine::Ref<engine::Node> canWithDraw, cannotWithDraw;
    engine::Ref<LocalizationText> txtNextCash;
    engine::Ref<engine::Node> gaYen, gaYenPart, gaWon, gaWonPart, gaDollar, gaDollarPart, gaRouble, gaRoublePart,
        gaIndonesia, gaIndonesiaPart;
    engine::Ref<engine::Text> txtYen, txtWon, txtDollar, txtRouble, txtIndonesia;
};
