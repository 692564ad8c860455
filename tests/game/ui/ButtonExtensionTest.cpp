/*
 * Shows that the click sound is decided when a listener is added, not when the button is clicked.
 * The early button stays silent although the action is set by the time it is clicked.
 */
#include "game/ui/ButtonExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace {

TEST(ButtonExtensionTest, ClickSoundFollowsOnlyListenersAddedAfterItIsSet) {
    std::vector<std::string> calls;
    engine::Node node("Button");
    auto* early = node.AddComponent<engine::Button>();
    auto* late = node.AddComponent<engine::Button>();
    ButtonExtension::onClickSoundAction = nullptr;
    ButtonExtension::AddListener(*early, [&] { calls.push_back("early"); });
    ButtonExtension::onClickSoundAction = [&] { calls.push_back("sound"); };
    ButtonExtension::AddListener(*late, [&] { calls.push_back("late"); });
    early->onClick.Invoke();
    late->onClick.Invoke();
    // The action is static and captures the local list by reference, so it has to be cleared
    // before the test returns.
    ButtonExtension::onClickSoundAction = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late", "sound"}));
}

}  // namespace
