/*
 * Uses the count of a shared_ptr to show when the wrapper holds, hands over and releases its
 * capture.
 */
#include "host/tween/inline_function.h"

#include <gtest/gtest.h>

#include <memory>

namespace host {
namespace {

TEST(InlineFunctionTest, CallsMovesAndDestroysItsCapture) {
    auto counter = std::make_shared<int>(0);
    InlineFunction<int(int)> add = [counter](int n) { return *counter += n; };
    EXPECT_EQ(counter.use_count(), 2);
    EXPECT_EQ(add(2), 2);

    InlineFunction<int(int)> moved = std::move(add);
    EXPECT_FALSE(add);
    // The first call left the counter at 2, so adding 3 gives 5.
    EXPECT_EQ(moved(3), 5);
    EXPECT_EQ(counter.use_count(), 2);  // moved, not copied

    moved = nullptr;
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(InlineFunctionTest, HoldsAWholeStdFunctionAndTreatsAnEmptyOneAsEmpty) {
    std::function<void()> empty;
    InlineFunction<void()> fromEmpty = empty;
    // A wrapper that merely stored the empty function would look callable and throw when called.
    EXPECT_FALSE(fromEmpty);

    int calls = 0;
    std::function<void()> real = [&calls] { ++calls; };
    InlineFunction<void()> fromReal = real;
    fromReal();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace host
