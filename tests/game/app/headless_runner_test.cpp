// The frame budget of an autoplay run without --frames.
#include <gtest/gtest.h>

#include <limits>

#include "game/app/runners.h"

namespace {

TEST(AutoplayFrameBudgetTest, GrowsWithTheLevelsAndStopsAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(Quarro::AutoplayFrameBudget(1), Quarro::AutoplayFramesPerLevel);
    EXPECT_EQ(Quarro::AutoplayFrameBudget(3), 3 * Quarro::AutoplayFramesPerLevel);
    // The smallest level count whose product with AutoplayFramesPerLevel no longer fits in an int,
    // so the budget has to stop at the limit instead of overflowing.
    EXPECT_EQ(Quarro::AutoplayFrameBudget(kMax / Quarro::AutoplayFramesPerLevel + 1), kMax);
    EXPECT_EQ(Quarro::AutoplayFrameBudget(kMax), kMax);
}

}  // namespace
