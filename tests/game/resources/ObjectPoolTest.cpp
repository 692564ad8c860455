/*
 * Exercises an object pool by watching which pointers come back, what its three counts say, and
 * what reaches the log. The fixture captures log entries while standard error is switched off, so
 * a test can provoke the pool's errors and count them by message text. A plain struct serves where
 * only identity matters. An IReference type with a journal serves where the order of the pool's
 * actions and of Clear matters.
 */
#include "game/resources/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/resources/IReference.h"

namespace {

// Searched for as a substring of captured entries, so the wording has to match what the pool logs.
constexpr const char* NotHandedOut = "Internal error. Trying to destroy object that is not in m_ActiveList.";
constexpr const char* AlreadyReleased =
    "Internal error. Trying to destroy object that is already released to pool.";

struct Plain {
    int value = 0;
};

// Clear resets value and then notes itself in the journal, if one is set. It leaves the journal
// pointer alone, so an element taken out again still reports to the same list.
struct Cleared : IReference {
    std::vector<std::string>* journal = nullptr;
    int value = 0;
    void Clear() override {
        value = 0;
        if (journal) journal->push_back("clear");
    }
};

class ObjectPoolTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::SetStandardError(false); }
    void TearDown() override { engine::Log::SetStandardError(true); }

    // Adds one for each captured entry whose text contains the message. An entry that held it
    // twice would still count once.
    int Count(const char* message) const {
        int count = 0;
        for (const auto& entry : capture.Entries()) count += entry.text.find(message) != std::string::npos;
        return count;
    }

    engine::LogCapture capture;
};

TEST_F(ObjectPoolTest, AReleasedElementIsHandedOutAgainInsteadOfANewOne) {
    ObjectPool<Plain> pool;
    Plain* first = pool.Get();
    pool.Release(first);
    // The same address proves reuse. CountAll staying at 1 shows that the second Get created
    // nothing.
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ObjectPoolTest, MakesANewElementOnlyWhenNoneIsWaiting) {
    ObjectPool<Plain> pool;
    Plain* a = pool.Get();
    Plain* b = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.CountAll(), 2);
    pool.Release(a);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 1);
}

// The second Release finds the element neither handed out nor absent from the pool, so each
// message is logged once. If the pool held two copies, both closing Gets would return the same
// pointer; the second one has to differ.
TEST_F(ObjectPoolTest, ReleasingTwiceLogsBothErrorsOnceAndKeepsOneCopyInThePool) {
    ObjectPool<Plain> pool;
    Plain* element = pool.Get();
    pool.Release(element);
    pool.Release(element);
    EXPECT_EQ(Count(NotHandedOut), 1);
    EXPECT_EQ(Count(AlreadyReleased), 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), element);
    EXPECT_NE(pool.Get(), element);
}

// An element the pool never made gets only the first error, is kept, and is the next one handed
// out. CountAll remains 0 because it counts what the pool created, not what it holds.
TEST_F(ObjectPoolTest, AForeignElementIsLoggedAndStillJoinsThePool) {
    ObjectPool<Plain> pool;
    Plain foreign;
    pool.Release(&foreign);
    EXPECT_EQ(Count(NotHandedOut), 1);
    EXPECT_EQ(Count(AlreadyReleased), 0);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), &foreign);
    EXPECT_EQ(pool.CountAll(), 0);
}

// The pool hands out the most recently released element first. ReleaseAll returns a, b, c in that
// order, so c is on top and the Gets give c, b, a.
TEST_F(ObjectPoolTest, ReleaseAllReleasesOldestFirstSoTheOldestIsHandedOutLast) {
    ObjectPool<Plain> pool;
    Plain* a = pool.Get();
    Plain* b = pool.Get();
    Plain* c = pool.Get();
    pool.ReleaseAll();
    EXPECT_EQ(pool.CountInactive(), 3);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ObjectPoolTest, RunsTheActionsOnEveryGetAndReleaseAndClearsReferencesLast) {
    // Declared before the pool so that it outlives it: both actions and the element's own pointer
    // refer to it.
    std::vector<std::string> journal;
    ObjectPool<Cleared> pool([&](Cleared* e) { journal.push_back("get " + std::to_string(e->value)); },
                             [&](Cleared* e) { journal.push_back("release " + std::to_string(e->value)); });
    Cleared* element = pool.Get();
    // The first Get has already run its action by now. It is still in the journal because the
    // action writes through its capture, not through the element.
    element->journal = &journal;
    element->value = 7;
    pool.Release(element);
    EXPECT_EQ(element->value, 0);
    pool.Get();
    // The release action still sees 7, which proves that it runs before Clear. The last entry
    // reads 0 because Clear had reset the value by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"get 0", "release 7", "clear", "get 0"}));
}

TEST_F(ObjectPoolTest, ADoubleReleaseNeitherRunsTheReleaseActionNorClearsAgain) {
    int released = 0;
    ObjectPool<Cleared> pool({}, [&](Cleared*) { ++released; });
    Cleared* element = pool.Get();
    pool.Release(element);
    // A marker set while the element lies in the pool. A second Clear would turn the 5 back to 0.
    element->value = 5;
    pool.Release(element);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(element->value, 5);
}

}  // namespace
