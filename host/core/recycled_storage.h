// Memory for what the scene makes and destroys again and again: objects, components and the small
// lists they own. A freed block is kept by its size and handed out again, so that building objects
// like ones that existed before takes nothing from the heap (a level's groups are built anew for every
// attempt). Blocks are never given back; what is kept is at most a quarter more than was once in use at
// the same time.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace host {

class RecycledStorage {
  public:
    // Larger blocks, and blocks of over-aligned types, come from the heap and go back to it.
    static constexpr std::size_t kLargestBlock = 4096;

    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;

    // Blocks held for reuse, in bytes (for tests and benchmarks).
    static std::size_t HeldBytes();
};

// While one is alive (on this thread), blocks come from the heap rather than from those kept: for
// what is made once and lives until the process ends (a pool's elements), so that it does not take
// the blocks kept for the objects that come and go (an attempt's groups).
class LastingAllocations {
  public:
    LastingAllocations();
    ~LastingAllocations();
    LastingAllocations(const LastingAllocations&) = delete;
    LastingAllocations& operator=(const LastingAllocations&) = delete;
};

// A standard allocator over RecycledStorage, for the containers of scene objects.
template <typename T>
struct Recycled {
    using value_type = T;

    Recycled() noexcept = default;
    template <typename U>
    Recycled(const Recycled<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
        } else {
            return static_cast<T*>(RecycledStorage::Allocate(n * sizeof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete (p, std::align_val_t{alignof(T)});
        } else {
            RecycledStorage::Free(p, n * sizeof(T));
        }
    }

    template <typename U>
    bool operator==(const Recycled<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using RecycledVector = std::vector<T, Recycled<T>>;

// Class-level allocation from RecycledStorage: a class that derives from this (directly or through a
// base) is made and destroyed with `new`/`delete` as usual.
class RecycledObject {
  public:
    static void* operator new(std::size_t bytes) { return RecycledStorage::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        RecycledStorage::Free(block, bytes);
    }
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
};

}  // namespace host
