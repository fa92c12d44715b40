// Bullet's heap memory (bodies, shapes, contact caches, its growing arrays) taken from recycled storage.
#pragma once

namespace host::physics_internal {

// Installed before any Bullet object exists (at static initialisation, see bullet_world.cpp): a block
// must be freed by the allocator that made it. A program may install its own afterwards, before it
// makes a Bullet object (a benchmark that counts Bullet's allocations does).
void InstallRecycledBulletMemory();

}  // namespace host::physics_internal
