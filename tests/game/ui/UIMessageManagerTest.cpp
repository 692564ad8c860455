/*
 * Checks the static message manager, which keeps two separate things by name: queues of messages
 * that wait to be read, and handlers that are called at once when an event is fired. The tests
 * share that static state, so TearDown empties both.
 */
#include "game/ui/UIMessageManager.h"

#include <gtest/gtest.h>

namespace {

class UIMessageManagerTest : public ::testing::Test {
protected:
    // Queues and handlers left behind would reach the next test. The handlers below also capture
    // locals of their test by reference, so they must not outlive it.
    void TearDown() override {
        UIMessageManager::RemoveAllMessage();
        UIMessageManager::RemoveAllMessageEvent();
    }
};

TEST_F(UIMessageManagerTest, QueueOutlivesItsLastMessage) {
    // The count is 0 for an unknown name as well as for an empty queue; ContainsMessage is what
    // tells the two apart.
    EXPECT_EQ(UIMessageManager::GetMessageCount("PotWindow"), 0);
    auto message = std::make_shared<const UIMessage>("key", 3);
    UIMessageManager::AddMessage("PotWindow", message);
    EXPECT_EQ(UIMessageManager::GetMessageCount("PotWindow"), 1);
    UIMessageManager::RemoveMessage("PotWindow", message);
    EXPECT_EQ(UIMessageManager::GetMessageCount("PotWindow"), 0);
    EXPECT_TRUE(UIMessageManager::ContainsMessage("PotWindow"));
    // Without a message argument the call drops the whole queue, after which GetMessage returns
    // null.
    UIMessageManager::RemoveMessage("PotWindow");
    EXPECT_FALSE(UIMessageManager::ContainsMessage("PotWindow"));
    EXPECT_EQ(UIMessageManager::GetMessage("PotWindow"), nullptr);
}

TEST_F(UIMessageManagerTest, RemovesTheVeryMessageGiven) {
    auto first = std::make_shared<const UIMessage>("a", 1);
    auto equalLooking = std::make_shared<const UIMessage>("a", 1);
    UIMessageManager::AddMessage("q", first);
    UIMessageManager::AddMessage("q", equalLooking);
    // The two messages have the same name and content, so only a comparison of pointers can remove
    // the second and leave `first` at the front.
    UIMessageManager::RemoveMessage("q", equalLooking);
    ASSERT_NE(UIMessageManager::GetMessage("q"), nullptr);
    EXPECT_EQ(UIMessageManager::GetMessage("q")->front(), first);
    EXPECT_EQ(UIMessageManager::GetMessageCount("q"), 1);
}

TEST_F(UIMessageManagerTest, HandlersRunInOrderUntilRemoved) {
    std::vector<std::string> calls;
    // Registration returns an id, needed later to remove this one handler while the other stays.
    int first = UIMessageManager::RegisterMessageHandler(
        "e", [&](const UIMessage& m) { calls.push_back("1" + m.Name()); });
    UIMessageManager::RegisterMessageHandler("e",
                                             [&](const UIMessage& m) { calls.push_back("2" + m.Name()); });
    UIMessageManager::FireMessageEvent("e", UIMessage("x", {}));
    // From here only the second handler is left, which is why "y" adds "2y" and no "1y".
    UIMessageManager::RemoveMessageHandler("e", first);
    UIMessageManager::FireMessageEvent("e", UIMessage("y", {}));
    UIMessageManager::RemoveMessageEvent("e");
    UIMessageManager::FireMessageEvent("e", UIMessage("z", {}));
    // Firing an event that has no handlers, removed or never registered, is allowed and does
    // nothing.
    UIMessageManager::FireMessageEvent("never", UIMessage("z", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"1x", "2x", "2y"}));
}

}  // namespace
