#pragma once

#include <cstddef>
#include <mutex>
#include <new>

// Blocks of one size carved from large slabs the kernel may back with huge pages. A library of a
// million entries then costs a few hundred page faults instead of tens of thousands, and no
// allocator header per block. Freed blocks are reused; slabs stay with the process.
class BlockPool
{
public:
    BlockPool(std::size_t blockSize, std::size_t alignment);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate();
    void deallocate(void* block) noexcept;

    // The pool of blocks the size of T. Never destroyed: blocks may be returned while the
    // program's statics go.
    template <class T>
    static BlockPool& of()
    {
        static BlockPool* const pool = new BlockPool(sizeof(T), alignof(T));
        return *pool;
    }

    // For std::allocate_shared: the object and its reference counts in one pooled block.
    template <class T>
    struct Allocator
    {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept
        {
        }
        T* allocate(std::size_t n)
        {
            if (n != 1)
                return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
            return static_cast<T*>(of<T>().allocate());
        }
        void deallocate(T* p, std::size_t n) noexcept
        {
            if (n != 1)
                ::operator delete(p, std::align_val_t(alignof(T)));
            else
                of<T>().deallocate(p);
        }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept
        {
            return true;
        }
    };

private:
    void addSlab();

    std::mutex m_lock;
    const std::size_t m_blockSize;
    void* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
};
