/*
 * Checks a Toggle's value against the two things that follow it: its listeners and the check
 * graphic, which is enabled only while the toggle is on. Taps go through a pointer test scene, and
 * one toggle is read from a template, where the check is given by name.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

// Lets the template in the last test create a HitRect by its type name.
ENGINE_COMPONENT(HitRect);

TEST(ToggleTest, AClickFlipsItAndTellsTheListenersAndTheCheck) {
    PointerTestScene ui;
    Node* node = ui.AddRect("Sound", {100, 100}, {100, 100});
    auto* check = ui.AddRect(node, "Check", {120, 120}, {20, 20})->GetComponent<Graphic>();
    auto* toggle = node->AddComponent<Toggle>();
    toggle->SetCheckGraphic(check);
    // Attaching the check already applies the off state, before any click.
    EXPECT_FALSE(check->Enabled());
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    ui.Tap({150, 150});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    ui.Tap({150, 150});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    toggle->SetInteractable(false);
    // This tap changes nothing and must not reach the listener, so `heard` stays at two entries.
    ui.Tap({150, 150});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(ToggleTest, SettingWithoutNotifyOrToTheSameValueTellsNoListener) {
    PointerTestScene ui;
    auto* toggle = ui.canvasRoot->AddComponent<Toggle>();
    int heard = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++heard; });
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    // The value is already true, so this is no change.
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, 0);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, 1);
}

TEST(ToggleTest, ATemplateTogglesCheckShowsItsValueOnceItRuns) {
    auto built = Template::Parse(R"({"name": "Music", "components": [{"type": "Toggle", "isOn": false,
        "graphic": "Check"}], "children": [{"name": "Check", "components": [{"type": "HitRect"}]}]})",
                                 "toggle.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    PointerTestScene ui;
    // Adopting hands the parsed tree to the running scene; the check is hidden only from then on.
    Node* music = ui.canvasRoot->AdoptChild(std::move(built).Value());
    EXPECT_EQ(music->GetComponent<Toggle>()->CheckGraphic(), music->Find("Check")->GetComponent<Graphic>());
    EXPECT_FALSE(music->Find("Check")->GetComponent<Graphic>()->Enabled());
}

}  // namespace
}  // namespace engine
