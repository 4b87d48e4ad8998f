/*
 * Hands out fixed-size blocks from one region per pool and takes them back onto a free list
 * threaded through the free blocks themselves. The inline paths of the class pop and push on that
 * list; what they cannot settle comes to allocSlow and tryFreeSlow, which extend, walk and shorten
 * a chain of equal pools. A pool must be initialised before its first alloc, since until then it
 * has no blocks and answers null. The chain is changed by the allocating thread alone, and its
 * links are atomic so that owns can follow them from another thread.
 */
#include "Engine/Core/MemoryPool.h"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers announce the address sanitizer either through __has_feature or through a macro of
// their own; both end in the same define, which selects the mmap form of the regions.
#define KORRIN_POOL_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KORRIN_POOL_LEAK_CHECKED 1
#endif
#ifdef KORRIN_POOL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#endif

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/GlobalAllocator.h"

namespace vosk::zarn {

namespace {

const char* const kPoolPath = "Engine/Core/MemoryPool";
// A region begins at a cache line, so that the blocks of a pool whose block size is a multiple
// of 32 bytes begin at half lines.
[[maybe_unused]] constexpr std::align_val_t kRegionAlignment{64};

// Takes the caller's line number, so that the report points at the failed condition and not at
// this helper.
void reportAssert(int line, const char* expression, const char* message) {
    Debug::constdebug(DTAssert, kPoolPath, line, expression) << message;
}

}  // namespace

// With a default new alignment of 16, a size of 12 aligns to 8 and gives 16, 24 aligns to 16 and
// gives 32, and 100 is capped at 16 and gives 112. A result put in again comes back unchanged,
// which lets a chained pool be initialised from an already rounded size.
size_t alignedBlockSize(size_t size, size_t minimum) {
    if (size < minimum) size = minimum;
    if (size == 0) return 0;
    size_t align = std::bit_floor(size);
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    return (size + align - 1) / align * align;
}

// ---- MemoryPool ------------------------------------------------------------------------------

IBase* MemoryPool::create(uint32_t iid, IBase* outer) { return createInstanceOf<MemoryPool>(iid, outer); }

// Releasing the next pool runs the same destructor there, so the whole rest of the chain goes with
// this pool. The region has to leave the leak checker's list before it is unmapped.
MemoryPool::~MemoryPool() {
    MemoryPool* next = mNextPool.exchange(nullptr, std::memory_order_relaxed);
    if (next != nullptr) next->release();
#ifdef KORRIN_POOL_LEAK_CHECKED
    if (mCheckedEnd > mMemory) __lsan_unregister_root_region(mMemory, static_cast<size_t>(mCheckedEnd - mMemory));
#endif
    if (mOwnsMemory) freeRegion(mMemory, mRegionBytes);
}

void* MemoryPool::allocateRegion(size_t bytes) {
#ifdef KORRIN_POOL_LEAK_CHECKED
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap signals failure with MAP_FAILED, which is not null, while initIn tests for null.
    return memory != MAP_FAILED ? memory : nullptr;
#else
    return ::operator new[](bytes, kRegionAlignment, std::nothrow);
#endif
}

// `bytes` must be the size given to allocateRegion, because munmap needs the length.
void MemoryPool::freeRegion(void* memory, size_t bytes) {
    if (memory == nullptr) return;
#ifdef KORRIN_POOL_LEAK_CHECKED
    munmap(memory, bytes);
#else
    ::operator delete[](memory, kRegionAlignment);
#endif
}

void MemoryPool::showToLeakCheck(const uint8_t* end) {
#ifdef KORRIN_POOL_LEAK_CHECKED
    // Grows in steps that at least double, so that a pool filling up re-registers a few times.
    size_t shown = static_cast<size_t>(mCheckedEnd - mMemory);
    // In a region of 200 KiB the shown part grows from nothing to 64 KiB, then 128 KiB, then the
    // full 200 KiB, where the region's size cuts the doubling short.
    size_t want = std::max({static_cast<size_t>(end - mMemory), 2 * shown, size_t(64) << 10});
    want = std::min(want, mRegionBytes);
    // The larger range is registered before the smaller one is dropped, so the blocks in use are
    // covered throughout.
    __lsan_register_root_region(mMemory, want);
    if (shown != 0) __lsan_unregister_root_region(mMemory, shown);
    mCheckedEnd = mMemory + want;
#else
    (void)end;
#endif
}

int32_t MemoryPool::addRef() { return ++mRefCount; }

int32_t MemoryPool::release() {
    int32_t n = --mRefCount;
    if (n == 0) destroy();
    // The count is returned from the local copy, as the pool may no longer exist here.
    return n;
}

// The way out must match the way in: allocSlow builds chained pools by placement new in Malloc
// memory, so they need an explicit destructor call and Malloc::free instead of delete.
void MemoryPool::destroy() {
    if (mFromSystemHeap) {
        this->~MemoryPool();
        Malloc::free(this);
    } else {
        delete this;
    }
}

IBase* MemoryPool::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IMemoryPool) return const_cast<MemoryPool*>(this);
    return nullptr;
}

