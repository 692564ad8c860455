#pragma once
// The two masks of the UI root: the counted touch mask above every window, which takes all pointer input
// while windows animate, and the popup mask that lies under the topmost popup and shades or blocks what is
// below.

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/resources/SingletonComponent.h"
#include "game/ui/WindowEnums.h"

class UIMaskManager : public SingletonComponent<UIMaskManager> {
public:
    void Fields(engine::FieldVisitor& v) override;

    void ShowTouchMask();
    void HideTouchMask();
    void AddTouchCount() { ++touchMaskCount; }
    // Never deactivates the mask, whatever the count.
    void SubTouchCount() { --touchMaskCount; }
    int TouchMaskCount() const { return touchMaskCount; }

    void ShowPopupMask(::LucencyType lucencyType);
    // Puts the mask just under the topmost child of the popup layer.
    void HidePopupMask(bool hasPopupWindow, ::LucencyType lucencyType);

    // While false the popup mask keeps its colour and stays shown whatever the lucency.
    bool CanChangMaskColor = true;

private:
    void ApplyLucency(::LucencyType lucencyType);

    engine::Ref<engine::Node> touchMask;
    engine::Ref<engine::Image> imgPopupMask;
    engine::Ref<engine::Node> popupMaskTr;
    // Falls below zero when more holders let go than took it.
    int touchMaskCount = 0;
};
