#include "host/core/recycled_storage.h"

#include <array>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUARRO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QUARRO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QUARRO_POISON(p, n) ((void)(p), (void)(n))
#define QUARRO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace host {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = RecycledStorage::kLargestBlock / kGranule;

// A kept block starts with the link to the next kept block of its size; the rest of it is poisoned
// under the address sanitizer, so a use after destruction is still reported.
struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised and never destroyed, so that objects destroyed during the program's exit can
// still give their blocks back. The lock is taken for a few instructions; contention is rare (the
// scene lives on one thread).
struct Shelves {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> made{};  // blocks of each class taken from the heap for the shelves
    std::size_t heldBytes = 0;
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};
constinit Shelves shelves;
thread_local int lastingDepth = 0;

class Hold {
  public:
    Hold() {
        while (shelves.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Hold() { shelves.busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* RecycledStorage::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargestBlock) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    const std::size_t size = (c + 1) * kGranule;
    if (lastingDepth > 0) return ::operator new(size);
    std::size_t spare = 0;
    {
        const Hold hold;
        if (FreeBlock* block = shelves.heads[c]) {
            shelves.heads[c] = block->next;
            shelves.heldBytes -= size;
            QUARRO_UNPOISON(block, size);
            return block;
        }
        // A class that runs dry takes a quarter more than it has made so far, as a vector grows: a later
        // peak a little above this one (the next attempt's reset holds the old attempt's objects too, its
        // bodies leave and enter in another order) is met from the shelf.
        spare = (shelves.made[c] + 3) / 4;
        shelves.made[c] += 1 + spare;
    }
    // Separate blocks, so that the address sanitizer still sees where each one ends.
    for (std::size_t i = 0; i < spare; ++i) Free(::operator new(size), size);
    return ::operator new(size);
}

void RecycledStorage::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    auto* kept = static_cast<FreeBlock*>(block);
    const Hold hold;
    kept->next = shelves.heads[c];
    shelves.heads[c] = kept;
    shelves.heldBytes += (c + 1) * kGranule;
    QUARRO_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}

LastingAllocations::LastingAllocations() {
    ++lastingDepth;
}

LastingAllocations::~LastingAllocations() {
    --lastingDepth;
}

std::size_t RecycledStorage::HeldBytes() {
    const Hold hold;
    return shelves.heldBytes;
}

}  // namespace host
