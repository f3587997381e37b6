/*
 * Replaces every global operator new and delete with malloc-based versions, so the test can count
 * and reach the play scenes that are alive. Each single-object block whose size equals
 * sizeof(Play) is recorded in a fixed table of eight slots. Every allocation form ends in allocate
 * or allocateAligned, and every delete form ends in release, which drops the block from the table
 * before freeing it. livePlayCount adds the blocks that found no slot, and livePlay hands back the
 * first occupied slot.
 */
#include "tests/soak/LivePlays.h"

#include <cstdlib>
#include <new>

#include "scenes/Play.h"

namespace {

// Plain zero-initialised data: operator new may run before any constructor does. The game and
// this test program allocate from one thread only.
constexpr int SLOTS = 8;
// Slot order is not allocation order: remember fills the first empty slot, so livePlay may return
// a newer block ahead of an older one that sits in a later slot.
void* liveBlocks[SLOTS];
int liveCount;
int lostCount;  // blocks that found no free slot: counted for good, so the soak fails

// Scans all eight slots. When every slot is full, the block goes into lostCount and is never
// forgotten, so from then on livePlayCount stays above zero.
void remember(void* block) {
    for (void*& slot : liveBlocks) {
        if (slot == nullptr) {
            slot = block;
            ++liveCount;
            return;
        }
    }
    ++lostCount;
}

// A block that is not in the table, such as any block whose size is not Play's, is left untouched
// here.
void forget(void* block) {
    for (void*& slot : liveBlocks) {
        if (slot == block) {
            slot = nullptr;
            --liveCount;
            return;
        }
    }
}

// Only the single-object forms can make a play scene.
void* allocate(std::size_t size, bool single) noexcept {
    // malloc(0) may return null, while operator new must return a unique pointer even for size 0;
    // asking for one byte keeps a zero-size new from being taken as a failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr && single && size == sizeof(Play)) {
        remember(block);
    }
    return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: a
    // size of 40 with alignment 32 becomes (40 + 31) / 32 * 32 = 64 bytes.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* allocateOrThrow(std::size_t size, bool single) {
    void* block = allocate(size, single);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* block = allocateAligned(size, alignment);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void release(void* block) noexcept {
    // The table is scanned only while something is live, so most deletes skip the scan. free still
    // runs for every pointer, and free of null does nothing.
    if (block != nullptr && liveCount > 0) {
        forget(block);
    }
    std::free(block);
}

}  // namespace

int livePlayCount() {
    // A lost block counts as live, so a full table makes the count too high rather than too low.
    return liveCount + lostCount;
}

Play* livePlay() {
    for (void* block : liveBlocks) {
        if (block != nullptr) {
            return static_cast<Play*>(block);
        }
    }
    return nullptr;
}

// Every form goes to malloc and free, so the sanitizers see matching pairs.
void* operator new(std::size_t size) {
    // Only this form and its nothrow twin pass single as true, so a block from any array form is
    // never recorded as a play scene.
    return allocateOrThrow(size, true);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, false);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, false);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

// Every delete form, sized, aligned or nothrow, goes through release. Blocks from aligned_alloc
// may be passed to free.
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
