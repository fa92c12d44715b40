// Recycled storage: a freed block comes back for the next request of its size without touching the
// heap; large blocks and lasting ones go to the heap; scene objects and their lists use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "host/core/engine.h"
#include "host/core/game_object.h"
#include "host/core/recycled_storage.h"

namespace {

using host::RecycledStorage;

TEST(RecycledStorage, AFreedBlockIsHandedOutAgainForItsSizeClass) {
    void* first = RecycledStorage::Allocate(40);
    RecycledStorage::Free(first, 40);
    const std::size_t held = RecycledStorage::HeldBytes();
    const testing_support::AllocationScope heap;
    void* again = RecycledStorage::Allocate(33);  // the same 48-byte class
    EXPECT_EQ(again, first);
    EXPECT_EQ(heap.Count(), 0u);
    EXPECT_EQ(RecycledStorage::HeldBytes(), held - 48);
    RecycledStorage::Free(again, 33);
}

TEST(RecycledStorage, LargeAndLastingBlocksComeFromTheHeap) {
    const testing_support::AllocationScope heap;
    void* large = RecycledStorage::Allocate(RecycledStorage::kLargestBlock + 1);
    RecycledStorage::Free(large, RecycledStorage::kLargestBlock + 1);
    EXPECT_EQ(heap.Count(), 1u);

    void* kept = RecycledStorage::Allocate(64);
    RecycledStorage::Free(kept, 64);
    {
        const host::LastingAllocations lasting;
        void* lastingBlock = RecycledStorage::Allocate(64);
        EXPECT_NE(lastingBlock, kept);  // the kept block stays for what comes and goes
        RecycledStorage::Free(lastingBlock, 64);
    }
}

// A class that runs dry takes a share of spare blocks with the one asked for, so that a later peak a little
// above this one is met from its shelf; what it holds stays within a quarter above the peak.
TEST(RecycledStorage, AClassThatRunsDryTakesSpareBlocksForTheNextPeak) {
    constexpr std::size_t kBytes = 4000;  // a class nothing else here uses
    constexpr int kPeak = 200;
    std::vector<void*> blocks;
    std::vector<std::uint64_t> taken;  // heap allocations each request made
    blocks.reserve(2 * kPeak);
    taken.reserve(kPeak);
    for (int i = 0; i < kPeak; ++i) {
        const testing_support::AllocationScope heap;
        blocks.push_back(RecycledStorage::Allocate(kBytes));
        taken.push_back(heap.Count());
    }
    std::uint64_t total = 0, refillsWithSpares = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        total += taken[i];
        if (taken[i] <= 1) continue;
        ++refillsWithSpares;
        for (std::size_t j = i + 1; j < std::min(taken.size(), i + taken[i]); ++j)
            EXPECT_EQ(taken[j], 0u) << "request " << j << " after a refill of " << taken[i] << " at " << i;
    }
    EXPECT_GT(refillsWithSpares, 5u);
    EXPECT_LE(total, kPeak + kPeak / 4 + 1) << "held within a quarter above the peak";
    for (void* block : blocks) RecycledStorage::Free(block, kBytes);
    blocks.clear();

    // The same peak again, and a little above it, takes nothing.
    const std::uint64_t above = total - kPeak;
    const testing_support::AllocationScope heap;
    for (std::uint64_t i = 0; i < kPeak + above; ++i) blocks.push_back(RecycledStorage::Allocate(kBytes));
    EXPECT_EQ(heap.Count(), 0u);
    for (void* block : blocks) RecycledStorage::Free(block, kBytes);
}

TEST(RecycledStorage, RebuildingTheSameObjectsTakesNothingFromTheHeap) {
    host::Engine engine;
    const auto build = [&] {
        host::GameObject& root = engine.CreateObject("a group with a long name");
        for (int i = 0; i < 20; ++i) {
            host::GameObject& child = engine.CreateObject("child", &root.GetTransform());
            child.AddComponent<host::Component>();
        }
        return &root;
    };
    engine.DestroyImmediate(*build());
    engine.Frame(1.0f / 60.0f);  // the end of a frame compacts the engine's own lists
    const testing_support::AllocationScope heap;
    host::GameObject* again = build();
    EXPECT_EQ(heap.Count(), 0u);
    EXPECT_EQ(again->GetTransform().ChildCount(), 20);
    EXPECT_EQ(again->Name(), "a group with a long name");
    engine.DestroyImmediate(*again);
}

}  // namespace
