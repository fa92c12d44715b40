/*
 * Checks walks over SlotBits, where each slot holds a mask with one bit per kind and Next gives
 * the following slot set in a kind. Walk collects a whole pass; the second test steps by hand so
 * that it can change slots midway.
 */
#include "host/core/slot_bits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using Bits = host::SlotBits<2>;

// Next returns a value not below the limit when no slot is left, which ends the loop; resuming at
// i + 1 keeps a slot from being found twice.
std::vector<std::size_t> Walk(const Bits& bits, std::size_t kind, std::size_t from, std::size_t limit) {
    std::vector<std::size_t> seen;
    for (std::size_t i = bits.Next(kind, from, limit); i < limit; i = bits.Next(kind, i + 1, limit))
        seen.push_back(i);
    return seen;
}

TEST(SlotBits, AWalkFindsTheSlotsSetInItsKindAcrossGroupsAndStopsAtItsLimit) {
    Bits bits;
    bits.Cover(200);
    // The slots lie on both sides of multiples of 64, where a walk passes from one group to the
    // next.
    for (std::size_t slot : {0u, 63u, 64u, 127u, 130u, 199u}) bits.Assign(slot, 0b01);
    bits.Assign(130, 0b10);  // the other kind only
    // Bit 0 and bit 1 are both set, so slot 5 turns up in walks of either kind.
    bits.Assign(5, 0b11);

    struct Case {
        std::size_t kind, from, limit;
        std::vector<std::size_t> seen;
    };
    const Case cases[] = {
        {0, 0, 200, {0, 5, 63, 64, 127, 199}},
        {0, 1, 200, {5, 63, 64, 127, 199}},
        {0, 64, 127, {64}},   // the limit is not a slot of the walk
        {0, 65, 199, {127}},  // nor is a set slot at it
        {0, 128, 199, {}},
        {0, 0, 500, {0, 5, 63, 64, 127, 199}},  // a limit past the covered slots
        {0, 250, 500, {}},
        {1, 0, 200, {5, 130}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(bits, c.kind, c.from, c.limit), c.seen) << c.kind << ": " << c.from << ".." << c.limit;
    // Clears the slot in both kinds, as the two walks below show.
    bits.Clear(5);
    EXPECT_EQ(Walk(bits, 0, 0, 64), (std::vector<std::size_t>{0, 63}));
    EXPECT_EQ(Walk(bits, 1, 0, 200), (std::vector<std::size_t>{130}));
}

TEST(SlotBits, AWalkSeesSlotsChangedAheadOfItAndNotThoseBehind) {
    Bits bits;
    bits.Cover(128);
    bits.Assign(5, 1);
    bits.Assign(100, 1);
    std::vector<std::size_t> seen;
    for (std::size_t i = bits.Next(0, 0, 128); i < 128; i = bits.Next(0, i + 1, 128)) {
        seen.push_back(i);
        if (i == 5) {
            // Slot 100 was set when the walk began, yet it is not visited, so Next must read the
            // bits afresh on each call.
            bits.Assign(100, 0);
            bits.Assign(70, 1);
            bits.Assign(6, 1);  // in the group being walked
            bits.Assign(2, 1);  // behind: the next walk
        }
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{5, 6, 70}));
    EXPECT_EQ(Walk(bits, 0, 0, 128), (std::vector<std::size_t>{2, 5, 6, 70}));
}

}  // namespace
