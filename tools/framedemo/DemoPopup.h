#pragma once
// The demo's reward popup: a panel over the impenetrable mask with one line in Korean and one in
// Japanese, each drawn with the glyph forms of its language.

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

class DemoPopup : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }

protected:
    void RefreshDisplay() override;

private:
    engine::Ref<engine::Text> txtKorean;
    engine::Ref<engine::Text> txtJapanese;
};
