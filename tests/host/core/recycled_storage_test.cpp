// Recycled storage: a freed block comes back for the next request of its size without touching the
// heap; large blocks and lasting ones go to the heap; scene objects and their lists use it.
#include <gtest/gtest.h>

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
