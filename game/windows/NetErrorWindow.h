#pragma once
// Tells the player that a server request failed; its retry button runs what the server client left to be
// retried.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBaseWindow.h"

class NetErrorWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Translucence; }
    // Backing out would leave the request neither retried nor given up: only the retry closes it.
    bool CanBackHide() const override { return false; }

    // Set by the server client each time it opens the window; taken by one press.
    static inline std::function<void()> OnConfirm;

    void OnClickRetry();

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> btnRetry;
};
