#include "game/windows/NetErrorWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/ButtonExtension.h"

ENGINE_COMPONENT(NetErrorWindow);

void NetErrorWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnRetry", btnRetry);
}

void NetErrorWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnRetry, [this] { OnClickRetry(); });
}

// A second press while the window goes away retries nothing. The window goes before the retry runs, so that
// a retry that fails at once and opens it again is not closed behind it.
void NetErrorWindow::OnClickRetry() {
    if (!IsShow()) return;
    std::function<void()> confirm = std::exchange(OnConfirm, nullptr);
    Hide();
    if (confirm) confirm();
}
