#pragma once
// The pool of equal-sized blocks behind the small, frequently made AI classes. Blocks are carved
// out of chunks taken whole from the global allocator; a free list, first in first out, hands
// them out and takes them back in constant time, and no chunk goes back to the heap before
// freePool(), which runs when the pool itself is finalised at program exit, once every block has
// come back: a pool that ends while objects still live in it (objects that live to the end of the
// program, or that another static's end releases later) leaves its chunks to them, so that what
// they hold stays theirs.
//
// A chunk is one link word (the chunk allocated before it) followed by its blocks; a block is one
// link word (the next free block while it is free) followed by the payload the caller gets. Link
// words are pointer-sized and every payload is aligned as operator new aligns the request.
//
// A pooled class declares `static MemoryPool s_pool;` and forwards its operator new(size) and
// operator delete(pointer, size) to allocate and release (AI_POOLED_CLASS below); a capped pool
// at its maximum makes `new` answer null, which the creating code checks. A request of
// another size (a larger derived class) goes to the global allocator; a release of another size
// is reported as "Unallowed delete." and freed globally. In the instrumented build the payload of
// every free block is poisoned, so a use after release inside a pool is caught.
#include <cstddef>
#include <cstdint>
#include <new>

#include "AIUtils/AIAssert.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORRIN_AI_POOL_POISON 1
#endif
#endif
#if !defined(KORRIN_AI_POOL_POISON) && defined(__SANITIZE_ADDRESS__)
#define KORRIN_AI_POOL_POISON 1
#endif
#ifdef KORRIN_AI_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace vosk::qv::ai {

class MemoryPool {
public:
    static constexpr unsigned kNoLimit = 0xFFFFFFFFu;

    MemoryPool(unsigned blockSize, unsigned blocksPerChunk, unsigned maxChunks = kNoLimit)
        : mBlockSize(blockSize), mBlocksPerChunk(blocksPerChunk < 2 ? 2 : blocksPerChunk), mMaxChunks(maxChunks) {}
    ~MemoryPool() {
        if (mInUse == 0) freePool();
    }
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* allocate(size_t size) {
        if (size != mBlockSize) return ::operator new(size);
        if (mFreeHead != nullptr) {
            Link* block = mFreeHead;
            mFreeHead = block->next;
            unpoison(block);
            ++mInUse;
            return payload(block);
        }
        if (mChunkCount == mMaxChunks) return nullptr;
        ++mChunkCount;
        ++mInUse;
        auto* chunk = static_cast<Link*>(::operator new(kHeader + blockStride() * mBlocksPerChunk));
        chunk->next = mChunks;
        mChunks = chunk;
        Link* first = blockAt(chunk, 0);
        mFreeHead = blockAt(chunk, 1);
        for (unsigned i = 1; i < mBlocksPerChunk; ++i) {
            Link* block = blockAt(chunk, i);
            block->next = i + 1 < mBlocksPerChunk ? blockAt(chunk, i + 1) : nullptr;
            poison(block);
        }
        mFreeTail = blockAt(chunk, mBlocksPerChunk - 1);
        return payload(first);
    }

    void release(void* pointer, size_t size) {
        if (pointer == nullptr) return;
        if (size != mBlockSize) {
            reportAIAssertion("../Fendral/AIUtils/MemoryPool", 163, "false", "Unallowed delete.");
            ::operator delete(pointer);
            return;
        }
        auto* block = reinterpret_cast<Link*>(static_cast<unsigned char*>(pointer) - kHeader);
        if (mFreeHead != nullptr)
            mFreeTail->next = block;
        else
            mFreeHead = block;
        mFreeTail = block;
        block->next = nullptr;
        poison(block);
        if (mInUse > 0) --mInUse;
    }

