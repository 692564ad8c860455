/*
 * Checks how a subject passes a selectable's interactable state on to the observers on its node.
 * It gathers them at its first enable and tells them the state at once; a later switch reaches
 * them at the next frame and again 0.2 game seconds after that. Template-built controls check what
 * each observer type shows, and a recording observer checks the number and timing of the calls.
 * Frame lengths are passed to the runner explicitly where timing matters.
 */
#include "game/ui/InteractableSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/ui/InteractableObserverBase.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::Color;
using engine::Node;
using engine::PointerTestScene;

// These match the colours in ButtonTemplate. Each dims a different channel, so a tint that
// replaced the colours instead of multiplying them would be noticed.
const Color kRootColor{0.5f, 1, 1, 1};
const Color kMarkColor{1, 0.5f, 1, 1};
// The tint expected when the template names no colours. On the root image it gives a red of 0.5 x
// 200/255, about 0.39, and an alpha of 128/255, about 0.5.
const Color kGroupDisableColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

// A button with an image, a child "Mark" with an image, the observer under test and the subject last.
std::string ButtonTemplate(bool interactable, const std::string& observer) {
    // The observer's JSON is spliced in between the button and the subject, so it must be one
    // complete object without surrounding commas.
    return R"({"name": "Button", "components": [{"type": "Image", "color": [0.5, 1, 1, 1]},
        {"type": "Button", "interactable": )" +
           std::string(interactable ? "true" : "false") + "}, " + observer +
           R"(, {"type": "InteractableSubject"}],
        "children": [{"name": "Mark", "components": [{"type": "Image", "color": [1, 0.5, 1, 1]}]}]})";
}

// The 4 x 2 bitmap is split into two 2 x 2 frames. Templates refer to them by atlas name, colon
// and frame name, as in Test/Observer:on, so the atlas must be in the library before such a
// template is parsed.
void AddObserverAtlas() {
    auto atlas = engine::SpriteAtlas::FromBitmap(
        std::make_shared<const engine::Bitmap>(4, 2),
        R"({"frames": [{"name": "on", "x": 0, "y": 0, "w": 2, "h": 2}, {"name": "off", "x": 2, "y": 0, "w": 2, "h": 2}]})",
        "Test/Observer");
    ASSERT_TRUE(atlas.Ok()) << atlas.ErrorMessage();
    engine::SpriteLibrary::Instance().Add(atlas.Value());
}

// Keeps every state it is told, in order, so repeated calls with the same value stay visible. The
// tests add it from code only, so it is not registered for templates.
class RecordingObserver : public InteractableObserverBase {
public:
    void OnInteractableChange(bool interactable) override { seen.push_back(interactable); }
    std::vector<bool> seen;
};

TEST(InteractableSubjectTest, ObserversShowTheStateFromTheFirstEnableAndSwitchAtTheNextFrame) {
    AddObserverAtlas();
    struct Case {
        const char* name;
        const char* observer;
        std::function<void(Node* button, bool interactable)> expect;
    };
    const Case cases[] = {
        {"graphic colour",
         R"({"type": "InteractableObserverGraphicColor", "graphic": ".", "enableColor": [1, 0, 0, 1],
             "disableColor": [0, 0, 1, 0.5]})",
         [](Node* button, bool interactable) {
             EXPECT_EQ(button->GetComponent<engine::Image>()->GetColor(),
                       interactable ? Color(1, 0, 0, 1) : Color(0, 0, 1, 0.5f));
         }},
        {"group colour with its defaults", R"({"type": "InteractableObserverGraphicGroupColor"})",
         [](Node* button, bool interactable) {
             Color tint = interactable ? Color::White() : kGroupDisableColor;
             // Expected values are always worked out from the original colours. After switching
             // there and back the image must show them exactly, which would fail if tints were
             // multiplied onto one another.
             EXPECT_EQ(button->GetComponent<engine::Image>()->GetColor(), kRootColor * tint);
             EXPECT_EQ(button->Find("Mark")->GetComponent<engine::Image>()->GetColor(), kMarkColor * tint);
         }},
        {"sprite",
         R"({"type": "InteractableObserverSprite", "image": ".", "enableSprite": "Test/Observer:on",
             "disableSprite": "Test/Observer:off"})",
         [](Node* button, bool interactable) {
             auto* image = button->GetComponent<engine::Image>();
             ASSERT_NE(image->GetSprite(), nullptr);
             EXPECT_EQ(image->GetSprite()->name, interactable ? "on" : "off");
         }},
        {"visible while usable",
         R"({"type": "InteractableObserverVisible", "gaTarget": "Mark", "visible": true})",
         [](Node* button, bool interactable) {
             EXPECT_EQ(button->Find("Mark")->ActiveSelf(), interactable);
         }},
        {"visible while unusable",
         R"({"type": "InteractableObserverVisible", "gaTarget": "Mark", "visible": false})",
         [](Node* button, bool interactable) {
             EXPECT_EQ(button->Find("Mark")->ActiveSelf(), !interactable);
         }},
    };
    // Each observer runs once from a usable and once from an unusable start, in a scene of its
    // own, so both directions of the first switch are covered.
    for (const Case& c : cases)
        for (bool start : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (start ? ", starting usable" : ", starting unusable"));
            PointerTestScene ui;
            Node* button = AddControl(ui, ButtonTemplate(start, c.observer));
            ASSERT_NE(button, nullptr);
            c.expect(button, start);
            // Goes to the opposite state and back. Starting usable, next is false and then true,
            // so !next is always the state shown before the switch.
            for (bool next : {!start, start}) {
                button->GetComponent<engine::Button>()->SetInteractable(next);
                // No frame has run since the switch, so the observer must still show the old
                // state.
                c.expect(button, !next);
                ui.Step();
                c.expect(button, next);
            }
        }
}

