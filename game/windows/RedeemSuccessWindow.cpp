#include "game/windows/RedeemSuccessWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/ButtonExtension.h"

ENGINE_COMPONENT(RedeemSuccessWindow);

void RedeemSuccessWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnOk", btnOk);
}

void RedeemSuccessWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    ButtonExtension::AddListener(*btnOk, [this] { OnClickClose(); });
}

// Both buttons close; a second press while the window goes away has nothing left to close.
void RedeemSuccessWindow::OnClickClose() {
    if (IsShow()) Hide();
}
