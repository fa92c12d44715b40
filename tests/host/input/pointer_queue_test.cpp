// The pointer queue: a pointer's motions within one frame reach the frame as one motion.
#include "host/input/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/engine.h"

namespace {

using host::PointerInput;
using host::PointerQueue;
using host::Vec2;
using Kind = PointerInput::Kind;

// Entries that give no pointer id share the default one, so their motions count as the same
// pointer's.
struct QueueCase {
    const char* name;
    std::vector<PointerInput> pushed;  // motions go through PushMotion, the rest through Push
    std::vector<PointerInput> taken;
};

class PointerQueueTest : public ::testing::TestWithParam<QueueCase> {
  protected:
    // Motions need their own call because only PushMotion may fold one into an earlier motion;
    // Push adds the event as it is.
    static void Queue(const PointerInput& input) {
        if (input.kind == Kind::Move)
            PointerQueue::PushMotion(input.pointerId, input.position);
        else
            PointerQueue::Push(input);
    }
    // Gives each test a fresh queue, so events left by one case cannot reach another.
    host::Engine engine;  // the queue is its own
};

TEST_P(PointerQueueTest, KeepsOneMotionPerPointerBetweenItsOtherEvents) {
    for (const PointerInput& input : GetParam().pushed) Queue(input);
    const auto taken = PointerQueue::Take();
    const std::vector<PointerInput>& expected = GetParam().taken;
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(taken[i].kind, expected[i].kind) << "event " << i;
        EXPECT_EQ(taken[i].position, expected[i].position) << "event " << i;
        EXPECT_EQ(taken[i].pointerId, expected[i].pointerId) << "event " << i;
    }
}

// In the last case finger 1 moves to (1, 1), finger 2 to (9, 9), then finger 1 to (3, 1). The last
// motion replaces finger 1's first one in place, so it comes out ahead of finger 2's. In the
// second case the Up and Down stand between the motions, so the later one is kept apart.
INSTANTIATE_TEST_SUITE_P(
    Frames, PointerQueueTest,
    ::testing::Values(
        QueueCase{
            "MotionsOfOneFrameEndWhereTheLastDid",
            {{Kind::Down, {10, 10}}, {Kind::Move, {12, 10}}, {Kind::Move, {15, 9}}, {Kind::Move, {20, 8}}},
            {{Kind::Down, {10, 10}}, {Kind::Move, {20, 8}}}},
        QueueCase{"AReleaseBetweenMotionsKeepsThemApart",
                  {{Kind::Move, {1, 1}}, {Kind::Up, {2, 2}}, {Kind::Down, {5, 5}}, {Kind::Move, {6, 6}}},
                  {{Kind::Move, {1, 1}}, {Kind::Up, {2, 2}}, {Kind::Down, {5, 5}}, {Kind::Move, {6, 6}}}},
        QueueCase{"EachFingerKeepsItsOwnMotion",
                  {{Kind::Move, {1, 1}, 1},
                   {Kind::Move, {9, 9}, 2},
                   {Kind::Move, {3, 1}, 1},
                   {Kind::Up, {9, 9}, 2}},
                  {{Kind::Move, {3, 1}, 1}, {Kind::Move, {9, 9}, 2}, {Kind::Up, {9, 9}, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no parameter, so it is a plain TEST_F on the same fixture and runs once.
TEST_F(PointerQueueTest, ANewFrameStartsANewMotion) {
    PointerQueue::PushMotion(0, {4, 4});
    // Take empties the queue and ends the frame's motion; the next one must be added as a new
    // event, not folded into the one already taken.
    PointerQueue::Take();
    PointerQueue::PushMotion(0, {8, 4});
    const auto taken = PointerQueue::Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].position, Vec2(8, 4));
}

}  // namespace
