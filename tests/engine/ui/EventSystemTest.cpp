/*
 * Drives simulated presses, moves and releases through an EventSystem and checks which nodes hear
 * which events, and in what order. PointerTestScene supplies the canvas, the event system and the
 * input calls, while Recorder components on several nodes write into its one shared journal, so
 * the order between nodes is visible too. Input made with Down, Move and Up is followed by Step
 * before the results are read, whereas Tap is checked directly. The raycast tests skip the input
 * and ask EventSystem::Raycast what lies under a point.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes every pointer event it hears into the journal as "<node>.<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The journal is borrowed, not owned, and must outlive the component; the tests pass the one
    // held by their scene.
    explicit Recorder(Journal* journal_) : journal(journal_) {}

    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Note("Drag");
        // Stores a copy of the event, so that the delta and position of each drag can still be
        // compared after later moves.
        drags.push_back(e);
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

    std::vector<PointerEventData> drags;

private:
    // Takes the name from the node the component sits on, so a parent that handles its child's
    // event is journalled under the parent's own name.
    void Note(const char* what) { journal->push_back(GetNode()->Name() + "." + what); }

    Journal* journal;
};

// Only hears clicks, so presses below it look further up for a down handler.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

TEST(EventSystemTest, AParentHandlerHearsItsChildsPressAndDrag) {
    PointerTestScene ui;
    Node* parent = ui.canvasRoot->AddChild("Parent");
    auto* recorder = parent->AddComponent<Recorder>(&ui.journal);
    // The child has no handler of its own. It only gives the pointer something to hit, and the
    // events climb from it to the parent.
    ui.AddRect(parent, "Child", {100, 100}, {100, 100});

    ui.Down({150, 150});
    ui.Move({155, 150});  // within the drag threshold
    ui.Step();
    EXPECT_EQ(ui.journal, (Journal{"Parent.Enter", "Parent.Down"}));

    // Now 30 pixels from the press, which is past the threshold, so this one move yields both
    // BeginDrag and the first Drag.
    ui.Move({180, 150});
    ui.Move({190, 160});
    ui.Up({190, 160});
    ui.Step();
    EXPECT_EQ(ui.journal, (Journal{"Parent.Enter", "Parent.Down", "Parent.BeginDrag", "Parent.Drag",
                                   "Parent.Drag", "Parent.Up", "Parent.Click", "Parent.EndDrag"}));
    ASSERT_EQ(recorder->drags.size(), 2u);
    // Deltas count from the previous pointer position, not from the press: 180 - 155 = 25,
    // although the move to 155 started no drag.
    EXPECT_EQ(recorder->drags[0].delta, Vector2(25, 0));
    EXPECT_EQ(recorder->drags[1].delta, Vector2(10, 10));
    EXPECT_EQ(recorder->drags[1].pressPosition, Vector2(150, 150));
    EXPECT_EQ(recorder->drags[1].position, Vector2(190, 160));
    // pointerPress is the node whose handler took the press, while rawPointerPress is the node
    // that was actually hit.
    EXPECT_EQ(recorder->drags[1].pointerPress.Get(), parent);
    EXPECT_EQ(recorder->drags[1].rawPointerPress.Get(), parent->FindChild("Child"));
    EXPECT_TRUE(recorder->drags[1].dragging);
    EXPECT_TRUE(recorder->drags[1].pressed);
}

// The hit order of two overlapping rectangles: "Bottom" is drawn first, "Top" after it.
TEST(EventSystemTest, RaycastFindsTheTopmostTargetThatTakesThePointer) {
    struct Case {
        const char* name;
        // Changes the two rectangles after they are built and before the raycast.
        std::function<void(Node& bottom, Node& top)> arrange;
        const char* hit;  // null for nothing
    };
    const Case cases[] = {
        {"later sibling is on top", [](Node&, Node&) {}, "Top"},
        {"reordered siblings", [](Node& bottom, Node&) { bottom.SetAsLastSibling(); }, "Bottom"},
        {"not a raycast target",
         [](Node&, Node& top) { top.GetComponent<Graphic>()->SetRaycastTarget(false); }, "Bottom"},
        {"disabled graphic", [](Node&, Node& top) { top.GetComponent<Graphic>()->SetEnabled(false); },
         "Bottom"},
        {"inactive node", [](Node&, Node& top) { top.SetActive(false); }, "Bottom"},
        {"scaled to nothing",
         [](Node&, Node& top) {
             // A rectangle without extent covers no point, so the raycast falls through to the one
             // beneath.
             top.SetLocalScale({0, 0, 1});
         },
         "Bottom"},
        {"group that lets the pointer through",
         [](Node&, Node& top) { top.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "Bottom"},
        {"disabled group",
         [](Node&, Node& top) {
             auto* group = top.AddComponent<CanvasGroup>();
             group->SetBlocksRaycasts(false);
             // A disabled group has no say, so its setting to let the pointer through is ignored
             // and Top is hit again.
             group->SetEnabled(false);
         },
         "Top"},
        {"outside the mask above it",
         [](Node&, Node& top) {
             // The mask is added after Bottom, so Top is still later in the order; it is missed
             // because the 10 by 10 mask does not reach the probed point.
             Node* mask = top.Parent()->AddChild("Mask");
             mask->SetSizeDelta({10, 10});
             mask->AddComponent<RectMask>();
             top.SetParent(mask);
         },
         "Bottom"},
        {"both through",
         [](Node& bottom, Node& top) {
             bottom.GetComponent<Graphic>()->SetRaycastTarget(false);
             top.GetComponent<Graphic>()->SetRaycastTarget(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerTestScene ui;
        Node* bottom = ui.AddRect("Bottom", {100, 100}, {100, 100});
        Node* top = ui.AddRect("Top", {150, 150}, {100, 100});
        c.arrange(*bottom, *top);
        // Bottom spans 100 to 200 and Top 150 to 250 on both axes, so (175, 175) lies in both
        // while (120, 120) lies in Bottom alone.
        RaycastResult result = EventSystem::Raycast(ui.runner.GetScene(), {175, 175});
        EXPECT_EQ(result.node.Get(), c.hit ? ui.canvasRoot->FindChild(c.hit) : nullptr);
        // Outside the overlap only the bottom one is there.
        EXPECT_EQ(EventSystem::Raycast(ui.runner.GetScene(), {120, 120}).node.Get(),
                  bottom->GetComponent<Graphic>()->RaycastTarget() ? bottom : nullptr);
    }
}

TEST(EventSystemTest, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    PointerTestScene ui;
    Node* front = ui.AddRect("Front", {100, 100}, {100, 100});
    // The other canvas keeps its default order. That 5 puts this canvas above it and -1 puts it
    // below shows that the sorting order decides here, not the order of creation.
    ui.canvas->SetSortingOrder(5);
    Node* otherRoot = ui.runner.GetScene().CreateRoot("Other");
    otherRoot->AddComponent<Canvas>();
    ui.Step();
    Node* back = ui.AddRect(otherRoot, "Back", {100, 100}, {100, 100});
    RaycastResult result = EventSystem::Raycast(ui.runner.GetScene(), {150, 150});
    EXPECT_EQ(result.node.Get(), front);
    EXPECT_EQ(result.canvas.Get(), ui.canvas);
    ui.canvas->SetSortingOrder(-1);
    EXPECT_EQ(EventSystem::Raycast(ui.runner.GetScene(), {150, 150}).node.Get(), back);
}

TEST(EventSystemTest, ADisabledEventSystemDeliversNothing) {
    PointerTestScene ui;
    Node* target = ui.AddRect("Target", {100, 100}, {100, 100});
    target->AddComponent<Recorder>(&ui.journal);
    ui.eventSystem->SetEnabled(false);
    // Disabling takes effect at once: no step is needed before there is no current system.
    EXPECT_EQ(EventSystem::Current(), nullptr);
    ui.Move({150, 150});
    ui.Tap({150, 150});
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_FALSE(ui.eventSystem->IsPointerOverGameObject());
}

TEST(EventSystemTest, OnlyTheMostRecentlyEnabledEventSystemDelivers) {
    PointerTestScene ui;
    Node* target = ui.AddRect("Target", {100, 100}, {100, 100});
    target->AddComponent<Recorder>(&ui.journal);
    auto* second = ui.runner.GetScene().CreateRoot("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(), second);
    ui.Tap({150, 150});
    // Each event appears once, so the older system, though still enabled, does not deliver the
    // same tap a second time.
    EXPECT_EQ(ui.journal, (Journal{"Target.Enter", "Target.Down", "Target.Up", "Target.Click"}));
    // Disabling the newer system hands the role back to the older one, which was never switched
    // off.
    second->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), ui.eventSystem);
}

TEST(EventSystemTest, ClickOnlyWhenReleasedOverThePressedNode) {
    struct Case {
        const char* name;
        // The pointer visits these points in turn, and the last one is also where the button is
        // released.
        std::vector<Vector2> movesThenRelease;
        int clicksOnA;
    };
    // A covers 100..200 with a child at 120..140; B covers 250..350.
    const Case cases[] = {
        {"released where pressed", {{150, 150}}, 1},         {"released over its child", {{130, 130}}, 1},
        {"released over another button", {{300, 150}}, 0},   {"released over nothing", {{380, 380}}, 0},
        {"left and came back", {{300, 150}, {160, 160}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerTestScene ui;
        Node* a = ui.AddRect("A", {100, 100}, {100, 100});
        ui.AddRect(a, "Child", {120, 120}, {20, 20});
        auto* counterA = a->AddComponent<ClickCounter>();
        auto* counterB = ui.AddRect("B", {250, 100}, {100, 100})->AddComponent<ClickCounter>();
        // The press is always on A itself, outside its child. Releasing over the child at (130,
        // 130) still counts, because the search for a click handler climbs from the child to A.
        ui.Down({150, 150});
        ui.Step();
        // Leaving A on the way does not cancel the click. For {300, 150}, {160, 160} the pointer
        // passes over B, yet only the node under the release matters.
        for (Vector2 p : c.movesThenRelease) ui.Move(p);
        ui.Up(c.movesThenRelease.back());
        ui.Step();
        EXPECT_EQ(counterA->clicks, c.clicksOnA);
        // B never gets a click, not even when the release is over it, because it was not pressed.
        EXPECT_EQ(counterB->clicks, 0);
    }
}

TEST(EventSystemTest, DragStaysWithThePressedHandlerAfterThePointerLeavesIt) {
    PointerTestScene ui;
    Node* pressed = ui.AddRect("Pressed", {100, 100}, {100, 100});
    auto* recorder = pressed->AddComponent<Recorder>(&ui.journal);
    ui.AddRect("Other", {250, 100}, {100, 100})->AddComponent<Recorder>(&ui.journal);
    ui.Down({150, 150});
    // One move crosses from one rectangle to the other and also passes the drag threshold. The
    // journal shows that the hover is updated first: Exit and Enter come before BeginDrag.
    ui.Move({300, 150});
    ui.Move({390, 390});
    ui.Up({390, 390});
    ui.Step();
    // Other hears no drag although the pointer is over it. Pressed gets Up but no Click, since the
    // release is over nothing, and EndDrag comes last.
    EXPECT_EQ(ui.journal,
              (Journal{"Pressed.Enter", "Pressed.Down", "Pressed.Exit", "Other.Enter", "Pressed.BeginDrag",
                       "Pressed.Drag", "Other.Exit", "Pressed.Drag", "Pressed.Up", "Pressed.EndDrag"}));
    ASSERT_EQ(recorder->drags.size(), 2u);
    // The event carries what is under the pointer now, which is nothing at (390, 390), even though
    // the drag still belongs to Pressed.
    EXPECT_EQ(recorder->drags[1].pointerCurrentRaycast.node.Get(), nullptr);
}

TEST(EventSystemTest, ADragTakenByAParentEndsTheButtonsPressWithoutAClick) {
    PointerTestScene ui;
    Node* list = ui.AddRect("List", {0, 0}, {400, 400});
    // This Recorder could take presses as well, but the button below it takes the press first, so
    // the journal has no List.Down.
    list->AddComponent<Recorder>(&ui.journal);
    Node* buttonNode = ui.AddRect(list, "Button", {100, 100}, {100, 100});
    auto* button = buttonNode->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.Down({150, 150});
    ui.Step();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    // Moving 30 pixels starts a drag. The button handles no drags, so the list takes it, and a
    // drag held by another node than the pressed one ends the press.
    ui.Move({150, 180});
    // The release is back over the button and still gives no click. Its position differs from the
    // last move, so it first counts as a move, which accounts for the second List.Drag.
    ui.Up({150, 150});
    ui.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.journal,
              (Journal{"List.Enter", "List.BeginDrag", "List.Drag", "List.Drag", "List.EndDrag"}));
    EXPECT_NE(button->CurrentSelectionState(), SelectionState::Pressed);
}

TEST(EventSystemTest, EnterAndExitFollowTheTargetAndItsParents) {
    PointerTestScene ui;
    Node* panel = ui.AddRect("Panel", {100, 100}, {200, 100});
    panel->AddComponent<Recorder>(&ui.journal);
    ui.AddRect(panel, "Left", {110, 110}, {50, 50})->AddComponent<Recorder>(&ui.journal);
    ui.AddRect(panel, "Right", {200, 110}, {50, 50})->AddComponent<Recorder>(&ui.journal);
    // The steps run in order on one scene, each starting where the one before left the pointer.
    // Panel spans x 100 to 300 and y 100 to 200 and holds both children, so going from Left to
    // Right leaves Panel silent, and so does going from Right onto the bare panel at (280, 180).
    const struct {
        Vector2 to;
        Journal heard;
        bool over;
    } steps[] = {
        {{130, 130}, {"Left.Enter", "Panel.Enter"}, true},
        {{220, 130}, {"Left.Exit", "Right.Enter"}, true},
        {{380, 380}, {"Right.Exit", "Panel.Exit"}, false},
        {{230, 130}, {"Right.Enter", "Panel.Enter"}, true},
        {{280, 180}, {"Right.Exit"}, true},
        {{380, 380}, {"Panel.Exit"}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.to.x << "," << step.to.y);
        // Empties the journal so that each step is compared with its own events alone, while the
        // hover state carries over.
        ui.journal.clear();
        ui.Move(step.to);
        ui.Step();
        EXPECT_EQ(ui.journal, step.heard);
        EXPECT_EQ(ui.eventSystem->IsPointerOverGameObject(), step.over);
    }
}

TEST(EventSystemTest, DisablingEndsThePressTheDragAndTheHover) {
    PointerTestScene ui;
    ui.AddRect("Target", {100, 100}, {100, 100})->AddComponent<Recorder>(&ui.journal);
    ui.Down({150, 150});
    // The 40 pixels start a drag but stay inside the target, so press, drag and hover are all open
    // when the system is disabled.
    ui.Move({150, 190});
    ui.Step();
    ui.journal.clear();
    // The closing events are sent from within this call, with no step after it. There is no Click
    // among them, although the pointer is still over the pressed node.
    ui.eventSystem->SetEnabled(false);
    EXPECT_EQ(ui.journal, (Journal{"Target.Up", "Target.EndDrag", "Target.Exit"}));
    ui.eventSystem->SetEnabled(true);
    // The journal was not cleared, so the three closing events are expected again below, followed
    // by the Enter that this input causes.
    ui.Up({150, 150});
    ui.Step();
    // The release of a press it forgot is only a move.
    EXPECT_EQ(ui.journal, (Journal{"Target.Up", "Target.EndDrag", "Target.Exit", "Target.Enter"}));
}

TEST(EventSystemTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
    };
    PointerTestScene ui;
    Node* target = ui.AddRect("Target", {100, 100}, {100, 100});
    target->AddComponent<Thrower>();
    auto* counter = target->AddComponent<ClickCounter>();
    // Has to exist before the tap, since it is what the two log checks read.
    LogCapture log;
    ui.Tap({150, 150});
    EXPECT_TRUE(log.Contains("OnPointerDown"));
    EXPECT_TRUE(log.Contains("broken handler"));
    // The click handler sits on the same node as the throwing one, so the count shows that the
    // press stayed valid and the later events were still delivered.
    EXPECT_EQ(counter->clicks, 1);
}

TEST(EventSystemTest, PressingSelectsThePressedSelectableAndPressingElsewhereDeselects) {
    PointerTestScene ui;
    Node* a = ui.AddRect("A", {100, 100}, {100, 100});
    a->AddComponent<Button>();
    Node* b = ui.AddRect("B", {250, 100}, {100, 100});
    b->AddComponent<Button>();
    // Can be hit but is not selectable, so tapping it clears the selection instead of leaving it
    // on B.
    ui.AddRect("Plain", {100, 250}, {100, 100});
    ui.Tap({150, 150});
    EXPECT_EQ(ui.eventSystem->CurrentSelectedGameObject(), a);
    ui.Tap({300, 150});
    EXPECT_EQ(ui.eventSystem->CurrentSelectedGameObject(), b);
    ui.Tap({150, 300});
    EXPECT_EQ(ui.eventSystem->CurrentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace engine
