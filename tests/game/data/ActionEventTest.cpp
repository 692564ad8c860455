/*
 * Pins the order in which an event calls its listeners, and when a listener added or removed
 * during a raise starts or stops being heard.
 */
#include "game/data/ActionEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ActionEventTest, EveryListenerHearsEachRaiseInTheOrderAdded) {
    ActionEvent event;
    std::string heard;
    event.Add([&] { heard += "a"; });
    const int b = event.Add([&] { heard += "b"; });
    event.Add([&] { heard += "c"; });
    event.Invoke();
    event.Remove(b);
    event.Invoke();
    EXPECT_EQ(heard, "abcac");
}

TEST(ActionEventTest, ChangesMadeWhileRaisingTakeEffectFromTheNextRaise) {
    ActionEvent event;
    std::string heard;
    int second = 0;
    event.Add([&] {
        heard += "1";
        event.Remove(second);
        event.Add([&] { heard += "3"; });
    });
    second = event.Add([&] { heard += "2"; });
    event.Invoke();
    EXPECT_EQ(heard, "12");
    // The second listener is gone and one "3" has joined, so this raise appends "13"; the "3" it
    // adds itself is not heard yet.
    event.Invoke();
    EXPECT_EQ(heard, "1213");
}

TEST(ActionEventTest, RaisingWithoutListenersOrRemovingAnUnknownIdDoesNothing) {
    ActionEvent event;
    event.Remove(42);
    event.Invoke();
    event.Add({});
    event.Invoke();
}

}  // namespace
