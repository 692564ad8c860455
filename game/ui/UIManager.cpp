/*
 * Takes windows from lookup by name to the end of their hide. ShowWindow finds or makes the window
 * and calls its Show; the window reports back through OnOpenWindow and OnWindowShowed, and when
 * hiding through OnCloseWindow and OnWindowHid. The shown list, the shown popups and the back
 * stack change only in these reports and in OnUnFreezeWindow. An opening or closing report takes
 * one hold on the touch mask and its completion gives one back, so the reports have to come in
 * pairs.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/debug/Dbg.h"
#include "game/resources/AssetBundleManager.h"
#include "game/resources/ClassName.h"
#include "game/ui/UIMaskManager.h"

ENGINE_COMPONENT(UIManager);

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// An item already listed keeps its place, so a window shown again does not move up in the opening
// order.
template <class T>
void AppendOnce(std::vector<T*>& list, T* item) {
    if (!Contains(list, item)) list.push_back(item);
}

template <class T>
void Remove(std::vector<T*>& list, const T* item) {
    std::erase(list, item);
}

// Anchors at the parent's two opposite corners with no size difference make the node follow the
// parent's size.
void FillParent(engine::Node& node) {
    node.SetAnchorMin({0, 0});
    node.SetAnchorMax({1, 1});
    node.SetSizeDelta({0, 0});
    node.SetLocalPosition({});
    node.SetLocalScale(engine::Vector3::One());
}

}  // namespace

void UIManager::Fields(engine::FieldVisitor& v) {
    SingletonComponent::Fields(v);
    v.Field("uiCamera", uiCamera);
    v.Field("eventSystem", eventSystem);
    v.Field("uiRoot", uiRoot);
    v.Field("windows", windows);
    v.Field("uiNormalTr", uiNormalTr);
    v.Field("uiPopupTr", uiPopupTr);
    v.Field("uiTopTr", uiTopTr);
    v.Field("uiNotchTr", uiNotchTr);
    v.Field("canvasScaler", canvasScaler);
    v.Field("EnableBackKey", enableBackKey);
    v.Field("animatorUpdateMode", animatorUpdateMode);
}

void UIManager::Init() {
    SingletonComponent::Init();
    // Before any window shows: the first one may show in this very frame, before Start.
    CalculateResolution();
    if (!windows) return;
    // Registration moves the windows away from their container.
    std::vector<engine::Node*> placed;
    for (int i = 0; i < windows->ChildCount(); ++i) placed.push_back(windows->GetChild(i));
    for (engine::Node* child : placed)
        if (auto* window = child->GetComponent<UIBaseWindow>()) InitWindow(window);
}

void UIManager::Update() {
    if (engine::Input::BackPressed()) Back();
}

void UIManager::CalculateResolution() {
    pixelResolution = {static_cast<float>(engine::Screen::Width()),
                       static_cast<float>(engine::Screen::Height())};
    // A screen without a size would lead to a division by zero below; the previous resolution, at
    // first 1080 x 1920, stays.
    if (pixelResolution.x <= 0 || pixelResolution.y <= 0) return;
    engine::Vector2 reference =
        canvasScaler ? canvasScaler->ReferenceResolution() : engine::Vector2{1080, 1920};
    float r = pixelResolution.y / pixelResolution.x;
    float referenceRate = reference.y / reference.x;
    engine::Vector2 size;
    // One side keeps the reference length and the other grows. Against 1080 x 1920, a 1440 x 2880
    // screen has r = 2, matches the width and gives 1080 x 2160; a 1200 x 1500 screen has r =
    // 1.25, matches the height and gives 1536 x 1920.
    if (r >= referenceRate) {
        if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(0);
        size = {reference.x, reference.x * r};
    } else {
        if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(1);
        size = {reference.y / r, reference.y};
    }
    resolution = {static_cast<int>(size.x), static_cast<int>(size.y)};
    // Screen pixels per canvas unit: 1440 / 1080, about 1.33, on the 1440 x 2880 screen.
    pixelRate = {pixelResolution.x / static_cast<float>(resolution.x),
                 pixelResolution.y / static_cast<float>(resolution.y)};
}

void UIManager::InitWindow(UIBaseWindow* window) {
    if (!window) return;
    // Init comes before the duplicate check, so a window turned away below is already initialised,
    // though it enters no list and is not moved to a layer.
    window->Init(animatorUpdateMode);
    std::string name = window->WindowName();
    if (auto found = allWindows.find(name); found != allWindows.end()) {
        // typeid of a dereferenced window gives its actual class, so the log names both classes
        // that claim the name.
        const auto& kept = *found->second;
        Dbg::LogErrorFormat(
            "allWindows already has {0},contains script name is :{1}, new script name is :{2}", name,
            ClassName(std::type_index(typeid(kept))), ClassName(std::type_index(typeid(*window))));
        return;
    }
    allWindows.emplace(name, window);
    engine::Node* layer = nullptr;
    switch (window->WindowType()) {
        case ::WindowType::Normal:
            layer = uiNormalTr.Get();
            normalWindows.push_back(window);
            break;
        case ::WindowType::Popup:
            layer = uiPopupTr.Get();
            popupWindows.push_back(window);
            break;
        case ::WindowType::Top:
            layer = uiTopTr.Get();
            topWindows.push_back(window);
            break;
    }
    // Without its layer the window is still registered and can be shown; it just stays under its
    // present parent.
    if (!layer) return;
    engine::Node* node = window->GetNode();
    node->SetParent(layer, false);
    node->SetLocalPosition({});
    node->SetLocalScale(engine::Vector3::One());
    node->SetLocalEulerAngles({});
}

UIBaseWindow* UIManager::GetWindow(const std::string& windowName) {
    if (auto found = allWindows.find(windowName); found != allWindows.end())
        return dynamic_cast<UIBaseWindow*>(found->second);
    AssetBundle* bundle = AssetBundleManager::Instance().WindowBundle();
    const engine::Node* source = bundle ? bundle->LoadAsset(windowName) : nullptr;
    if (!source) return nullptr;
    // This parent is only a first place, as InitWindow moves the copy into its layer. InitWindow
    // also registers it, so the next call with its WindowName returns the same copy instead of
    // making another.
    engine::Node* copy = engine::Instantiate(*source, windows ? windows.Get() : GetNode());
    auto* window = copy->GetComponent<UIBaseWindow>();
    if (!window) {
        Dbg::LogError("window template " + windowName + " has no window component");
        engine::Destroy(copy);
        return nullptr;
    }
    InitWindow(window);
    return window;
}

// A window counts as shown from OnOpenWindow until OnCloseWindow, so one still on its way to
// OnWindowHid no longer does.
bool UIManager::IsShowWindow(const std::string& windowName) const {
    return std::any_of(showWindows.begin(), showWindows.end(),
                       [&](const UIIBaseWindow* w) { return w->WindowName() == windowName; });
}

// The short overloads fill the gaps with no parameter, no hide action and the trigger "show"; the
// one with four arguments does the work.
void UIManager::ShowWindow(const std::string& windowName) {
    ShowWindow(windowName, std::nullopt, nullptr, "show");
}
void UIManager::ShowWindow(const std::string& windowName, WindowParameter windowParameter) {
    ShowWindow(windowName, std::move(windowParameter), nullptr, "show");
}
void UIManager::ShowWindow(const std::string& windowName, WindowHideAction hideAction) {
    ShowWindow(windowName, std::nullopt, std::move(hideAction), "show");
}
void UIManager::ShowWindow(const std::string& windowName, const std::string& showTrigger) {
    ShowWindow(windowName, std::nullopt, nullptr, showTrigger);
}
void UIManager::ShowWindow(const std::string& windowName, WindowParameter windowParameter,
                           WindowHideAction hideAction) {
    ShowWindow(windowName, std::move(windowParameter), std::move(hideAction), "show");
}
void UIManager::ShowWindow(const std::string& windowName, WindowParameter windowParameter,
                           const std::string& showTrigger) {
    ShowWindow(windowName, std::move(windowParameter), nullptr, showTrigger);
}
void UIManager::ShowWindow(const std::string& windowName, WindowHideAction hideAction,
                           const std::string& showTrigger) {
    ShowWindow(windowName, std::nullopt, std::move(hideAction), showTrigger);
}

void UIManager::ShowWindow(const std::string& windowName, std::optional<WindowParameter> windowParameter,
                           WindowHideAction hideAction, const std::string& showTrigger) {
    UIBaseWindow* window = GetWindow(windowName);
    if (window && window->ExistType() == ::ExistType::Single && IsShowWindow(windowName)) return;
    // A window that was found can still be missing under this name: InitWindow registers it by its
    // own WindowName, which may differ from the template's name.
    if (!window || !allWindows.contains(windowName)) {
        Dbg::LogError("allWindows doesn't contains " + windowName);
        return;
    }
    window->Show(std::move(windowParameter), std::move(hideAction), showTrigger);
}

void UIManager::HideWindow(const std::string& windowName, const std::string& triggerName) {
    UIBaseWindow* window = GetWindow(windowName);
    if (!window || !allWindows.contains(windowName)) return;
    // Only Single windows are tested for being shown; other exist types get the Hide call in any
    // case.
    if (window->ExistType() != ::ExistType::Single || IsShowWindow(windowName))
        window->Hide(triggerName, false);
}

void UIManager::Back() {
    // The back action is input too: while the touch mask holds input off (a window animating, or the event
    // system switched off) it closes nothing.
    if (!enableBackKey || activeCanBackPopupWindows.empty() || UIMaskManager::Instance().TouchMaskCount() > 0)
        return;
    // The last entry is the newest popup that may be closed this way. It leaves the stack in
    // OnCloseWindow, after which the next back action reaches the popup before it.
    activeCanBackPopupWindows.back()->Back();
}

void UIManager::HideAllPopupWindows() {
    // A copy, because Hide can lead to OnCloseWindow, which removes the window from showWindows
    // during the loop.
    std::vector<UIIBaseWindow*> shown = showWindows;
    for (UIIBaseWindow* window : shown) {
        if (window->WindowType() != ::WindowType::Popup || window->DisplayState() == ::DisplayState::Hiding)
            continue;
        // With its entry gone, OnWindowHid finds nothing to unfreeze for this window.
        frozenWindowDic.erase(window);
        window->Hide();
    }
}

void UIManager::HideAll() {
    frozenWindowDic.clear();
    std::vector<UIIBaseWindow*> shown = showWindows;
    for (UIIBaseWindow* window : shown) window->Hide();
}

void UIManager::OnOpenWindow(UIIBaseWindow& baseWindow) {
    // Windows that do not block input still hold a count, so that the release at show completion is theirs.
    if (baseWindow.EnableShowTouchMask())
        UIMaskManager::Instance().ShowTouchMask();
    else
        UIMaskManager::Instance().AddTouchCount();
    AppendOnce(showWindows, &baseWindow);
    if (baseWindow.WindowType() == ::WindowType::Popup) {
        UIMaskManager::Instance().ShowPopupMask(baseWindow.LucencyType());
        if (baseWindow.CanBackHide()) AppendOnce(activeCanBackPopupWindows, &baseWindow);
        AppendOnce(showedPopupWindows, &baseWindow);
    }
    // The opened window has already joined showWindows, hence the loops below skip it by address.
    // Cover leaves the others as they are.
    switch (baseWindow.DisplayType()) {
        case ::DisplayType::Cover:
            break;
        case ::DisplayType::FreezePopup:
            FreezeOtherWindow(baseWindow, false);
            break;
        case ::DisplayType::FreezeAll:
            FreezeOtherWindow(baseWindow, true);
            break;
        case ::DisplayType::HidePopup: {
            std::vector<UIIBaseWindow*> shown = showWindows;
            for (UIIBaseWindow* other : shown) {
                if (other == &baseWindow || other->WindowType() != ::WindowType::Popup) continue;
                frozenWindowDic.erase(other);
                other->Hide();
            }
            break;
        }
        case ::DisplayType::HideAll: {
            frozenWindowDic.clear();
            std::vector<UIIBaseWindow*> shown = showWindows;
            for (UIIBaseWindow* other : shown)
                if (other != &baseWindow) other->Hide();
            break;
        }
    }
    // Taken after the hiding above, so windows that have left the list by now are not told. The
    // opened window is in the list too and gets its own OnWindowShow.
    std::vector<UIIBaseWindow*> told = showWindows;
    for (UIIBaseWindow* window : told) window->OnWindowShow(baseWindow);
}

void UIManager::FreezeOtherWindow(UIIBaseWindow& window, bool freazeAll) {
    std::vector<UIIBaseWindow*> frozen;
    std::vector<UIIBaseWindow*> shown = showWindows;
    for (UIIBaseWindow* other : shown) {
        if (other == &window) continue;
        if (!freazeAll && other->WindowType() != ::WindowType::Popup) continue;
        other->Freeze();
        frozen.push_back(other);
    }
    // Remembers exactly the windows frozen here, so that the end of this window's hide unfreezes
    // those and no others.
    frozenWindowDic[&window] = std::move(frozen);
}

void UIManager::UnfreezeOtherWindow(UIIBaseWindow& window) {
    auto found = frozenWindowDic.find(&window);
    if (found == frozenWindowDic.end()) return;
    std::vector<UIIBaseWindow*> frozen = std::move(found->second);
    // The entry goes before the calls, so an UnFreeze that reaches back into frozenWindowDic
    // cannot disturb the loop.
    frozenWindowDic.erase(found);
    for (UIIBaseWindow* other : frozen) other->UnFreeze();
}

void UIManager::OnWindowShowed(UIIBaseWindow& baseWindow) {
    (void)baseWindow;
    UIMaskManager::Instance().HideTouchMask();
}

// The window leaves the shown list and the back stack at once, but a popup stays in
// showedPopupWindows until OnWindowHid, so the popup mask is still counted as needed during the
// hide.
void UIManager::OnCloseWindow(UIIBaseWindow& baseWindow) {
    UIMaskManager::Instance().ShowTouchMask();
    Remove(showWindows, &baseWindow);
    if (baseWindow.WindowType() == ::WindowType::Popup && baseWindow.CanBackHide())
        Remove(activeCanBackPopupWindows, &baseWindow);
}

void UIManager::OnWindowHid(UIIBaseWindow& baseWindow) {
    if (baseWindow.WindowType() == ::WindowType::Popup) {
        Remove(showedPopupWindows, &baseWindow);
        // The closing popup is removed first, so back() is the newest one left and its lucency
        // decides the mask.
        if (showedPopupWindows.empty())
            UIMaskManager::Instance().HidePopupMask(false, ::LucencyType::Lucency);
        else
            UIMaskManager::Instance().HidePopupMask(true, showedPopupWindows.back()->LucencyType());
    }
    if (baseWindow.DisplayType() == ::DisplayType::FreezePopup ||
        baseWindow.DisplayType() == ::DisplayType::FreezeAll)
        UnfreezeOtherWindow(baseWindow);
    std::vector<UIIBaseWindow*> told = showWindows;
    for (UIIBaseWindow* window : told) window->OnWindowHide(baseWindow);
    // Given back last: if an unfrozen window takes its hold above, the count goes from 1 to 2 and
    // this release leaves 1, so the touch mask does not drop out between the two animations.
    UIMaskManager::Instance().HideTouchMask();
}

void UIManager::OnUnFreezeWindow(UIIBaseWindow& baseWindow) {
    // Held until the unfreeze animation's show completion releases it.
    UIMaskManager::Instance().AddTouchCount();
    if (baseWindow.WindowType() == ::WindowType::Popup) {
        // The freeze's hide completion took it off the shown popups; it is one of them again.
        AppendOnce(showedPopupWindows, &baseWindow);
        UIMaskManager::Instance().ShowPopupMask(baseWindow.LucencyType());
    }
}

// Uses the same count as the windows, so true lifts the block only when no window holds it as
// well.
void UIManager::SetEnableEventSystem(bool value) {
    if (value)
        UIMaskManager::Instance().HideTouchMask();
    else
        UIMaskManager::Instance().ShowTouchMask();
}

void UIManager::AdjustOffsetMax(float offsetMaxY) {
    for (engine::Node* layer : {uiNormalTr.Get(), uiPopupTr.Get(), uiTopTr.Get()})
        if (layer) layer->SetOffsetMax({0, offsetMaxY});
    if (uiNotchTr) uiNotchTr->SetOffsetMin({0, offsetMaxY});
}

// Leaves an empty node under UINew as a request, unless the name is already placed or requested.
// CheckCreateNode later builds a skeleton for each request and destroys UINew.
void UIManager::CheckCreateTempNode(const std::string& windowName) {
    if (!uiRoot || (windows && windows->FindChild(windowName))) return;
    engine::Node* temp = uiRoot->FindChild("UINew");
    if (temp && temp->FindChild(windowName)) return;
    if (!temp) temp = uiRoot->AddChild("UINew");
    temp->AddChild(windowName);
}

void UIManager::CheckCreateNode() {
    if (!uiRoot) return;
    engine::Node* temp = uiRoot->FindChild("UINew");
    if (!temp) return;
    for (int i = 0; i < temp->ChildCount(); ++i) CreateWindow(temp->GetChild(i)->Name());
    engine::Destroy(temp);
}

void UIManager::CreateWindow(const std::string& windowName) {
    if (!windows) return;
    engine::Node* window = windows->AddChild(windowName);
    FillParent(*window);
    engine::Node* content = window->AddChild("Content");
    FillParent(*content);
    engine::Node* sketch = content->AddChild("Sketch");
    FillParent(*sketch);
    sketch->AddComponent<engine::Image>();
    engine::Node* bg = content->AddChild("Bg");
    FillParent(*bg);
    bg->AddComponent<engine::Image>();
    FillParent(*content->AddChild("Buttons"));
    // The node's name doubles as the class name. With no such class registered the skeleton stays,
    // just without a window component.
    if (const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(windowName))
        window->AddComponent(type->Create());
    else
        Dbg::LogError("no window class named " + windowName);
}
