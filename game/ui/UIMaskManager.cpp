/*
 * Switches the two masks on UIManager's behalf. The touch mask runs on a count, so overlapping
 * holders can share it; the popup mask has none and takes the state of the latest call. Its colour
 * is settled in ApplyLucency, which has to run after the node was switched on.
 */
#include "game/ui/UIMaskManager.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/UIConstant.h"

ENGINE_COMPONENT(UIMaskManager);

void UIMaskManager::Fields(engine::FieldVisitor& v) {
    SingletonComponent::Fields(v);
    v.Field("touchMask", touchMask);
    v.Field("imgPopupMask", imgPopupMask);
    v.Field("popupMaskTr", popupMaskTr);
    v.Field("CanChangMaskColor", CanChangMaskColor);
}

void UIMaskManager::ShowTouchMask() {
    ++touchMaskCount;
    if (touchMask) touchMask->SetActive(true);
}

void UIMaskManager::HideTouchMask() {
    // Two holders bring the count to 2; the first release leaves 1 and the mask on, the second
    // reaches 0 and turns it off.
    --touchMaskCount;
    if (touchMaskCount <= 0 && touchMask) touchMask->SetActive(false);
}

void UIMaskManager::ShowPopupMask(::LucencyType lucencyType) {
    if (popupMaskTr) popupMaskTr->SetAsLastSibling();
    if (imgPopupMask) imgPopupMask->GetNode()->SetActive(true);
    ApplyLucency(lucencyType);
}

void UIMaskManager::HidePopupMask(bool hasPopupWindow, ::LucencyType lucencyType) {
    // With five children the mask goes to index 3, below the one at index 4. With the mask alone,
    // -1 is raised to 0.
    if (popupMaskTr && popupMaskTr->Parent())
        popupMaskTr->SetSiblingIndex(std::max(0, popupMaskTr->Parent()->ChildCount() - 2));
    if (imgPopupMask) imgPopupMask->GetNode()->SetActive(hasPopupWindow);
    if (hasPopupWindow) ApplyLucency(lucencyType);
}

void UIMaskManager::ApplyLucency(::LucencyType lucencyType) {
    if (!CanChangMaskColor || !imgPopupMask) return;
    switch (lucencyType) {
        // Undoes the activation the caller has just made. Lucency differs in that the mask stays
        // active with alpha 0.
        case ::LucencyType::Penetrate:
            imgPopupMask->GetNode()->SetActive(false);
            break;
        case ::LucencyType::Lucency:
            imgPopupMask->SetColor(UIConstant::ColorLucency);
            break;
        case ::LucencyType::Translucence:
            imgPopupMask->SetColor(UIConstant::ColorTranslucence);
            break;
        case ::LucencyType::Impenetrable:
            imgPopupMask->SetColor(UIConstant::ColorImpenetrable);
            break;
    }
}
