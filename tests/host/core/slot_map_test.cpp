#include "host/core/slot_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using host::SlotKey;
using host::SlotMap;

TEST(SlotMapTest, AnErasedKeyStaysGoneAfterItsSlotIsReused) {
    SlotMap<int, void, 4> map;
    const SlotKey first = map.Insert();
    map[first.index] = 1;
    map.Erase(first);
    EXPECT_FALSE(map.Contains(first));

    const SlotKey second = map.Insert();
    map[second.index] = 2;
    EXPECT_EQ(second.index, first.index);  // the freed slot is taken again
    EXPECT_NE(second, first);
    EXPECT_EQ(map.Find(first), nullptr);
    ASSERT_NE(map.Find(second), nullptr);
    EXPECT_EQ(*map.Find(second), 2);

    // Erasing through the stale key leaves the new value alone.
    map.Erase(first);
    EXPECT_TRUE(map.Contains(second));
    EXPECT_EQ(map.Size(), 1u);
}

TEST(SlotMapTest, NullAndForeignKeysNeverResolve) {
    SlotMap<int, void, 4> map;
    EXPECT_FALSE(map.Contains(SlotKey{}));  // before any chunk exists
    const SlotKey taken = map.Insert();
    EXPECT_EQ(taken.index, 0u);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(SlotKey{});
    EXPECT_FALSE(map.Contains(SlotKey{}));  // slot 0 is taken, but generation 0 is never live
    EXPECT_FALSE(map.Contains({taken.index, taken.generation + 1}));
    EXPECT_FALSE(map.Contains({1, taken.generation}));    // a free slot
    EXPECT_FALSE(map.Contains({100, taken.generation}));  // beyond the storage
}

TEST(SlotMapTest, ValuesKeepTheirAddressesAsTheMapGrows) {
    SlotMap<std::string, void, 4> map;
    const SlotKey first = map.Insert();
    map[first.index] = "first";
    const std::string* address = &map[first.index];
    std::vector<SlotKey> keys;
    for (int i = 0; i < 40; ++i) keys.push_back(map.Insert());
    EXPECT_EQ(map.Find(first), address);
    EXPECT_EQ(*address, "first");
    EXPECT_EQ(map.Size(), 41u);
    EXPECT_EQ(map.Capacity(), 44u);  // whole chunks

    // Fresh slots are handed out lowest first, and every key names its own slot.
    std::set<std::uint32_t> indices{first.index};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].index, i + 1);
        indices.insert(keys[i].index);
    }
    EXPECT_EQ(indices.size(), 41u);
}

TEST(SlotMapTest, ReserveAddsWholeChunksAheadOfUse) {
    SlotMap<int, void, 8> map;
    map.Reserve(9);
    EXPECT_EQ(map.Capacity(), 16u);
    EXPECT_EQ(map.Size(), 0u);
    for (int i = 0; i < 16; ++i) map.Insert();
    EXPECT_EQ(map.Capacity(), 16u);
    map.Insert();
    EXPECT_EQ(map.Capacity(), 24u);
}

TEST(SlotMapTest, ASlotKeepsItsValueAndAsideForItsNextUser) {
    struct Aside {
        std::vector<int> history;
    };
    SlotMap<int, Aside, 4> map;
    const SlotKey key = map.Insert();
    map.AsideOf(key.index).history.reserve(16);
    map.AsideOf(key.index).history.push_back(7);
    map[key.index] = 3;
    map.Erase(key);

    // The next user of the slot finds what the last left, reserved storage included.
    const SlotKey next = map.Insert();
    ASSERT_EQ(next.index, key.index);
    EXPECT_EQ(map[next.index], 3);
    EXPECT_EQ(map.AsideOf(next.index).history, std::vector<int>{7});
    EXPECT_GE(map.AsideOf(next.index).history.capacity(), 16u);
    EXPECT_TRUE(map.Taken(next.index));
    EXPECT_FALSE(map.Taken(next.index + 1));
    EXPECT_EQ(map.KeyOf(next.index), next);
}

}  // namespace