namespace {
// Blocks hold a pointer while they are free and are aligned for any object that fits.
size_t poolBlockSize(int allocMaxSize) {
    return allocMaxSize > 0 ? alignedBlockSize(static_cast<size_t>(allocMaxSize), sizeof(void*)) : 0;
}
// A request size of 24 in a chunk of 100 bytes gives blocks of 32 and so 3 of them; the last 4
// bytes stay unused. A block size of 0 is caught before the division, and a negative chunk counts
// as no blocks.
int32_t poolBlockCount(int allocMaxSize, int allocChunkSize) {
    size_t block = poolBlockSize(allocMaxSize);
    return block == 0 ? 0 : static_cast<int32_t>(std::max<int64_t>(0, allocChunkSize / static_cast<int64_t>(block)));
}
}  // namespace

size_t MemoryPool::regionBytes(int allocMaxSize, int allocChunkSize) {
    return static_cast<size_t>(poolBlockCount(allocMaxSize, allocChunkSize)) * poolBlockSize(allocMaxSize);
}

void MemoryPool::init(int allocMaxSize, int allocChunkSize, bool releaseEmpty) {
    initIn(nullptr, allocMaxSize, allocChunkSize, releaseEmpty);
}

// Run once per pool: a further call would overwrite mMemory without giving the earlier region
// back.
void MemoryPool::initIn(void* memory, int allocMaxSize, int allocChunkSize, bool releaseEmpty) {
    mMaxAllocSize = poolBlockSize(allocMaxSize);
    mMaxAllocChunkSize = allocChunkSize;
    mReleaseEmpty = releaseEmpty;
    mNumAllocs = 0;
    mMaxNumAllocs = poolBlockCount(allocMaxSize, allocChunkSize);
    if (mMaxNumAllocs <= 0) {
        // Such a pool hands out nothing; alloc answers null rather than chaining pools like it.
        mMaxNumAllocs = 0;
        reportAssert(__LINE__, "mMaxNumAllocs > 0", "allocChunkSize < allocMaxSize");
        return;
    }
    size_t bytes = static_cast<size_t>(mMaxNumAllocs) * mMaxAllocSize;
    // Settled before `memory` is replaced by a region of the pool's own, since the destructor
    // frees the region by this flag. If allocateRegion fails, the flag stays set with a null
    // mMemory, which freeRegion ignores.
    mOwnsMemory = memory == nullptr;
    if (memory == nullptr) memory = allocateRegion(bytes);
    if (memory == nullptr) {
        mMaxNumAllocs = 0;
        streamError() << "Memory pool: no memory for " << bytes << " bytes";
        return;
    }
    mMemory = static_cast<uint8_t*>(memory);
    mRegionBytes = bytes;
    // Every block is free and none is linked yet (see nextFree).
    mUntouched = mMemory;
    // Head and mUntouched start out equal, which is how nextFree knows to compute the successor
    // instead of reading a link that was never written.
    mCurrentMemoryPtr = mMemory;
#ifdef KORRIN_POOL_LEAK_CHECKED
    mCheckedEnd = mMemory;
#else
    // With the end of the region as the mark, the test in nextFree never calls showToLeakCheck.
    mCheckedEnd = mMemory + bytes;
#endif
}

void* MemoryPool::allocSlow(size_t size) {
    if (size > mMaxAllocSize) reportAssert(__LINE__, "size <= (size_t) mMaxAllocSize", "");
    if (mNumAllocs < mMaxNumAllocs && mCurrentMemoryPtr != nullptr) {
        if (!ownsHere(mCurrentMemoryPtr)) {
            // The free list is damaged: drop it and serve from the chained pool. Blocks given back
            // later start a new list.
            mCurrentMemoryPtr = nullptr;
            reportAssert(__LINE__, "mCurrentMemoryPtr >= mMemory && mCurrentMemoryPtr < mMemory + mMaxAllocChunkSize",
                         "Overwritten memory in pool??");
        } else {
            void* block = mCurrentMemoryPtr;
            mCurrentMemoryPtr = nextFree(block);
            ++mNumAllocs;
            return block;
        }
    }
    if (mMaxNumAllocs == 0) return nullptr;  // an unusable pool: chaining its like cannot help
    MemoryPool* next = mNextPool.load(std::memory_order_relaxed);
    if (next == nullptr) {
        void* raw = Malloc::malloc(sizeof(MemoryPool));
        if (raw == nullptr) return nullptr;
        next = new (raw) MemoryPool();
        next->mFromSystemHeap = true;
        // The rounded size and the same chunk size give the new pool equal blocks in equal number.
        next->init(static_cast<int>(mMaxAllocSize), mMaxAllocChunkSize, mReleaseEmpty);
        next->mPreviousPool = this;
        // Published last, so that a reader on another thread sees an initialised pool.
        mNextPool.store(next, std::memory_order_release);
    }
    // A full pool passes the request on in turn, so the search ends at the first pool with a free
    // block or at a new one.
    return next->alloc(size);
}

