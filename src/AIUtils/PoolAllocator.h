#pragma once
// A standard allocator whose single-element requests come from a MemoryPool of the element's
// size, one pool per element type (and so one per node type of a node-based container). A
// std::list with it takes each node from the pool's free list and gives it back on erase, so a
// list that is filled and emptied again and again costs no heap call once its pool is warm.
//
// The pool is made on first use and lives to program exit, after every static object that might
// still hold a container (it is never destroyed, so no late release writes into a freed chunk).
// Like every AI pool it takes no lock: the containers that use it belong to the main thread.
#include <cstddef>
#include <new>

#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

template <class T, unsigned BlocksPerChunk = 64>
class PoolAllocator {
public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = PoolAllocator<U, BlocksPerChunk>;
    };

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U, BlocksPerChunk>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks keep operator new's alignment only");
        if (count != 1) return static_cast<T*>(::operator new(count * sizeof(T)));
        void* block = pool().allocate(sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* pointer, std::size_t count) noexcept {
        if (count != 1)
            ::operator delete(pointer);
        else
            pool().release(pointer, sizeof(T));
    }

    static MemoryPool& pool() {
        static MemoryPool* const s_pool = new MemoryPool(sizeof(T), BlocksPerChunk);
        return *s_pool;
    }

    template <class U>
    bool operator==(const PoolAllocator<U, BlocksPerChunk>&) const noexcept {
        return true;
    }
};

}  // namespace vosk::qv::ai
