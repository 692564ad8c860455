/*
 * Checks when a button's click event fires and how its listeners are called. Taps go through the
 * pointer test scene, so interactability is tested along the whole path from pointer to listener,
 * while the test of changing listeners invokes the event directly.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

// A click needs both the button and the group above it to allow interaction. The first case also
// proves that the tap hits the button, without which the zeros would mean nothing.
TEST(ButtonTest, ATapClicksOnlyAnInteractableButton) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"interactable", true, true, 1},
        {"not interactable", false, true, 0},
        {"in a group that forbids interaction", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerTestScene ui;
        auto* button = ui.AddRect("Button", {100, 100}, {100, 100})->AddComponent<Button>();
        button->SetInteractable(c.interactable);
        ui.canvasRoot->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        ui.Tap({150, 150});
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The thrower sits between two others, so "last" shows that the calls go on after the exception.
// The message must name the event, the node's path and the exception's text.
TEST(ButtonTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    PointerTestScene ui;
    auto* button = ui.AddRect("Play", {100, 100}, {100, 100})->AddComponent<Button>();
    std::vector<std::string> ran;
    button->onClick.AddListener([&] { ran.push_back("first"); });
    button->onClick.AddListener([&] {
        ran.push_back("thrower");
        throw std::runtime_error("no level loaded");
    });
    button->onClick.AddListener([&] { ran.push_back("last"); });
    LogCapture log;
    ui.Tap({150, 150});
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "thrower", "last"}));
    EXPECT_TRUE(log.Contains("onClick"));
    EXPECT_TRUE(log.Contains("Canvas/Play"));
    EXPECT_TRUE(log.Contains("no level loaded"));
}

TEST(ButtonTest, ListenersMayAddAndRemoveListenersWhileTheClickRuns) {
    PointerTestScene ui;
    auto* button = ui.canvasRoot->AddComponent<Button>();
    std::vector<std::string> ran;
    int once = 0, later = 0;
    // The ids are captured by reference because AddListener returns them after the lambda is made;
    // both are set by the time Invoke runs.
    once = button->onClick.AddListener([&] {
        ran.push_back("once");
        // The listener removes itself while it is running and goes on using its captures, so the
        // event must keep it alive until it returns.
        button->onClick.RemoveListener(once);
        button->onClick.RemoveListener(later);
        button->onClick.AddListener([&] { ran.push_back("added"); });
    });
    button->onClick.AddListener([&] { ran.push_back("stays"); });
    later = button->onClick.AddListener([&] { ran.push_back("removed by once"); });
    button->onClick.Invoke();
    // A listener removed during a click is skipped if its turn has not come, and one added during
    // it waits for the next click.
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "stays"}));
    ran.clear();
    button->onClick.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"stays", "added"}));
    button->onClick.RemoveAllListeners();
    ran.clear();
    button->onClick.Invoke();
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace engine