bool MemoryPool::owns(const void* p) const {
    // The acquire load pairs with the release store in allocSlow, so the region's address and size
    // are seen as init left them.
    for (const MemoryPool* pool = this; pool != nullptr; pool = pool->mNextPool.load(std::memory_order_acquire)) {
        if (pool->ownsHere(p)) return true;
    }
    return false;
}

bool MemoryPool::tryFreeSlow(void* p) {
    for (MemoryPool* pool = this; pool != nullptr; pool = pool->mNextPool.load(std::memory_order_relaxed)) {
        if (!pool->ownsHere(p)) continue;
        pool->pushFree(p);
        // Only a chained pool can go: the first one has no previous pool. In a chain A, B, C, the
        // last block given back to B links A to C and C back to A before B is released.
        if (pool->mNumAllocs == 0 && pool->mReleaseEmpty && pool->mPreviousPool != nullptr) {
            MemoryPool* next = pool->mNextPool.load(std::memory_order_relaxed);
            pool->mPreviousPool->mNextPool.store(next, std::memory_order_release);
            if (next != nullptr) next->mPreviousPool = pool->mPreviousPool;
            // Without this, the destructor of the removed pool would release the pools behind it,
            // which are still in the chain.
            pool->mNextPool.store(nullptr, std::memory_order_relaxed);
            pool->mPreviousPool = nullptr;
            pool->release();
        }
        return true;
    }
    return false;
}

void MemoryPool::free(void* p) {
    // A pointer that no pool of the chain owns must therefore have come from Malloc.
    if (!tryFree(p)) Malloc::free(p);
}

void* MemoryPool::alloc(size_t size, const char*, unsigned) { return alloc(size); }
void MemoryPool::free(void* p, const char*, unsigned) { free(p); }

// ---- MemoryPoolNull --------------------------------------------------------------------------

IBase* MemoryPoolNull::create(uint32_t iid, IBase* outer) { return createInstanceOf<MemoryPoolNull>(iid, outer); }

IBase* MemoryPoolNull::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IMemoryPool) return const_cast<MemoryPoolNull*>(this);
    return nullptr;
}

// This form of operator new[] reports failure by an exception, where MemoryPool::alloc returns
// null.
void* MemoryPoolNull::alloc(size_t size) { return ::operator new[](size); }
// Paired with the array form it was taken with.
void MemoryPoolNull::free(void* p) { ::operator delete[](p); }
void* MemoryPoolNull::alloc(size_t size, const char*, unsigned) { return alloc(size); }
void MemoryPoolNull::free(void* p, const char*, unsigned) { free(p); }

// ---- createMemoryPool ------------------------------------------------------------------------

IMemoryPool* createMemoryPool(int allocMaxSize, int allocChunkSize, bool releaseEmpty, unsigned classId) {
    if (classManager == nullptr) return nullptr;
    IBase* object = classId == 0 ? classManager->createInstance(IID_IMemoryPool, nullptr)
                                 : classManager->createInstance(classId, IID_IMemoryPool, nullptr);
    // The cast holds because the instance was asked for by IID_IMemoryPool.
    auto* pool = static_cast<IMemoryPool*>(object);
    if (pool != nullptr) pool->init(allocMaxSize, allocChunkSize, releaseEmpty);
    return pool;
}

IMemoryPool* createMemoryPoolOrStandard(int allocMaxSize, int allocChunkSize, bool releaseEmpty) {
    if (IMemoryPool* pool = createMemoryPool(allocMaxSize, allocChunkSize, releaseEmpty, 0)) return pool;
    // Made with plain new, so mFromSystemHeap stays false and the last release deletes it.
    auto* pool = new MemoryPool();
    pool->init(allocMaxSize, allocChunkSize, releaseEmpty);
    return pool;
}

}  // namespace vosk::zarn
