#pragma once
// Builds a control from template text under the canvas of a pointer test scene, as a window's template
// would, covering the 100 x 100 screen pixels around the screen's centre.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "tests/engine/ui/PointerTestScene.h"

constexpr engine::Vector2 kInside{200, 200};
constexpr engine::Vector2 kOutside{20, 20};

inline engine::Node* AddControl(engine::PointerTestScene& ui, std::string_view json) {
    auto built = engine::Template::Parse(json, "control.json");
    EXPECT_TRUE(built.Ok()) << built.ErrorMessage();
    if (!built.Ok()) return nullptr;
    engine::Node* control = engine::Instantiate(*built.Value(), ui.canvasRoot);
    control->SetSizeDelta({100, 100});
    control->SetPosition(engine::Vector3(ui.canvas->ScreenToCanvas(kInside)));
    return control;
}
