// The recycler behind Bullet's allocations: power-of-two size classes, each with a list of free blocks,
// carved from large reserved chunks; a freed block goes back to its list, never to the system.
#include "platform/physics/physics_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define ZINTARO_PHYSICS_ON_SYSTEM_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZINTARO_PHYSICS_ON_SYSTEM_ALLOCATOR 1
#endif
#endif

namespace engine::physics_memory {

namespace {

// Every block starts with this header; the pointer handed out follows it, 16-byte aligned.
struct alignas(16) Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;  // kLargeClass: taken from the system alone, given back when freed
    Header* nextFree;
};
constexpr std::uint32_t kMagic = 0x7a696e74u;
constexpr std::uint32_t kLargeClass = 0xffffffffu;
constexpr std::size_t kSmallestBlock = 32;
constexpr int kClasses = 12;  // 32 bytes to 64 KB
// Ten times what the run scene's physics has in use at its busiest (about 50 KB); a further chunk is
// taken only past that.
constexpr std::size_t kFirstChunk = std::size_t{512} << 10;
constexpr std::size_t kLaterChunk = std::size_t{256} << 10;

struct Recycler {
    bool installed = false;
    Header* freeBlocks[kClasses] = {};
    char* chunkNext = nullptr;
    char* chunkEnd = nullptr;
    Figures figures;
};
// Each thread recycles its own blocks (a world's physics lives on the thread that runs it); a block freed on
// another thread joins that thread's lists, which is as good.
thread_local Recycler recycler;
std::once_flag handedToBullet;

constexpr std::size_t blockSize(int sizeClass) { return kSmallestBlock << sizeClass; }

int classFor(std::size_t bytes) {
    for (int c = 0; c < kClasses; ++c)
        if (bytes <= blockSize(c)) return c;
    return -1;
}

bool takeChunk(std::size_t bytes) {
    char* chunk = static_cast<char*>(std::malloc(bytes));
    if (!chunk) return false;
    ++recycler.figures.systemAllocations;
    recycler.figures.bytesReserved += bytes;
    // The old chunk's tail is left unused: at most one block's worth.
    recycler.chunkNext = chunk;
    recycler.chunkEnd = chunk + bytes;
    return true;
}

void* allocate(std::size_t size) {
    const std::size_t bytes = size + sizeof(Header);
    const int c = classFor(bytes);
    Header* h = nullptr;
    if (c < 0) {
        h = static_cast<Header*>(std::malloc(bytes));
        if (!h) return nullptr;
        ++recycler.figures.systemAllocations;
        h->sizeClass = kLargeClass;
    } else if (recycler.freeBlocks[c]) {
        h = recycler.freeBlocks[c];
        recycler.freeBlocks[c] = h->nextFree;
    } else {
        const std::size_t need = blockSize(c);
        if (static_cast<std::size_t>(recycler.chunkEnd - recycler.chunkNext) < need &&
            !takeChunk(need > kLaterChunk ? need : kLaterChunk))
            return nullptr;
        h = reinterpret_cast<Header*>(recycler.chunkNext);
        recycler.chunkNext += need;
        recycler.figures.bytesCarved += need;
        h->sizeClass = static_cast<std::uint32_t>(c);
    }
    h->magic = kMagic;
    h->nextFree = nullptr;
    ++recycler.figures.blocksInUse;
    return h + 1;
}

void release(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->magic != kMagic) {
        std::free(p);  // Bullet's default allocator made it, before the recycler was installed
        return;
    }
    h->magic = 0;
    --recycler.figures.blocksInUse;
    if (h->sizeClass == kLargeClass) {
        std::free(h);
        return;
    }
    h->nextFree = recycler.freeBlocks[h->sizeClass];
    recycler.freeBlocks[h->sizeClass] = h;
}

}  // namespace

void install() {
#if !defined(ZINTARO_PHYSICS_ON_SYSTEM_ALLOCATOR)
    if (recycler.installed) return;
    if (!takeChunk(kFirstChunk)) return;  // Bullet stays on the system allocator
    recycler.installed = true;
    recycler.figures.installed = true;
    std::call_once(handedToBullet, [] { btAlignedAllocSetCustom(allocate, release); });
#else
    // Under the address sanitizer Bullet keeps the system allocator, so the sanitizer sees every block.
    static_cast<void>(allocate);
    static_cast<void>(release);
#endif
}

Figures figures() { return recycler.figures; }

}  // namespace engine::physics_memory