    // Gives every chunk back to the global allocator; the pool can grow again afterwards.
    void freePool() {
        while (mChunks != nullptr) {
            Link* chunk = mChunks;
            mChunks = chunk->next;
#ifdef KORRIN_AI_POOL_POISON
            __asan_unpoison_memory_region(chunk, kHeader + blockStride() * mBlocksPerChunk);
#endif
            ::operator delete(chunk);
        }
        mFreeHead = nullptr;
        mFreeTail = nullptr;
        mChunkCount = 0;
        mInUse = 0;
    }

    unsigned getBlockSize() const { return mBlockSize; }
    unsigned getBlocksPerChunk() const { return mBlocksPerChunk; }
    unsigned getMaxChunks() const { return mMaxChunks; }
    unsigned getChunkCount() const { return mChunkCount; }
    // The blocks handed out and not released.
    unsigned getInUse() const { return mInUse; }
    // The number of free blocks, walking the free list (for tests and statistics).
    unsigned countFree() const {
        unsigned count = 0;
        for (const Link* block = mFreeHead; block != nullptr; block = block->next) ++count;
        return count;
    }

private:
    struct Link {
        Link* next;
    };
    // The link word before every payload, padded so that payloads keep operator new's alignment.
    static constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(Link) ? alignof(std::max_align_t)
                                                                               : sizeof(Link);

    size_t blockStride() const {
        const size_t payloadSize = (size_t(mBlockSize) + kHeader - 1) / kHeader * kHeader;
        return kHeader + payloadSize;
    }
    Link* blockAt(Link* chunk, unsigned index) const {
        return reinterpret_cast<Link*>(reinterpret_cast<unsigned char*>(chunk) + kHeader + blockStride() * index);
    }
    static void* payload(Link* block) { return reinterpret_cast<unsigned char*>(block) + kHeader; }
    void poison([[maybe_unused]] Link* block) const {
#ifdef KORRIN_AI_POOL_POISON
        __asan_poison_memory_region(payload(block), mBlockSize);
#endif
    }
    void unpoison([[maybe_unused]] Link* block) const {
#ifdef KORRIN_AI_POOL_POISON
        __asan_unpoison_memory_region(payload(block), mBlockSize);
#endif
    }

    unsigned mBlockSize;
    unsigned mBlocksPerChunk;
    unsigned mMaxChunks;
    unsigned mChunkCount = 0;
    unsigned mInUse = 0;
    Link* mChunks = nullptr;
    Link* mFreeHead = nullptr;
    Link* mFreeTail = nullptr;
};

}  // namespace vosk::qv::ai

// Declares a class's pool and the two operators that use it. The pool itself is defined once,
// beside the class's other statics, with AI_POOL_DEFINE (or inline in a class template).
#define AI_POOLED_CLASS                                                                                      \
public:                                                                                                      \
    static void* operator new(size_t size) noexcept { return s_pool.allocate(size); }                        \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return s_pool.allocate(size); } \
    static void operator delete(void* pointer, size_t size) { s_pool.release(pointer, size); }               \
    static ::vosk::qv::ai::MemoryPool s_pool

#define AI_POOL_DEFINE(Class, blocksPerChunk, maxChunks) \
    ::vosk::qv::ai::MemoryPool Class::s_pool(sizeof(Class), blocksPerChunk, maxChunks)

namespace vosk::qv::ai {

// Gives a class its own pool with its chunk count in one declaration: the class derives from
// AIPooled<itself, blocks per chunk>. A larger class derived from it without a pool of its own
// is served by the global allocator (its size differs from the pool's blocks).
template <class T, unsigned BlocksPerChunk>
class AIPooled {
public:
    static void* operator new(size_t size) noexcept { return s_pool.allocate(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return s_pool.allocate(size); }
    static void operator delete(void* pointer, size_t size) { s_pool.release(pointer, size); }
    static void freeMemPool() { s_pool.freePool(); }

    static inline MemoryPool s_pool{sizeof(T), BlocksPerChunk};
};

}  // namespace vosk::qv::ai
