#pragma once
// The counter bar of the screens: the account's cash, its strength and the time to the next strength point
// (or "MAX"), redrawn every frame from the account; its buttons open the wallet and the strength offer.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/resources/OptimizedComponent.h"

class CashAndStrengthDisplay : public OptimizedComponent {
public:
    void Fields(engine::FieldVisitor& v) override;

    void OnClickCash();
    void OnClickAddStrength();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    // From the template.
    engine::Ref<engine::Text> txtCashCount, txtStrengthCount, txtStrengthTime;
    engine::Ref<engine::Button> btnCash, btnAddStrength;
};
