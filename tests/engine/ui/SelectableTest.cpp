/*
 * Checks which state a selectable reports as the pointer, the selection, its interactable flag, a
 * canvas group above it and deactivation act on it. SelectableScene logs what a listener is told,
 * so a test can check the order of changes as well as the present state. Pointer input arrives
 * when a frame is stepped, while SetInteractable and SetActive take effect at once.
 */
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

using States = std::vector<SelectionState>;

struct SelectableScene {
    SelectableScene() {
        node = ui.AddRect("Widget", {100, 100}, {100, 100});
        selectable = node->AddComponent<Selectable>();
        selectable->AddStateListener([this](SelectionState s) { heard.push_back(s); });
    }
    // Declared before the scene, whose teardown still tells the listeners.
    States heard;
    PointerTestScene ui;
    Node* node;
    Selectable* selectable;
};

TEST(SelectableTest, StateFollowsThePointerAndTheSelectionAndIsToldOnlyOnChange) {
    SelectableScene s;
    // Two moves over the widget must give a single Highlighted, since the second changes no state.
    s.ui.Move({150, 150});
    s.ui.Move({160, 160});
    s.ui.Step();
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Highlighted);
    s.ui.Down({160, 160});
    s.ui.Step();
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Pressed);
    s.ui.Up({160, 160});
    // The release is inside the widget and the pointer leaves in the same frame. The press has
    // selected the widget, so it goes from Pressed straight to Selected and stays there until the
    // tap elsewhere.
    s.ui.Move({300, 300});
    s.ui.Step(3);
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Selected);
    s.ui.Tap({300, 300});
    EXPECT_EQ(s.heard, (States{SelectionState::Highlighted, SelectionState::Pressed, SelectionState::Selected,
                               SelectionState::Normal}));
}

TEST(SelectableTest, ANonInteractableSelectableIsDisabledAndIsNotSelected) {
    SelectableScene s;
    s.selectable->SetInteractable(false);
    EXPECT_EQ(s.heard, States{SelectionState::Disabled});
    // The tap neither selects the widget nor reaches the listener, but it leaves the pointer over
    // it, which decides the state after re-enabling.
    s.ui.Tap({150, 150});
    EXPECT_EQ(s.ui.eventSystem->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(s.heard, States{SelectionState::Disabled});
    s.selectable->SetInteractable(true);
    // The pointer is still over it.
    EXPECT_EQ(s.heard, (States{SelectionState::Disabled, SelectionState::Highlighted}));
}

TEST(SelectableTest, ACanvasGroupAboveThatForbidsInteractionDisablesIt) {
    SelectableScene s;
    auto* group = s.ui.canvasRoot->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    s.ui.Step();
    EXPECT_FALSE(s.selectable->IsInteractable());
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Disabled);
    // A disabled group no longer counts, although its interactable flag is still false.
    group->SetEnabled(false);
    s.ui.Step();
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Normal);
}

TEST(SelectableTest, DeactivationForgetsThePointer) {
    SelectableScene s;
    s.ui.Down({150, 150});
    s.ui.Step();
    // Deactivated in the middle of a press: the press, the hover and the selection must all be
    // gone, and reactivation must not bring them back.
    s.node->SetActive(false);
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Normal);
    s.node->SetActive(true);
    EXPECT_EQ(s.selectable->CurrentSelectionState(), SelectionState::Normal);
}

TEST(SelectableTest, ARemovedStateListenerHearsNoMore) {
    SelectableScene s;
    // Declared after the scene, so it is destroyed first. Removing the listener below also keeps
    // the scene's teardown from writing to it.
    States other;
    int id = s.selectable->AddStateListener([&](SelectionState state) { other.push_back(state); });
    s.selectable->SetInteractable(false);
    s.selectable->RemoveStateListener(id);
    s.selectable->SetInteractable(true);
    EXPECT_EQ(other, States{SelectionState::Disabled});
    EXPECT_EQ(s.heard, (States{SelectionState::Disabled, SelectionState::Normal}));
}

}  // namespace
}  // namespace engine
