#include "tools/framedemo/DemoPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

ENGINE_COMPONENT(DemoPopup);

void DemoPopup::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("txtKorean", txtKorean);
    v.Field("txtJapanese", txtJapanese);
}

void DemoPopup::RefreshDisplay() {
    txtKorean->SetLanguage("ko");
    txtKorean->SetText("오늘의 보상이 도착했습니다");
    txtJapanese->SetLanguage("ja");
    txtJapanese->SetText("今日の報酬が届きました");
}
