// Bullet's memory, recycled: blocks of a few sizes kept for reuse, so that pairs, contacts and bodies
// coming and going during a run take no memory from the system allocator once the scene is up.
#pragma once

#include <cstddef>

namespace engine::physics_memory {

// Hands Bullet's allocations to the recycler (from the first call on; later calls do nothing). It must
// come before Bullet allocates anything, and Bullet must then be used from one thread. Builds with the
// address sanitizer keep Bullet on the system allocator, where the sanitizer watches every block.
void install();

struct Figures {
    bool installed = false;
    std::size_t blocksInUse = 0;
    std::size_t bytesReserved = 0;      // taken from the system for blocks (touched only as carved)
    std::size_t bytesCarved = 0;        // made into blocks, in use or waiting for reuse
    std::size_t systemAllocations = 0;  // times the recycler itself went to the system allocator
};
Figures figures();

}  // namespace engine::physics_memory
