#pragma once
// The memory pool each physics component class allocates from: blocks of the class's own size
// (or of the largest class it serves), 4096 per chunk. The class's memory set-up (initMemory)
// creates it; an allocation made before creates it then, so no instance ever comes from
// elsewhere. The pool lives to the end of the process.
#include <cstddef>
#include <new>

#include "Engine/Core/MemoryPool.h"

namespace vosk::zarn::world {

inline constexpr int PhysicsPoolBlocksPerChunk = 4096;

// The block size of a class's pool: the class's own size unless the class serves derived classes
// too (then it specialises this with the largest of their sizes).
template <class T>
struct PhysicsPoolBlock {
    static constexpr size_t size() { return sizeof(T); }
};

template <class T>
class PhysicsPool {
public:
    static constexpr size_t blockSize() { return PhysicsPoolBlock<T>::size(); }
    static void initMemory() {
        if (sPool != nullptr) return;
        sPool = new MemoryPool();
        sPool->init(static_cast<int>(blockSize()), static_cast<int>(blockSize()) * PhysicsPoolBlocksPerChunk, false);
    }
    static MemoryPool* pool() { return sPool; }
    static void* alloc(size_t size) {
        if (size > blockSize()) throw std::bad_alloc();
        initMemory();
        void* block = sPool->alloc(size);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    static void* alloc(size_t size, const char* file, unsigned line) {
        if (size > blockSize()) throw std::bad_alloc();
        initMemory();
        void* block = sPool->alloc(size, file, line);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    static void free(void* block) {
        if (block != nullptr) sPool->free(block);
    }

private:
    static inline MemoryPool* sPool = nullptr;
};

// operator new and delete of a class whose instances come from its PhysicsPool.
#define VOSK_PHYSICS_POOL_ALLOCATION(T)                                            \
    static void initMemory() { PhysicsPool<T>::initMemory(); }                     \
    static void* operator new(size_t size) { return PhysicsPool<T>::alloc(size); } \
    static void* operator new(size_t size, const char* file, unsigned line) {      \
        return PhysicsPool<T>::alloc(size, file, line);                            \
    }                                                                              \
    static void operator delete(void* block) { PhysicsPool<T>::free(block); }      \
    static void operator delete(void* block, const char*, unsigned) { PhysicsPool<T>::free(block); }

}  // namespace vosk::zarn::world
