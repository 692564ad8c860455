/*
 * Runs a window through its show, hide, freeze and unfreeze steps. Each step first cuts off the
 * one in progress, then sets the state, notifies the managers and plays a trigger, and ends in
 * ShowComplete or HideComplete, either at once or after a coroutine's wait. The touch flag, the
 * display state and, for a Multi window, the count of showings are shared by all steps, so a step
 * must keep them in agreement.
 */
#include "game/ui/UIBaseWindow.h"

#include <algorithm>
#include <utility>

#include "engine/coro/Awaitables.h"
#include "game/debug/Dbg.h"
#include "game/resources/ClassName.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"

void UIBaseWindow::Fields(engine::FieldVisitor& v) {
    OptimizedComponent::Fields(v);
    v.Field("RotateConfig", rotateConfig);
}

std::string UIBaseWindow::WindowName() const {
    return GetNode()->Name();
}

void UIBaseWindow::Init(engine::AnimatorUpdateMode animatorUpdate) {
    if (engine::Animator* animator = CachedAnimator()) animator->SetUpdateMode(animatorUpdate);
    // The name comes from the object's runtime class, and WindowName reads it back from the node,
    // so renaming the node changes the window's name.
    GetNode()->SetName(ClassName(std::type_index(typeid(*this))));
    GetNode()->SetActive(false);
}

void UIBaseWindow::Show(std::optional<WindowParameter> windowShowParameter_, WindowHideAction hideAction,
                        const std::string& showTrigger) {
    windowShowParameter = std::move(windowShowParameter_);
    windowHideAction = std::move(hideAction);
    // Two shows of a Multi window bring the count to 2, and the second only replaces the parameter
    // and the action. The first hide lowers it to 1 and stops there; the next reaches 0 and really
    // hides.
    if (ExistType() == ::ExistType::Multi && ++existCount > 1) return;
    CutOffTransition();
    frozen = false;
    SetDisplayState(::DisplayState::Showing);
    holdsTouch = true;
    UIManager::Instance().OnOpenWindow(*this);
    GetNode()->SetAsLastSibling();
    PlayShowAnimation(showTrigger);
}

void UIBaseWindow::ShowComplete() {
    // Cleared without giving a count back here, so that a later CutOffTransition does not release
    // one for a finished step.
    holdsTouch = false;
    SetDisplayState(::DisplayState::Show);
    UIManager::Instance().OnWindowShowed(*this);
}

void UIBaseWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    // Taken out and cleared before the call, so an action that hides this window again does not
    // run twice. It runs ahead of the count check, so it does not wait for the last showing of a
    // Multi window.
    WindowHideAction action = std::move(windowHideAction);
    windowHideAction = nullptr;
    if (invokeHideAction && action) action(windowHideParameter.value_or(WindowParameter(std::any())));
    if (ExistType() == ::ExistType::Multi && --existCount > 0) return;
    CutOffTransition();
    frozen = false;
    SetDisplayState(::DisplayState::Hiding);
    holdsTouch = true;
    UIManager::Instance().OnCloseWindow(*this);
    PlayOrComplete(hideTrigger, &UIBaseWindow::HideComplete);
}

void UIBaseWindow::HideComplete() {
    holdsTouch = false;
    SetDisplayState(::DisplayState::Hide);
    GetNode()->SetAsFirstSibling();
    GetNode()->SetActive(false);
    UIManager::Instance().OnWindowHid(*this);
}

void UIBaseWindow::Freeze() {
    if (!IsShow()) return;
    frozen = true;
    if (ExistType() == ::ExistType::Multi && --existCount > 0) return;
    CutOffTransition();
    // Taken for the hide completion that ends the freeze, which releases one.
    UIMaskManager::Instance().AddTouchCount();
    holdsTouch = true;
    SetDisplayState(::DisplayState::Freeze);
    // A freeze finishes like a hide, leaving the node inactive and the state at Hide; `frozen` is
    // what still tells UnFreeze that the window may come back.
    PlayOrComplete("freeze", &UIBaseWindow::HideComplete);
}

void UIBaseWindow::UnFreeze() {
    // A window shown or hidden since its freeze is no longer the freezer's to bring back.
    if (!frozen) return;
    // The mirror of Freeze, which lets go of one of a Multi window's showings.
    if (ExistType() == ::ExistType::Multi && ++existCount > 1) return;
    frozen = false;
    CutOffTransition();
    holdsTouch = true;
    UIManager::Instance().OnUnFreezeWindow(*this);
    // IsShow is therefore true from the start of the unfreeze animation.
    SetDisplayState(::DisplayState::Show);
    GetNode()->SetAsLastSibling();
    PlayShowAnimation("unfreeze");
}

void UIBaseWindow::CutOffTransition() {
    // Stopping the wait keeps the old step's completion from running in the middle of the new one.
    // The exchange reads and clears the flag together, so one step's count is given back once at
    // most.
    StopAllCoroutines();
    if (std::exchange(holdsTouch, false)) UIMaskManager::Instance().SubTouchCount();
}

void UIBaseWindow::UpdateRoate(engine::Vector2 acceleration) {
    if (!rotateConfig.allowRotate) return;
    // The maximum is applied before the factor of ten: 0.3 at speed 1 stays 0.3 and turns the node
    // by 3.
    float ax = std::min(acceleration.x * rotateConfig.rotateXSpeed, rotateConfig.maxRotationX);
    float ay = std::min(acceleration.y * rotateConfig.rotateYSpeed, rotateConfig.maxRotationY);
    GetNode()->SetLocalEulerAngles({ax * 10, ay * 10, 0});
}

void UIBaseWindow::PlayShowAnimation(const std::string& trigger) {
    // Activated first, because PlayOrComplete skips the animation of an inactive window.
    GetNode()->SetActive(true);
    RefreshDisplay();
    PlayOrComplete(trigger, &UIBaseWindow::ShowComplete);
}

void UIBaseWindow::PlayOrComplete(const std::string& trigger, Completion completion) {
    engine::Animator* animator = CachedAnimator();
    // An inactive window (hidden by a finished freeze) cannot run the wait, and has nothing to animate.
    if (!animator || !animator->HasParameter(trigger) || !GetNode()->ActiveInHierarchy()) {
        (this->*completion)();
        return;
    }
    animator->SetTrigger(trigger);
    StartCoroutine(WaitAnimation(completion));
}

engine::Task UIBaseWindow::WaitAnimation(Completion completion) {
    // By the end of the frame the animator has entered the state that the trigger selects.
    co_await engine::WaitForEndOfFrame{};
    engine::Animator* animator = CachedAnimator();
    // The length is read from layer 0 only after the frame's wait above; earlier it could belong
    // to the previous state. A length of zero is logged, and the step still goes on to its
    // completion.
    float animationTime = animator ? animator->GetCurrentStateLength(0) : 0;
    if (animationTime <= 0) Dbg::LogError(WindowName() + "animationTime Error");
    // The wait follows the animator's clock, so a window animated on unscaled time also completes
    // while the game's time scale is zero.
    if (animator && animator->UpdateMode() == engine::AnimatorUpdateMode::UnscaledTime)
        co_await engine::WaitForSecondsRealtime(animationTime);
    else
        co_await engine::WaitForSeconds(animationTime);
    (this->*completion)();
}
