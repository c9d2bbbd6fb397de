/*
 * Replaces the global operator new and delete to keep a running total of heap bytes in use and its
 * highest value. The new operators pass their block through Counted, and the delete operators go
 * through Release, which takes the same size off again. A caller measures a job by calling
 * ResetPeakMemory before it and subtracting that result from PeakMemory after it. Blocks taken
 * straight from malloc are not counted.
 */
#include "peak_memory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace bmf::bench {
namespace {

// Counted by the usable size malloc gives, which is what free returns, so that the two
// sides agree without sized deletes.
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};

void* Counted(void* block) {
    if (block == nullptr) return nullptr;
    const std::size_t size = ::malloc_usable_size(block);
    // fetch_add returns the total before the addition, so the size is added again to get the new
    // one.
    const std::size_t inUse = gInUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads `peak`. If this thread has 120 and another has just stored 130
    // over 100, the reload gives 130 and the loop ends without lowering it.
    while (inUse > peak && !gPeak.compare_exchange_weak(peak, inUse, std::memory_order_relaxed)) {
    }
    return block;
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would be taken for a failure, while operator new must give
    // a real block even for size 0.
    void* block = Counted(std::malloc(size == 0 ? 1 : size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    void* block = nullptr;
    // posix_memalign refuses alignments smaller than a pointer, so 4 becomes 8 on a 64-bit system.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (::posix_memalign(&block, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
    return Counted(block);
}

void Release(void* block) {
    if (block == nullptr) return;
    // The size has to be read before the block is freed. Aligned blocks come here too, since free
    // accepts what posix_memalign returns.
    gInUse.fetch_sub(::malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

std::size_t ResetPeakMemory() {
    const std::size_t inUse = gInUse.load(std::memory_order_relaxed);
    gPeak.store(inUse, std::memory_order_relaxed);
    return inUse;
}

std::size_t PeakMemory() { return gPeak.load(std::memory_order_relaxed); }

}  // namespace bmf::bench

using bmf::bench::Allocate;
using bmf::bench::AllocateAligned;
using bmf::bench::Release;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // This form must report failure as null, and an exception leaving a noexcept function
        // would end the program.
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
