/*
 * Checks the path from a pointer event through TransitionSubject to the observers on the same
 * node. Tests build a button from JSON, perform a gesture with the simulated pointer, wait until
 * the blends are over and compare the result with the look expected for the last event that
 * counted. Each look has its own colour, so a wrong event is visible in the result. Further tests
 * cover switched-off events, controls that can't be used and a subject without a selectable.
 */
#include "game/ui/TransitionSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::Color;
using engine::Node;
using engine::PointerTestScene;
using engine::Vector3;

// The states a button can end in. Untouched means that no event reached the observer, so the look
// from the template remains.
enum class Look { Untouched, In, Out, Down, Up };
enum class Gesture { Enter, Exit, Press, PressAndRelease };

const Color kLabelColor{0.5f, 0.5f, 0.5f, 1};
// The same four colours appear as JSON in kColors, and the two have to be changed together.
const Color kIn{1, 0, 0, 1}, kOut{0, 1, 0, 1}, kDown{0, 0, 1, 1}, kUp{1, 1, 0, 1};
const char* const kColors =
    R"("colorIn": [1, 0, 0, 1], "colorOut": [0, 1, 0, 1], "colorDown": [0, 0, 1, 1], "colorUp": [1, 1, 0, 1])";

// A button with an image and a grey child "Label", the subject and the observer under test.
std::string ButtonTemplate(const std::string& observer, const std::string& extraComponents = "") {
    return R"({"name": "Play", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TransitionSubject"}, )" +
           observer + extraComponents +
           R"(], "children": [{"name": "Label", "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]}]})";
}

// Only the single-graphic observer gets a "graphic" field; the group observer finds its images
// itself. `flags` follows the colours and has to start with a comma.
std::string ColorObserver(const char* type, const std::string& flags = "") {
    std::string graphic = std::string(type) == "TransitionObserverGraphicColor" ? R"("graphic": ".", )" : "";
    return std::string(R"({"type": ")") + type + R"(", )" + graphic + kColors + flags + "}";
}

// Leaving out a default lets compilers warn when a new look has no colour here. White for
// Untouched is the colour of the button's image, for which the template sets none.
Color PhaseColor(Look look) {
    switch (look) {
        case Look::In:
            return kIn;
        case Look::Out:
            return kOut;
        case Look::Down:
            return kDown;
        case Look::Up:
            return kUp;
        case Look::Untouched:
            break;
    }
    return Color::White();
}

Color ColorOf(Node* node) {
    return node->GetComponent<engine::Image>()->GetColor();
}

void Perform(PointerTestScene& ui, Gesture gesture) {
    switch (gesture) {
        case Gesture::Enter:
            ui.Move(kInside);
            break;
        case Gesture::Exit:
            // The pointer has to be inside first, or there would be nothing to leave.
            ui.Move(kInside);
            ui.Move(kOutside);
            break;
        case Gesture::Press:
            ui.Down(kInside);
            break;
        case Gesture::PressAndRelease:
            // The pointer stays over the button after the release, yet the expected end is the Up
            // look and not In.
            ui.Down(kInside);
            ui.Up(kInside);
            break;
    }
    // Long enough for every blend to end.
    ui.Step(40);
}

// One kind of observer under test: its JSON and a check that the button shows a given look. The
// check takes the look as an argument, so the same rows of gestures serve all the observers.
struct Observer {
    const char* name;
    std::string component;
    std::function<void(Node* button, Look look)> expect;
};

const Observer kObservers[] = {
    {"graphic colour", ColorObserver("TransitionObserverGraphicColor"),
     [](Node* button, Look look) { EXPECT_EQ(ColorOf(button), PhaseColor(look)); }},
    {"group colour", ColorObserver("TransitionObserverGraphicGroupColor"),
     [](Node* button, Look look) {
         EXPECT_EQ(ColorOf(button), PhaseColor(look));
         // The button's image is white, so its product with the tint is the tint itself. The grey
         // label shows the multiplication: In gives (0.5, 0, 0, 1).
         EXPECT_EQ(ColorOf(button->Find("Label")), kLabelColor * PhaseColor(look));
     }},
    {"scale",
     R"({"type": "TransitionObserverScale", "trTarget": ".", "magnifyScale": 1.25, "shrinkScale": 0.75})",
     [](Node* button, Look look) {
         // Out, Up and Untouched all mean scale 1, so this observer can't tell them apart; the
         // colour observers do.
         float s = look == Look::In ? 1.25f : look == Look::Down ? 0.75f : 1;
         EXPECT_EQ(button->LocalScale(), Vector3(s, s, 1));
     }},
};

TEST(TransitionSubjectTest, EachPointerEventEndsOnItsLook) {
    const struct {
        Gesture gesture;
        Look look;
    } rows[] = {
        {Gesture::Enter, Look::In},
        {Gesture::Exit, Look::Out},
        {Gesture::Press, Look::Down},
        {Gesture::PressAndRelease, Look::Up},
    };
    for (const Observer& observer : kObservers)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(observer.name) + ", gesture " + std::to_string(int(row.gesture)));
            // A new scene for each pair, so no pointer position or colour is carried over from the
            // row before.
            PointerTestScene ui;
            Node* button = AddControl(ui, ButtonTemplate(observer.component));
            ASSERT_NE(button, nullptr);
            // Shows that building the button alone changes nothing, so the later result comes from
            // the gesture.
            observer.expect(button, Look::Untouched);
            Perform(ui, row.gesture);
            observer.expect(button, row.look);
        }
}

