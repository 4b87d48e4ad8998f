#pragma once
// Pools of fixed-size blocks: the standard pool (free list, chains a further pool when full),
// the indexable pool (busy bits, blocks addressed by index) and the null pool (plain heap).
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {

class IAllocator : public IBase {
public:
    virtual void* alloc(size_t size) = 0;
    virtual void free(void* p) = 0;
    virtual void* alloc(size_t size, const char* file, unsigned line) = 0;
    virtual void free(void* p, const char* file, unsigned line) = 0;

protected:
    ~IAllocator() = default;
};

class IMemoryPool : public IAllocator {
public:
    virtual void init(int allocMaxSize, int allocChunkSize, bool releaseEmpty) = 0;

protected:
    ~IMemoryPool() = default;
};

// Block size for requests of up to `size` bytes: every block starts at an address aligned as
// operator new must align a request of that size (the largest power of two not above it, at
// most __STDCPP_DEFAULT_NEW_ALIGNMENT__), and is at least `minimum` bytes.
size_t alignedBlockSize(size_t size, size_t minimum);

// The standard pool. Free blocks hold the pointer-sized link to the next free block.
class MemoryPool final : public IMemoryPool {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    MemoryPool() = default;
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    // Last freed first; a full pool serves the request from the pool chained behind it.
    void* alloc(size_t size) override {
        if (size <= mMaxAllocSize) {
            if (void* block = popFree()) return block;
        }
        return allocSlow(size);
    }
    void free(void* p) override;
    void* alloc(size_t size, const char* file, unsigned line) override;
    void free(void* p, const char* file, unsigned line) override;
    void init(int allocMaxSize, int allocChunkSize, bool releaseEmpty) override;
    // Like init, but the blocks are carved from `memory` (at least regionBytes(allocMaxSize,
    // allocChunkSize) bytes, suitably aligned), which stays the caller's. Pools chained behind this
    // one take their memory as usual.
    void initIn(void* memory, int allocMaxSize, int allocChunkSize, bool releaseEmpty);
    // The bytes of blocks a pool initialised with these arguments holds.
    static size_t regionBytes(int allocMaxSize, int allocChunkSize);
    // Memory for pool regions (null when there is none), given back with freeRegion. In builds with
    // the leak checker it lies outside the heap, so that the checker does not read every byte of
    // every large region at exit: a pool shows it only the blocks it has handed out.
    static void* allocateRegion(size_t bytes);
    static void freeRegion(void* memory, size_t bytes);

    // The head of this pool's own free list, or null when this pool is full, its list empty or
    // the head not one of its blocks (a damaged list, which allocSlow reports).
    void* popFree() {
        void* block = mCurrentMemoryPtr;
        if (mNumAllocs >= mMaxNumAllocs || block == nullptr || !ownsHere(block)) return nullptr;
        mCurrentMemoryPtr = nextFree(block);
        ++mNumAllocs;
        return block;
    }
    // Puts p, one of this pool's own blocks in use, at the head of its free list.
    void pushFree(void* p) {
        *static_cast<void**>(p) = mCurrentMemoryPtr;
        mCurrentMemoryPtr = p;
        --mNumAllocs;
    }

    // Takes p back when a pool of the chain starting here owns it.
    bool tryFree(void* p) {
        if (mPreviousPool == nullptr && ownsHere(p)) {  // the first pool of a chain is never removed
            pushFree(p);
            return true;
        }
        return tryFreeSlow(p);
    }
    // True when a pool of the chain starting here owns p. Safe to call from another thread while
    // the owning thread allocates, as long as pools are only added to the chain (never removed).
    bool owns(const void* p) const;

    size_t blockSize() const { return mMaxAllocSize; }
    int maxNumAllocs() const { return mMaxNumAllocs; }
    int allocationCount() const { return mNumAllocs; }
    MemoryPool* nextPool() const { return mNextPool.load(std::memory_order_acquire); }
    MemoryPool* previousPool() const { return mPreviousPool; }

private:
    bool ownsHere(const void* p) const {
        return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(mMemory) < mRegionBytes;
    }
    // The free block after `block`, the list's head. The list is the blocks given back, last first,
    // followed by the blocks never handed out in address order; those are not linked (writing a
    // link into every block of a large pool touched all its memory at start-up): their first is
    // mUntouched, and each one's successor is the block after it.
    void* nextFree(void* block) {
        if (block != mUntouched) return *static_cast<void**>(block);
        uint8_t* next = mUntouched + mMaxAllocSize;
        if (next > mCheckedEnd) [[unlikely]]
            showToLeakCheck(next);
        mUntouched = next < mMemory + mRegionBytes ? next : nullptr;
        return mUntouched;
    }
    // Builds with the leak checker: makes it scan the region up to at least `end` (it scans from
    // the region's start to mCheckedEnd). Other builds start with the whole region shown.
    void showToLeakCheck(const uint8_t* end);
    void destroy();
    void* allocSlow(size_t size);
    bool tryFreeSlow(void* p);

    // What alloc and free read first, together.
    void* mCurrentMemoryPtr = nullptr;
    int32_t mNumAllocs = 0;
    int32_t mMaxNumAllocs = 0;
    uint8_t* mMemory = nullptr;
    size_t mRegionBytes = 0;  // mMaxNumAllocs * mMaxAllocSize
    size_t mMaxAllocSize = 0;
    uint8_t* mUntouched = nullptr;   // the first block never handed out, or null
    uint8_t* mCheckedEnd = nullptr;  // the end of what the leak checker scans of the region

    int32_t mRefCount = 1;
    int32_t mMaxAllocChunkSize = 0;
    bool mReleaseEmpty = false;
    bool mFromSystemHeap = false;  // chained pools are made on the system heap
    bool mOwnsMemory = false;
    std::atomic<MemoryPool*> mNextPool{nullptr};
    MemoryPool* mPreviousPool = nullptr;
};

// Blocks addressed by index; the indexes run on across the chained pools.
class MemoryPoolIndexable : public IMemoryPool, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    MemoryPoolIndexable() = default;
    ~MemoryPoolIndexable() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void* alloc(size_t size) override;
    void free(void* p) override;
    void* alloc(size_t size, const char* file, unsigned line) override;
    void free(void* p, const char* file, unsigned line) override;
    // For this pool the second argument is the number of blocks.
    void init(int objectSize, int count, bool releaseEmpty) override;

    void* getPtrFromIndex(int index);
    int getIndexFromPtr(void* p);
    int getNextValidIndex(int fromIndex);
    void setMemoryBusy(int index) { mBusy[index >> 5] |= 1u << (index & 31); }
    void setMemoryFree(int index) { mBusy[index >> 5] &= ~(1u << (index & 31)); }
    bool isMemoryBusy(int index) const { return (mBusy[index >> 5] >> (index & 31)) & 1u; }

    size_t objectSize() const { return mObjectSize; }
    int count() const { return mCount; }
    MemoryPoolIndexable* nextPool() const { return mNextPool; }

private:
    bool ownsHere(const void* p) const {
        auto a = reinterpret_cast<uintptr_t>(p);
        auto start = reinterpret_cast<uintptr_t>(mMemory);
        return mMemory != nullptr && a >= start && a < start + static_cast<uintptr_t>(mCount) * mObjectSize;
    }

    MemoryPoolIndexable* mNextPool = nullptr;
    MemoryPoolIndexable* mPreviousPool = nullptr;
    int32_t mFirstFree = 0;
    int32_t mLastFree = -1;
    size_t mObjectSize = 0;
    int32_t mCount = 0;
    uint8_t* mMemory = nullptr;
    uint32_t* mBusy = nullptr;
    bool mReleaseEmpty = false;
};

// Keeps no blocks: every request goes to the global allocator.
class MemoryPoolNull : public IMemoryPool, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void* alloc(size_t size) override;
    void free(void* p) override;
    void* alloc(size_t size, const char* file, unsigned line) override;
    void free(void* p, const char* file, unsigned line) override;
    void init(int, int, bool) override {}
};

// A pool of the class `classId` (0: the default class of IID_IMemoryPool), initialised with the
// three arguments; the caller holds the one reference. Null when the class manager makes nothing.
IMemoryPool* createMemoryPool(int allocMaxSize, int allocChunkSize, bool releaseEmpty, unsigned classId);
// A pool of the default class, or, without a class manager (a tool or a test without the
// engine's start-up), the standard pool itself, initialised with the three arguments.
IMemoryPool* createMemoryPoolOrStandard(int allocMaxSize, int allocChunkSize, bool releaseEmpty);

}  // namespace vosk::zarn
