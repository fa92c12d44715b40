// Signal: order, and nesting with listeners that disconnect themselves or others.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "host/core/signal.h"

namespace {

TEST(SignalTest, ListenersRunOldestFirstAndOnesConnectedDuringAnEmitWaitForTheNext) {
    host::Signal<int> signal;
    std::vector<std::pair<char, int>> runs;  // (listener, emitted value)
    signal.Connect([&](int v) { runs.emplace_back('a', v); });
    signal.Connect([&](int v) {
        runs.emplace_back('b', v);
        // Connects while the signal is in the middle of emitting 1, so c first runs for 2. The
        // check on v keeps the second emit from adding another c.
        if (v == 1) signal.Connect([&](int w) { runs.emplace_back('c', w); });
    });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(runs, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}, {'a', 2}, {'b', 2}, {'c', 2}}));
}

TEST(SignalTest, AListenerThatDisconnectsAnotherAndEmitsAgainKeepsTheOuterEmitWhole) {
    host::Signal<int> signal;
    std::vector<std::pair<char, int>> runs;  // (listener, nesting depth)
    // The listeners capture both ids by reference and read them during the emit. That is why b can
    // disconnect third although it is connected before third has its value.
    host::Signal<int>::Id first = 0;
    host::Signal<int>::Id third = 0;
    first = signal.Connect([&](int depth) { runs.emplace_back('a', depth); });
    signal.Connect([&](int depth) {
        runs.emplace_back('b', depth);
        // Only the outer call disconnects and emits. Without this check the nested emit would
        // recurse without end.
        if (depth == 0) {
            signal.Disconnect(first);  // has run already
            signal.Disconnect(third);  // has not
            signal.Emit(1);
        }
    });
    third = signal.Connect([&](int depth) { runs.emplace_back('c', depth); });
    signal.Connect([&](int depth) { runs.emplace_back('d', depth); });
    signal.Connect([&](int depth) { runs.emplace_back('e', depth); });

    signal.Emit(0);
    // The outer emit runs a and b; b removes a and c, then the nested emit runs b, d and e at
    // depth 1. Back outside, the outer emit goes on with d and e, skipping c and repeating nobody.
    EXPECT_EQ(runs, (std::vector<std::pair<char, int>>{
                        {'a', 0}, {'b', 0}, {'b', 1}, {'d', 1}, {'e', 1}, {'d', 0}, {'e', 0}}));
    // Five were connected and two removed.
    EXPECT_EQ(signal.Size(), 3u);
}

TEST(SignalTest, AListenerRemovedDuringAFailingEmitIsStillGoneAfterIt) {
    host::Signal<> signal;
    int runs = 0;
    host::Signal<>::Id self = 0;
    self = signal.Connect([&] {
        ++runs;
        signal.Disconnect(self);
        // The exception leaves Emit early, so the removal has to take effect even when the emit
        // does not reach its normal end.
        throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    // A listener that was still connected would throw again here, outside any EXPECT_THROW, and
    // fail the test.
    signal.Emit();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(signal.Size(), 0u);
}

}  // namespace
