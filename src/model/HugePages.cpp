#include "model/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
constexpr std::uintptr_t page = 4096;

// The whole `unit`-sized pages within the range, or none.
void adviseWhole(void* begin, std::size_t bytes, std::uintptr_t unit, int advice)
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + unit - 1) & ~(unit - 1);
    const std::uintptr_t last = (start + bytes) & ~(unit - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}

} // namespace

void adviseHugePages(void* begin, std::size_t bytes)
{
    adviseWhole(begin, bytes, hugePage, MADV_HUGEPAGE);
}

void prepareForFilling(void* begin, std::size_t bytes)
{
    adviseHugePages(begin, bytes);
    // A kernel without this advice (before 5.14) fills the pages as they are touched instead.
    adviseWhole(begin, bytes, page, MADV_POPULATE_WRITE);
}
