/*
 * Counts constructor calls to show that a singleton is made once, and writes a field through one
 * reference to read it through another.
 */
#include "game/resources/Singleton.h"

#include <gtest/gtest.h>

namespace {

int made = 0;

class Registry : public Singleton<Registry> {
public:
    Registry() { ++made; }
    int entries = 0;
};

TEST(SingletonTest, MakesItsOneInstanceOnFirstUseOnly) {
    Registry& first = Registry::Instance();
    first.entries = 3;
    EXPECT_EQ(&Registry::Instance(), &first);
    EXPECT_EQ(Registry::Instance().entries, 3);
    EXPECT_EQ(made, 1);
}

}  // namespace