// The two flags work separately: the events of the other pair still reach the observer.
TEST(TransitionSubjectTest, EnterAndExitOrDownAndUpCanBeSwitchedOff) {
    const struct {
        const char* flags;
        Gesture gesture;
        Look look;
    } rows[] = {
        {R"(, "enableEnterAndExit": false)", Gesture::Enter, Look::Untouched},
        {R"(, "enableEnterAndExit": false)", Gesture::Exit, Look::Untouched},
        {R"(, "enableEnterAndExit": false)", Gesture::Press, Look::Down},
        {R"(, "enableEnterAndExit": false)", Gesture::PressAndRelease, Look::Up},
        {R"(, "enableDownAndUp": false)", Gesture::Enter, Look::In},
        {R"(, "enableDownAndUp": false)", Gesture::Exit, Look::Out},
        // The pointer entered on its way down.
        {R"(, "enableDownAndUp": false)", Gesture::Press, Look::In},
        {R"(, "enableDownAndUp": false)", Gesture::PressAndRelease, Look::In},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.flags) + ", gesture " + std::to_string(int(row.gesture)));
        PointerTestScene ui;
        Node* button =
            AddControl(ui, ButtonTemplate(ColorObserver("TransitionObserverGraphicColor", row.flags)));
        ASSERT_NE(button, nullptr);
        Perform(ui, row.gesture);
        EXPECT_EQ(ColorOf(button), PhaseColor(row.look));
    }
}

// Two subjects share one button here. The transition observers must keep the Enter look once the
// button is unusable, while the interactable observer recolours the label.
TEST(TransitionSubjectTest,
     AButtonMadeUnusableUnderThePointerKeepsItsLookWhileItsInteractableObserversSwitch) {
    PointerTestScene ui;
    Node* button = AddControl(ui, ButtonTemplate(ColorObserver("TransitionObserverGraphicColor"),
                                                 R"(, {"type": "TransitionObserverScale", "trTarget": "."},
                              {"type": "InteractableObserverGraphicColor", "graphic": "Label",
                               "enableColor": [1, 1, 1, 1], "disableColor": [0.2, 0.2, 0.2, 1]},
                              {"type": "InteractableSubject"})"));
    ASSERT_NE(button, nullptr);
    Node* label = button->Find("Label");
    const Color disabled{0.2f, 0.2f, 0.2f, 1};
    Perform(ui, Gesture::Enter);
    ASSERT_EQ(ColorOf(button), kIn);
    // The template gives this observer no scale, so 1.1 is its default magnification.
    ASSERT_EQ(button->LocalScale(), Vector3(1.1f, 1.1f, 1));

    button->GetComponent<engine::Button>()->SetInteractable(false);
    // The label is still in the enabled colour: the change isn't passed on within the
    // SetInteractable call, but has arrived after the next frame below.
    EXPECT_EQ(ColorOf(label), Color::White());
    ui.Down(kInside);
    ui.runner.Step(1, 0.03);
    EXPECT_EQ(ColorOf(label), disabled);
    // Something else recolours the label; the second pass puts the observer's colour back.
    label->GetComponent<engine::Image>()->SetColor(kUp);
    ui.Up(kInside);
    ui.Move(kOutside);
    ui.runner.Step(5, 0.03);
    // Five frames of 0.03 s, 0.15 s in all, don't bring the second pass yet; the next three, up to
    // 0.24 s, do.
    EXPECT_EQ(ColorOf(label), kUp);
    ui.runner.Step(3, 0.03);
    EXPECT_EQ(ColorOf(label), disabled);

    // Press, release and leaving all came after the button was disabled, so none of them replaced
    // the Enter look.
    EXPECT_EQ(ColorOf(button), kIn);
    EXPECT_EQ(button->LocalScale(), Vector3(1.1f, 1.1f, 1));
}

TEST(TransitionSubjectTest, PointerEventsAreIgnoredUnderACanvasGroupThatForbidsInteraction) {
    PointerTestScene ui;
    Node* button = AddControl(ui, ButtonTemplate(ColorObserver("TransitionObserverGraphicColor")));
    ASSERT_NE(button, nullptr);
    Perform(ui, Gesture::Enter);
    // The group sits on the canvas root above the button, whose own interactable flag isn't
    // touched.
    ui.canvasRoot->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    ui.Down(kInside);
    ui.Up(kInside);
    ui.Move(kOutside);
    ui.Step(40);
    // Had the leaving been passed on, the colour would be kOut by now.
    EXPECT_EQ(ColorOf(button), kIn);
}

TEST(TransitionSubjectTest, WithoutASelectableItIsLoggedAndTellsNoObserver) {
    PointerTestScene ui;
    // Set up before the node is built, so the message is caught even if it is logged during the
    // build.
    engine::LogCapture log;
    Node* badge = AddControl(ui, R"({"name": "Badge", "components": [{"type": "Image"},
        {"type": "TransitionSubject"}, {"type": "TransitionObserverScale", "trTarget": "."}]})");
    ASSERT_NE(badge, nullptr);
    Perform(ui, Gesture::Press);
    EXPECT_TRUE(log.Contains("TransitionSubject on Canvas/Badge"));
    // A press that reached the observer would have shrunk the badge.
    EXPECT_EQ(badge->LocalScale(), Vector3::One());
}

}  // namespace
