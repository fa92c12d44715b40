#include "host/physics/internal/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstring>

#include "host/core/recycled_storage.h"

namespace host::physics_internal {
namespace {

// Bullet frees without a size: each block starts with its own, in a header that keeps the default
// alignment of what follows (Bullet aligns further within the block itself).
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* Allocate(std::size_t bytes) {
    auto* block = static_cast<unsigned char*>(RecycledStorage::Allocate(bytes + kHeader));
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    RecycledStorage::Free(block, bytes + kHeader);
}

}  // namespace

void InstallRecycledBulletMemory() {
    btAlignedAllocSetCustom(Allocate, Free);
}

}  // namespace host::physics_internal
