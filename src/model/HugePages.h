#pragma once

#include <cstddef>
#include <vector>

// Memory a large library fills at once: in huge pages where it spans them, so the kernel takes one
// fault per 2 MB instead of one per 4 kB page (THP is usually in "madvise" mode), and made present
// in one step where its size is known. Only memory not yet touched gains: call these right after
// allocating, before filling.

// Asks for huge pages for the whole 2 MB pages within [begin, begin + bytes).
void adviseHugePages(void* begin, std::size_t bytes);
// Also makes the whole pages within the range present.
void prepareForFilling(void* begin, std::size_t bytes);

// Room for `count` elements in all and for a few more to follow (a sixteenth), in huge pages that
// are filled as they are first touched: for a list filled a piece at a time. A list a library
// fills whole must not be copied to grow on the first record added after. Room never touched
// costs no memory.
template <class T>
void reserveToGrow(std::vector<T>& list, std::size_t count)
{
    if (count <= list.capacity())
        return;
    list.reserve(count + count / 16 + 16);
    adviseHugePages(list.data() + list.size(), (list.capacity() - list.size()) * sizeof(T));
}

// The same, the room for `count` made present in one step: for a list filled at once.
template <class T>
void reserveToFill(std::vector<T>& list, std::size_t count)
{
    if (count <= list.capacity())
        return;
    reserveToGrow(list, count);
    prepareForFilling(list.data() + list.size(), (count - list.size()) * sizeof(T));
}
