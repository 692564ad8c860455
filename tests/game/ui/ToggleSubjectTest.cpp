/*
 * Checks how a subject passes a toggle's state on to the observers on its node, both when it is
 * bound and at each change. Controls are built from templates and switched by a tap, through the
 * subject and on the toggle itself. The subject keeps no state of its own: it reads and writes the
 * toggle, and without one it logs the fault and reads off.
 */
#include "game/ui/ToggleSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::Color;
using engine::Node;
using engine::PointerTestScene;

// A toggle with an image and a child "Check", the observer under test and the subject last.
std::string ToggleTemplate(bool isOn, const std::string& observer) {
    // The observer's JSON goes between the toggle and the subject and must be a single object,
    // since the commas around it are supplied here.
    return R"({"name": "Sound", "components": [{"type": "Image"}, {"type": "Toggle", "isOn": )" +
           std::string(isOn ? "true" : "false") + "}, " + observer +
           R"(, {"type": "ToggleSubject"}], "children": [{"name": "Check"}]})";
}

TEST(ToggleSubjectTest, ObserversShowTheToggleWhenBoundAndFollowEveryChange) {
    struct Case {
        const char* name;
        const char* observer;
        std::function<void(Node* toggle, bool isOn)> expect;
    };
    const Case cases[] = {
        {"graphic colour",
         R"({"type": "ToggleObserverGraphicColor", "graphic": ".", "colorOn": [0, 1, 0, 1], "colorOff": [0.5, 0.5, 0.5, 1]})",
         [](Node* toggle, bool isOn) {
             EXPECT_EQ(toggle->GetComponent<engine::Image>()->GetColor(),
                       isOn ? Color(0, 1, 0, 1) : Color(0.5f, 0.5f, 0.5f, 1));
         }},
        {"visible while on", R"({"type": "ToggleObserverVisible", "target": "Check", "visible": true})",
         [](Node* toggle, bool isOn) { EXPECT_EQ(toggle->Find("Check")->ActiveSelf(), isOn); }},
        {"visible while off", R"({"type": "ToggleObserverVisible", "target": "Check", "visible": false})",
         [](Node* toggle, bool isOn) { EXPECT_EQ(toggle->Find("Check")->ActiveSelf(), !isOn); }},
    };
    // The state alternates through three routes. Starting on, the tap turns it off, the subject
    // turns it on, and the toggle turns it off again. Unlike the interactable state, a change made
    // in code shows at once, without a frame in between.
    for (const Case& c : cases)
        for (bool start : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (start ? ", starting on" : ", starting off"));
            PointerTestScene ui;
            Node* control = AddControl(ui, ToggleTemplate(start, c.observer));
            ASSERT_NE(control, nullptr);
            c.expect(control, start);
            ui.Tap(kInside);
            c.expect(control, !start);
            control->GetComponent<ToggleSubject>()->SetIsOn(start);
            c.expect(control, start);
            control->GetComponent<engine::Toggle>()->SetIsOn(!start);
            c.expect(control, !start);
        }
}

TEST(ToggleSubjectTest, IsOnPassesThroughToTheToggle) {
    PointerTestScene ui;
    // Any observer would do here, as the template needs one to be complete. Only the subject and
    // the toggle are checked.
    Node* control =
        AddControl(ui, ToggleTemplate(false, R"({"type": "ToggleObserverVisible", "target": "Check"})"));
    ASSERT_NE(control, nullptr);
    auto* subject = control->GetComponent<ToggleSubject>();
    auto* toggle = control->GetComponent<engine::Toggle>();
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    subject->SetIsOn(true);
    EXPECT_TRUE(toggle->IsOn());
    // One call through the subject must notify the toggle's listeners exactly once.
    EXPECT_EQ(changes, 1);
    // Changes the toggle without telling any listener. The subject still reads off afterwards, so
    // it asks the toggle and does not remember the last value it was told.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(subject->IsOn());
}

TEST(ToggleSubjectTest, WithoutAToggleItIsLoggedAndReadsOff) {
    PointerTestScene ui;
    engine::LogCapture log;
    Node* control = AddControl(ui, R"({"name": "Sound", "components": [
        {"type": "ToggleObserverVisible", "target": "Check", "visible": false},
        {"type": "ToggleSubject"}], "children": [{"name": "Check", "active": false}]})");
    ASSERT_NE(control, nullptr);
    auto* subject = control->GetComponent<ToggleSubject>();
    // There is no toggle to take the value, so it is dropped and the subject goes on reading off.
    subject->SetIsOn(true);
    EXPECT_FALSE(subject->IsOn());
    EXPECT_TRUE(log.Contains("ToggleSubject on Canvas/Sound"));
    // Check starts inactive, and an observer with visible set to false would show it on being told
    // off. That it stays hidden means no such call was made.
    EXPECT_FALSE(control->Find("Check")->ActiveSelf());
}

}  // namespace
