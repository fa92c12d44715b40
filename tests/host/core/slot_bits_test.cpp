#include "host/core/slot_bits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

std::vector<std::size_t> Walk(const host::SlotBits& bits, std::size_t from, std::size_t limit) {
    std::vector<std::size_t> seen;
    for (std::size_t i = bits.Next(from, limit); i < limit; i = bits.Next(i + 1, limit)) seen.push_back(i);
    return seen;
}

TEST(SlotBits, AWalkFindsTheSetSlotsAcrossWordsAndStopsAtItsLimit) {
    host::SlotBits bits;
    bits.Cover(200);
    for (std::size_t slot : {0u, 63u, 64u, 127u, 130u, 199u}) bits.Set(slot, true);
    bits.Set(130, false);

    struct Case {
        std::size_t from, limit;
        std::vector<std::size_t> seen;
    };
    const Case cases[] = {
        {0, 200, {0, 63, 64, 127, 199}},
        {1, 200, {63, 64, 127, 199}},
        {64, 127, {64}},   // the limit is not a slot of the walk
        {65, 199, {127}},  // nor is a set slot at it
        {128, 199, {}},
        {0, 500, {0, 63, 64, 127, 199}},  // a limit past the covered slots
        {250, 500, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(bits, c.from, c.limit), c.seen) << c.from << ".." << c.limit;
    EXPECT_TRUE(bits.Test(199));
    EXPECT_FALSE(bits.Test(130));
    EXPECT_FALSE(bits.Test(900));
}

TEST(SlotBits, AWalkSeesSlotsChangedAheadOfItAndNotThoseBehind) {
    host::SlotBits bits;
    bits.Cover(128);
    bits.Set(5, true);
    bits.Set(100, true);
    std::vector<std::size_t> seen;
    for (std::size_t i = bits.Next(0, 128); i < 128; i = bits.Next(i + 1, 128)) {
        seen.push_back(i);
        if (i == 5) {
            bits.Set(100, false);
            bits.Set(70, true);
            bits.Set(6, true);  // in the word being walked
            bits.Set(2, true);  // behind: the next walk
        }
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{5, 6, 70}));
    bits.ClearAll();
    EXPECT_EQ(bits.Next(0, 128), 128u);
}

}  // namespace
