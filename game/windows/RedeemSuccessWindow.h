#pragma once
// Confirms that a withdrawal request has reached the server.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBaseWindow.h"

class RedeemSuccessWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

protected:
    void Start() override;

private:
    void OnClickClose();

    engine::Ref<engine::Button> btnClose, btnOk;
};
