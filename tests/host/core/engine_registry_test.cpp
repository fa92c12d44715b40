// Per-engine registries: joining order, O(1) leaving with the gaps closed later, entries that end
// first or last, and engine state that is each engine's own.
#include "host/core/engine_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "host/core/engine.h"

namespace {

using host::EngineRegistry;
using host::RegistryEntry;

// A member carries its own entry, which is what ties it to a registry and takes it out again. The
// id makes the order readable in the checks.
struct Member {
    int id = 0;
    RegistryEntry<Member> entry;
};

std::vector<int> Ids(EngineRegistry<Member>& registry) {
    std::vector<int> ids;
    for (const Member* m : registry.Items()) ids.push_back(m->id);
    return ids;
}

class EngineRegistryTest : public ::testing::Test {
  protected:
    EngineRegistryTest() {
        for (int i = 0; i < 5; ++i) {
            members[i].id = i;
            // Ids match the array index and the joining order, so an untouched registry reads 0,
            // 1, 2, 3, 4.
            members[i].entry.Join(registry, members[i]);
        }
    }
    // Declared before the members, so it is destroyed after them and their entries still have a
    // registry to leave.
    EngineRegistry<Member> registry;
    std::array<Member, 5> members;
};

TEST_F(EngineRegistryTest, KeepsJoiningOrderThroughLeavesAndRejoins) {
    members[1].entry.Leave();
    members[3].entry.Leave();
    // Asked before the items are read: the size counts the members still joined, 5 - 2 = 3,
    // whether or not the gaps have been closed.
    EXPECT_EQ(registry.Size(), 3u);
    EXPECT_EQ(Ids(registry), (std::vector<int>{0, 2, 4}));
    // Joining again does not give the old place back. Member 1 goes to the end, behind 4.
    members[1].entry.Join(registry, members[1]);
    EXPECT_EQ(Ids(registry), (std::vector<int>{0, 2, 4, 1}));
}

TEST_F(EngineRegistryTest, LeavingAfterTheGapsCloseRemovesTheRightMember) {
    // Closing the gaps moves members down: each must still know its own slot afterwards.
    members[0].entry.Leave();
    members[2].entry.Leave();
    EXPECT_EQ(Ids(registry), (std::vector<int>{1, 3, 4}));
    // After the two leaves, members 1, 3 and 4 occupy places 0, 1 and 2. If member 3 still went by
    // its first place, 3, it would miss its own slot.
    members[3].entry.Leave();
    EXPECT_EQ(Ids(registry), (std::vector<int>{1, 4}));
    members[4].entry.Leave();
    members[1].entry.Leave();
    EXPECT_TRUE(registry.Empty());
    EXPECT_TRUE(registry.Items().empty());
}

TEST_F(EngineRegistryTest, JoiningTwiceAndLeavingTwiceChangeNothing) {
    members[2].entry.Join(registry, members[2]);
    // A second entry for the same member would make this 6 and would leave one behind after the
    // first leave below.
    EXPECT_EQ(registry.Size(), 5u);
    members[2].entry.Leave();
    members[2].entry.Leave();
    EXPECT_FALSE(members[2].entry.Joined());
    EXPECT_EQ(Ids(registry), (std::vector<int>{0, 1, 3, 4}));
}

TEST(EngineRegistryLifetimeTest, AnEntryEndingLeavesAndOneOutlivingItsRegistryLetsGo) {
    // Lifetimes are nested on purpose: this member outlives the registry, while the one in the
    // inner block ends before it. Either order of ending must leave no link to a dead object.
    Member survivor;
    survivor.id = 7;
    {
        EngineRegistry<Member> registry;
        survivor.entry.Join(registry, survivor);
        {
            Member brief;
            brief.id = 8;
            brief.entry.Join(registry, brief);
        }
        EXPECT_EQ(Ids(registry), (std::vector<int>{7}));
    }
    EXPECT_FALSE(survivor.entry.Joined());
    survivor.entry.Leave();  // nothing left to reach
}

TEST(EngineStateTest, EachEngineHasItsOwnFreshState) {
    host::Engine first;
    first.State<std::vector<int>>().push_back(1);
    // Compares addresses: asking twice must return the same object, not a new or copied one.
    EXPECT_EQ(&first.State<std::vector<int>>(), &first.State<std::vector<int>>());
    {
        host::Engine second;
        // The newer engine starts with an empty vector although the older one already holds a
        // value, and its own value is gone with it when the block ends.
        EXPECT_TRUE(second.State<std::vector<int>>().empty());
        second.State<std::vector<int>>().push_back(2);
    }
    EXPECT_EQ(first.State<std::vector<int>>(), std::vector<int>{1});
    // A second kind of state is kept apart from the first.
    EXPECT_TRUE(first.State<std::vector<float>>().empty());
}

}  // namespace
