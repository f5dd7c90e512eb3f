// The invariant check stops the process with the broken condition named, and costs nothing
// while it holds. Checks are switched on here whatever the build type.
#define FRESCO_ENABLE_ASSERTS 1
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace {

int checkedIndex(int index, int size) {
    FRESCO_ASSERT(index >= 0 && index < size, "index inside the board");
    return index;
}

TEST(AssertDeathTest, BrokenInvariantAbortsWithItsConditionAndMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(checkedIndex(2, 3), 2);
    EXPECT_DEATH(checkedIndex(3, 3), "assertion failed: index >= 0 && index < size \\(index "
                                     "inside the board\\) at .*AssertTest.cpp");
}

} // namespace
