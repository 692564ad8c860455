#pragma once
// Shown above every other window while a server request is on its way: a turning spinner over a shade
// that holds the player's input off until the reply.

#include "game/ui/UIBaseWindow.h"

class NetLoadingWindow : public UIBaseWindow {
public:
    ::WindowType WindowType() const override { return ::WindowType::Top; }
    // Only the reply closes it.
    bool CanBackHide() const override { return false; }
};
