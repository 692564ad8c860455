#pragma once
// The base of every screen: its settings, its display state, and the show / hide / freeze / unfreeze steps,
// each of which plays a trigger on the window's animation player, waits for the state's length and then
// completes, telling the window manager at the start and at the completion.

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/coro/Task.h"
#include "engine/math/Vector2.h"
#include "game/resources/OptimizedComponent.h"
#include "game/ui/RotateConfig.h"
#include "game/ui/UIIBaseWindow.h"

class UIBaseWindow : public OptimizedComponent, public UIIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    std::string WindowName() const final;
    ::WindowType WindowType() const override { return ::WindowType::Normal; }
    ::DisplayType DisplayType() const override { return ::DisplayType::Cover; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }
    ::DisplayState DisplayState() const override { return displayState; }
    void SetDisplayState(::DisplayState state) override { displayState = state; }
    bool CanBackHide() const override { return true; }
    bool EnableShowTouchMask() const override { return false; }
    ::ExistType ExistType() const override { return ::ExistType::Single; }
    int ExistCount() const final { return existCount; }
    void SetExistCount(int count) final { existCount = count; }
    bool IsShow() const {
        return DisplayState() == ::DisplayState::Show || DisplayState() == ::DisplayState::Showing;
    }

    // Run once by the manager when it registers the window.
    virtual void Init(engine::AnimatorUpdateMode animatorUpdate);

    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    void ShowComplete() override;
    void Back() override { Hide(); }
    void Hide() override { Hide("hide", false); }
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;
    void HideComplete() override;
    void HideWithAction() { Hide("hide", true); }
    void HideWithAction(const std::string& hideTrigger) { Hide(hideTrigger, true); }
    void Freeze() final;
    void UnFreeze() final;
    void OnWindowShow(UIIBaseWindow& basewindow) override { (void)basewindow; }
    void OnWindowHide(UIIBaseWindow& basewindow) override { (void)basewindow; }
    void ReceiveOtherWindowHide(const std::optional<WindowParameter>& windowParameter) override {
        (void)windowParameter;
    }

    // Tilts the node with the device's acceleration, within the window's rotate settings.
    void UpdateRoate(engine::Vector2 acceleration);

    const RotateConfig& GetRotateConfig() const { return rotateConfig; }

protected:
    // Fills the window's widgets, just before each show and unfreeze animation.
    virtual void RefreshDisplay() {}

    std::optional<WindowParameter> windowShowParameter;
    WindowHideAction windowHideAction;
    std::optional<WindowParameter> windowHideParameter;

private:
    using Completion = void (UIBaseWindow::*)();

    void PlayShowAnimation(const std::string& trigger);
    // Every show, hide, freeze and unfreeze holds one touch count until its completion; one cut off by
    // the next never completes, so its count is given back here.
    void CutOffTransition();
    // Sets the trigger and waits for its state, or completes at once when the player lacks the trigger.
    void PlayOrComplete(const std::string& trigger, Completion completion);
    engine::Task WaitAnimation(Completion completion);

    ::DisplayState displayState = ::DisplayState::Null;
    int existCount = 0;
    bool holdsTouch = false;
    // Frozen by another window's showing, and not shown or hidden since.
    bool frozen = false;
    RotateConfig rotateConfig;
};