TEST(InteractableSubjectTest, ASwitchIsPassedOnAgainWithTheCurrentStateTwoTenthsOfAGameSecondLater) {
    PointerTestScene ui;
    Node* node = ui.canvasRoot->AddChild("Button");
    // Kept inactive until all three components are in place, so that the recorder is there when
    // the subject is first enabled and gathers its observers.
    node->SetActive(false);
    auto* button = node->AddComponent<engine::Button>();
    auto* recorder = node->AddComponent<RecordingObserver>();
    node->AddComponent<InteractableSubject>();
    node->SetActive(true);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true}));

    button->SetInteractable(false);
    ui.runner.Step(1, 0.03);
    button->SetInteractable(true);
    ui.runner.Step(1, 0.03);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false, true}));
    // The first switch was passed on at frame 1 and the second at frame 2. After these four frames
    // 0.15 and 0.12 seconds have gone by since then, both short of 0.2.
    ui.runner.Step(4, 0.03);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false, true}));
    // Both later passes tell the state of their own moment, not the one they were started by.
    ui.runner.Step(3, 0.03);
    // Three more frames bring the waits to 0.24 and 0.21 seconds, so both repeats have run. The
    // one started by the switch to false also reports true.
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false, true, true, true}));
}

TEST(InteractableSubjectTest, TheSecondPassWaitsForGameTime) {
    PointerTestScene ui;
    Node* node = ui.canvasRoot->AddChild("Button");
    node->SetActive(false);
    auto* button = node->AddComponent<engine::Button>();
    auto* recorder = node->AddComponent<RecordingObserver>();
    node->AddComponent<InteractableSubject>();
    node->SetActive(true);

    // Stops game time while frames go on. The first pass needs only a frame and still arrives, but
    // 30 frames of 0.03 seconds do not bring the second.
    engine::Time::SetTimeScale(0);
    button->SetInteractable(false);
    ui.runner.Step(30, 0.03);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));
    engine::Time::SetTimeScale(1);
    // Eight frames make 0.24 seconds of game time, enough for the waiting pass.
    ui.runner.Step(8, 0.03);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false, false}));
}

TEST(InteractableSubjectTest, ObserversAddedAfterTheFirstEnableAreNotTold) {
    PointerTestScene ui;
    Node* node = ui.canvasRoot->AddChild("Button");
    auto* button = node->AddComponent<engine::Button>();
    // The node is already active, so the subject is enabled here and gathers its observers before
    // the recorder exists.
    node->AddComponent<InteractableSubject>();
    auto* late = node->AddComponent<RecordingObserver>();
    // Switching the node off and on enables the subject again, which must not make it gather anew.
    node->SetActive(false);
    node->SetActive(true);
    button->SetInteractable(false);
    // At 0.6 seconds this is long enough for both passes of the switch.
    ui.runner.Step(20, 0.03);
    EXPECT_TRUE(late->seen.empty());
}

TEST(InteractableSubjectTest, WithoutASelectableItIsLoggedAndLeavesItsObserversAlone) {
    PointerTestScene ui;
    engine::LogCapture log;
    Node* control = AddControl(ui, R"({"name": "Badge", "components": [
        {"type": "InteractableObserverVisible", "gaTarget": "Mark", "visible": false},
        {"type": "InteractableSubject"}], "children": [{"name": "Mark"}]})");
    ASSERT_NE(control, nullptr);
    ui.Step(3);
    EXPECT_TRUE(log.Contains("InteractableSubject on Canvas/Badge"));
    // With visible set to false, being told that the control is usable would have hidden Mark. It
    // is still active after three frames, so no such call came.
    EXPECT_TRUE(control->Find("Mark")->ActiveSelf());
}

}  // namespace
