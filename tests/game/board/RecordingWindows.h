#pragma once
// Stand-ins for the windows the board opens: each records that it was shown, and with what, and can be
// hidden again by the test.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UIBaseWindow.h"

struct ShownWindow {
    std::string name;
    std::optional<std::any> content;
};

inline std::vector<ShownWindow>& ShownWindows() {
    static std::vector<ShownWindow> shown;
    return shown;
}

inline int ShownCount(const std::string& name) {
    int count = 0;
    for (const ShownWindow& w : ShownWindows()) count += w.name == name;
    return count;
}

class RecordingWindow : public UIBaseWindow {
public:
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override {
        ShownWindows().push_back(
            {WindowName(), parameter ? std::optional<std::any>(parameter->content) : std::nullopt});
        UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    }
};

// Makes each of the names below a recording window, in place of the game's window of that name.
void RegisterRecordingWindows();

// The names the board opens, each registered as its own type.
inline const std::vector<std::string>& RecordedWindowNames() {
    static const std::vector<std::string> names = {"SuccessWindow", "FailedWindow", "ShopWindow",
                                                   "PauseWindow",   "RateUsWindow", "VideoRewardWindow",
                                                   "PotWindow",     "WalletWindow"};
    return names;
}
