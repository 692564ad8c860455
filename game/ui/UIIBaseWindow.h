/*
 * Lets UIManager keep windows of different classes in the same lists and maps. The manager calls
 * the show, hide and freeze steps; the window reports its transitions back, and the manager passes
 * them on to the shown windows through OnWindowShow and OnWindowHide.
 */
#pragma once
// What the window manager needs of a window: its settings, its display state and its show, hide, freeze and
// notification steps.

#include <optional>
#include <string>

#include "game/ui/WindowEnums.h"
#include "game/ui/WindowHideAction.h"
#include "game/ui/WindowParameter.h"

class UIIBaseWindow {
public:
    virtual ~UIIBaseWindow() = default;

    // The window's key in the manager, so two windows with one name cannot both be registered.
    virtual std::string WindowName() const = 0;
    virtual ::WindowType WindowType() const = 0;
    virtual ::DisplayType DisplayType() const = 0;
    virtual ::LucencyType LucencyType() const = 0;
    virtual ::DisplayState DisplayState() const = 0;
    virtual void SetDisplayState(::DisplayState state) = 0;
    // Read at opening and again at closing; the answer must be the same both times for the back
    // stack to drop its entry.
    virtual bool CanBackHide() const = 0;
    virtual bool EnableShowTouchMask() const = 0;
    virtual ::ExistType ExistType() const = 0;
    virtual int ExistCount() const = 0;
    virtual void SetExistCount(int count) = 0;
    virtual void Show(std::optional<WindowParameter> windowParameter, WindowHideAction hideAction,
                      const std::string& showTrigger) = 0;
    virtual void ShowComplete() = 0;
    virtual void Back() = 0;
    virtual void Hide() = 0;
    virtual void Hide(const std::string& hideTrigger, bool invokeHideAction) = 0;
    virtual void HideComplete() = 0;
    virtual void Freeze() = 0;
    virtual void UnFreeze() = 0;
    virtual void OnWindowShow(UIIBaseWindow& basewindow) = 0;
    virtual void OnWindowHide(UIIBaseWindow& basewindow) = 0;
    virtual void ReceiveOtherWindowHide(const std::optional<WindowParameter>& windowParameter) = 0;
};
