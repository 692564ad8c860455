#include "tools/framedemo/DemoPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(DemoPopup);

void DemoPopup::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("txtKorean", txtKorean);
    v.Field("txtJapanese", txtJapanese);
}

// Both lines come from the packaged language table, each in its own language, so the picture shows
// that the sealed table reads back and that Hangul and kana draw with the right faces.
void DemoPopup::RefreshDisplay() {
    const std::string key = "购买成功四个道具的提示";
    auto row = LanguageData::LanguageInfoDic().find(key);
    if (row == LanguageData::LanguageInfoDic().end()) {
        Dbg::LogError("DemoPopup: the language table has no row " + key);
        return;
    }
    txtKorean->SetLanguage("ko");
    txtKorean->SetText(row->second.Text(Language::Korean));
    txtJapanese->SetLanguage("ja");
    txtJapanese->SetText(row->second.Text(Language::Japanese));
}
