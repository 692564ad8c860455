#pragma once
// Opens and closes every window by its class name: registers the windows placed under the UI root, makes the
// others from the window bundle on first use, puts each into its layer, keeps the shown windows in opening
// order, freezes or hides others as the opened window asks, keeps the popup mask under the topmost popup and
// the back stack of popups, blocks input while windows animate and tells the shown windows of each other.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Vector2Int.h"
#include "game/resources/SingletonComponent.h"
#include "game/ui/UIBaseWindow.h"

class UIManager : public SingletonComponent<UIManager> {
public:
    void Fields(engine::FieldVisitor& v) override;

    void ShowWindow(const std::string& windowName);
    void ShowWindow(const std::string& windowName, WindowParameter windowParameter);
    void ShowWindow(const std::string& windowName, WindowHideAction hideAction);
    void ShowWindow(const std::string& windowName, const std::string& showTrigger);
    void ShowWindow(const std::string& windowName, WindowParameter windowParameter,
                    WindowHideAction hideAction);
    void ShowWindow(const std::string& windowName, WindowParameter windowParameter,
                    const std::string& showTrigger);
    void ShowWindow(const std::string& windowName, WindowHideAction hideAction,
                    const std::string& showTrigger);
    void ShowWindow(const std::string& windowName, std::optional<WindowParameter> windowParameter,
                    WindowHideAction hideAction, const std::string& showTrigger);

    // Never runs the window's hide action.
    void HideWindow(const std::string& windowName) { HideWindow(windowName, "hide"); }
    void HideWindow(const std::string& windowName, const std::string& triggerName);
    bool IsShowWindow(const std::string& windowName) const;

    // Null when the name is neither registered nor a template of the window bundle (logged).
    UIBaseWindow* GetWindow(const std::string& windowName);
    template <class T>
    T* GetWindow(const std::string& windowName) {
        return dynamic_cast<T*>(GetWindow(windowName));
    }

    void Back();
    void HideAllPopupWindows();
    void HideAll();

    // The window's own reports of its transitions.
    void OnOpenWindow(UIIBaseWindow& baseWindow);
    void OnWindowShowed(UIIBaseWindow& baseWindow);
    void OnCloseWindow(UIIBaseWindow& baseWindow);
    void OnWindowHid(UIIBaseWindow& baseWindow);
    void OnUnFreezeWindow(UIIBaseWindow& baseWindow);

    engine::Camera* UICamera() const { return uiCamera.Get(); }
    int ShowedPopupCount() const { return static_cast<int>(showedPopupWindows.size()); }
    // Reads the dispatcher's flag; writing blocks (false) or frees (true) input through the touch mask, and
    // every false is paired with one true.
    bool EnableEventSystem() const { return eventSystem && eventSystem->Enabled(); }
    void SetEnableEventSystem(bool value);
    bool EnableBackKey() const { return enableBackKey; }
    void SetEnableBackKey(bool value) { enableBackKey = value; }

    // Lowers the top edge of every layer by a display cut-out; `offsetMaxY` is zero or negative.
    void AdjustOffsetMax(float offsetMaxY);

    Vector2Int Resolution() const { return resolution; }
    engine::Vector2 PixelResolution() const { return pixelResolution; }
    engine::Vector2 PixelRate() const { return pixelRate; }

    // Window skeletons for authoring; never called while the game runs.
    void CheckCreateTempNode(const std::string& windowName);
    void CheckCreateNode();

    const std::vector<UIIBaseWindow*>& ShowWindows() const { return showWindows; }

protected:
    void Init() override;
    void Update() override;

private:
    void InitWindow(UIBaseWindow* window);
    void FreezeOtherWindow(UIIBaseWindow& window, bool freazeAll);
    void UnfreezeOtherWindow(UIIBaseWindow& window);
    void CalculateResolution();
    void CreateWindow(const std::string& windowName);

    std::map<std::string, UIIBaseWindow*, std::less<>> allWindows;
    std::map<UIIBaseWindow*, std::vector<UIIBaseWindow*>> frozenWindowDic;
    std::vector<UIIBaseWindow*> showWindows;
    std::vector<UIIBaseWindow*> normalWindows;
    std::vector<UIIBaseWindow*> popupWindows;
    std::vector<UIIBaseWindow*> topWindows;
    std::vector<UIIBaseWindow*> activeCanBackPopupWindows;
    std::vector<UIIBaseWindow*> showedPopupWindows;

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::Node> uiRoot;
    engine::Ref<engine::Node> windows;
    engine::Ref<engine::Node> uiNormalTr;
    engine::Ref<engine::Node> uiPopupTr;
    engine::Ref<engine::Node> uiTopTr;
    engine::Ref<engine::Node> uiNotchTr;
    engine::Ref<engine::CanvasScaler> canvasScaler;

    Vector2Int resolution{1080, 1920};
    engine::Vector2 pixelResolution;
    engine::Vector2 pixelRate;
    bool enableBackKey = true;
    engine::AnimatorUpdateMode animatorUpdateMode = engine::AnimatorUpdateMode::UnscaledTime;
};
