/*
 * Holds fixed values as static constexpr members, so they are read without an instance and cannot
 * change at run time. UIMaskManager::ApplyLucency picks among the colours.
 */
#pragma once
// The popup mask's colours and the names of the UI root's nodes and resource path.

#include "engine/math/Color.h"

struct UIConstant {
    static constexpr engine::Color ColorLucency{1, 1, 1, 0};
    // Black at alpha 127 / 255, about 0.5. ColorImpenetrable goes up to 191 / 255, about 0.75,
    // while ColorLucency has alpha 0.
    static constexpr engine::Color ColorTranslucence{0, 0, 0, 127.0f / 255.0f};
    static constexpr engine::Color ColorImpenetrable{0, 0, 0, 191.0f / 255.0f};

    static constexpr const char* uiCamera = "UICamera";
    static constexpr const char* bgCanvas = "BGCanvas";
    static constexpr const char* uiCanvas = "UICanvas";
    static constexpr const char* uiNodes = "UINodes";
    static constexpr const char* uiNormal = "UINormal";
    static constexpr const char* uiPopup = "UIPopup";
    static constexpr const char* uiTop = "UITop";
    static constexpr const char* uiPopupMask = "UIPopupMask";
    static constexpr const char* uiTouchMask = "UITouchMask";
    static constexpr const char* PathUIRoot = "UIFramework";
    static constexpr const char* PathGuide = "GuideWindow";
};
