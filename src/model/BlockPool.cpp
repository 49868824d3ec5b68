/*
 * Hands out blocks of one fixed size from 2 MiB slabs mapped with mmap. Freed blocks are reused
 * first, through a list threaded through the blocks themselves. One mutex guards the free list and
 * the slab cursor. deallocate only puts a block back on the list.
 */
#include "model/BlockPool.h"

#include "model/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

// One huge page.
constexpr std::size_t slabSize = std::size_t(2) << 20;

} // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment)
    : m_blockSize((std::max(blockSize, sizeof(void*)) + alignment - 1) / alignment * alignment)
{
}

void* BlockPool::allocate()
{
    const std::lock_guard lock(m_lock);
    if (m_free) {
        void* block = m_free;
        // Pops the head of the free list; its first word points to the next free block.
        m_free = *static_cast<void**>(block);
        return block;
    }
    // A new slab when the current one cannot hold another whole block; what is left of the old one
    // goes unused.
    if (m_end - m_next < std::ptrdiff_t(m_blockSize))
        addSlab();
    void* block = m_next;
    m_next += m_blockSize;
    return block;
}

void BlockPool::deallocate(void* block) noexcept
{
    const std::lock_guard lock(m_lock);
    *static_cast<void**>(block) = m_free;
    m_free = block;
}

void BlockPool::addSlab()
{
    // Mapped one slab larger than needed, then trimmed to a slab boundary, so the kernel can
    // give the whole slab one huge page.
    void* mapped = mmap(nullptr, 2 * slabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Rounds up to a 2 MiB boundary: a start of 0x1234000 becomes 0x1400000.
    const std::uintptr_t aligned = (start + slabSize - 1) & ~(slabSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // Both the head and the tail are unmapped, so only the aligned 2 MiB slab stays mapped.
    if (const std::uintptr_t tail = start + 2 * slabSize - (aligned + slabSize); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + slabSize), tail);
    prepareForFilling(reinterpret_cast<void*>(aligned), slabSize);
    m_next = reinterpret_cast<char*>(aligned);
    m_end = m_next + slabSize;
}
