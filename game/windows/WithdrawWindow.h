#pragma once
// The withdrawal form: the payout channel where the language has a choice (Korean, Indonesian), then the
// payout account, checked before anything is sent, and the withdrawal request to the server.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBaseWindow.h"

class WithdrawWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickOk1();
    void OnClickOk2();
    // "kakao", "naver", "dana" or "ovo": shows the form for that channel.
    void SelectChannel(const std::string& channel);

    const std::string& AccountCom() const { return accountCom; }
    // A request has been sent and neither its reply nor the error window's retry has come back yet.
    bool IsWithDrawing() const { return withDrawing; }

protected:
    void Start() override;

private:
    void ShowPaypal();
    // Checks the fields and sends them; the form's own button handler is the retry of a failed request.
    void Submit(engine::InputField& account, engine::InputField& email, engine::InputField* name,
                void (WithdrawWindow::*form)());
    void OnWithDrawSuccess();

    engine::Ref<engine::Node> gaChoice, gaPaypal;
    engine::Ref<engine::Button> btnCloseChoice;
    engine::Ref<engine::Toggle> toggleKakao, toggleNaver, toggleDana, toggleOvo;
    engine::Ref<engine::InputField> accountInput1, emailInput1;
    engine::Ref<engine::Button> btnOk1;
    engine::Ref<engine::InputField> accountInput2, emailInput2, nameInput;
    engine::Ref<engine::Button> btnOk2;
    engine::Ref<engine::Image> koreanIcon;
    engine::Ref<engine::Text> txtKoreanEmail;
    std::string spKakao, spNaver, spDana, spOvo;
    engine::Ref<engine::Image> imgPaypelTitle;
    std::string spJapaneseTitle, spEnglishTitle, spRussianTitle, spDanaTitle, spOvoTitle;

    std::string accountCom;
    bool withDrawing = false;
};
