#include "Engine/Core/MemoryPool.h"

#include <algorithm>
#include <bit>
#include <new>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/GlobalAllocator.h"

namespace vosk::zarn {

namespace {

const char* const kPoolPath = "Engine/Core/MemoryPool";

void reportAssert(int line, const char* expression, const char* message) {
    Debug::constdebug(DTAssert, kPoolPath, line, expression) << message;
}

// Free blocks are at least pointer-sized and pointer-aligned and hold the link to the next.
void* readFreeLink(const void* block) { return *static_cast<void* const*>(block); }
void writeFreeLink(void* block, void* next) { *static_cast<void**>(block) = next; }

}  // namespace

size_t alignedBlockSize(size_t size, size_t minimum) {
    if (size < minimum) size = minimum;
    if (size == 0) return 0;
    size_t align = std::bit_floor(size);
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    return (size + align - 1) / align * align;
}

// ---- MemoryPool ------------------------------------------------------------------------------

IBase* MemoryPool::create(uint32_t iid, IBase* outer) { return createInstanceOf<MemoryPool>(iid, outer); }

MemoryPool::~MemoryPool() {
    MemoryPool* next = mNextPool.exchange(nullptr, std::memory_order_relaxed);
    if (next != nullptr) next->release();
    if (mOwnsMemory) ::operator delete[](mMemory);
}

int32_t MemoryPool::addRef() { return ++mRefCount; }

int32_t MemoryPool::release() {
    int32_t n = --mRefCount;
    if (n == 0) destroy();
    return n;
}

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
    mOwnsMemory = memory == nullptr;
    if (memory == nullptr) memory = ::operator new[](bytes, std::nothrow);
    if (memory == nullptr) {
        mMaxNumAllocs = 0;
        streamError() << "Memory pool: no memory for " << bytes << " bytes";
        return;
    }
    mMemory = static_cast<uint8_t*>(memory);
    mRegionBytes = bytes;
    for (int32_t i = 0; i < mMaxNumAllocs; ++i) {
        uint8_t* block = mMemory + static_cast<size_t>(i) * mMaxAllocSize;
        writeFreeLink(block, i + 1 < mMaxNumAllocs ? block + mMaxAllocSize : nullptr);
    }
    mCurrentMemoryPtr = mMemory;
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
            mCurrentMemoryPtr = readFreeLink(block);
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
        next->init(static_cast<int>(mMaxAllocSize), mMaxAllocChunkSize, mReleaseEmpty);
        next->mPreviousPool = this;
        // Published last, so that a reader on another thread sees an initialised pool.
        mNextPool.store(next, std::memory_order_release);
    }
    return next->alloc(size);
}

bool MemoryPool::owns(const void* p) const {
    for (const MemoryPool* pool = this; pool != nullptr; pool = pool->mNextPool.load(std::memory_order_acquire)) {
        if (pool->ownsHere(p)) return true;
    }
    return false;
}

bool MemoryPool::tryFreeSlow(void* p) {
    for (MemoryPool* pool = this; pool != nullptr; pool = pool->mNextPool.load(std::memory_order_relaxed)) {
        if (!pool->ownsHere(p)) continue;
        pool->pushFree(p);
        if (pool->mNumAllocs == 0 && pool->mReleaseEmpty && pool->mPreviousPool != nullptr) {
            MemoryPool* next = pool->mNextPool.load(std::memory_order_relaxed);
            pool->mPreviousPool->mNextPool.store(next, std::memory_order_release);
            if (next != nullptr) next->mPreviousPool = pool->mPreviousPool;
            pool->mNextPool.store(nullptr, std::memory_order_relaxed);
            pool->mPreviousPool = nullptr;
            pool->release();
        }
        return true;
    }
    return false;
}

void MemoryPool::free(void* p) {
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
    auto* pool = static_cast<IMemoryPool*>(object);
    if (pool != nullptr) pool->init(allocMaxSize, allocChunkSize, releaseEmpty);
    return pool;
}

IMemoryPool* createMemoryPoolOrStandard(int allocMaxSize, int allocChunkSize, bool releaseEmpty) {
    if (IMemoryPool* pool = createMemoryPool(allocMaxSize, allocChunkSize, releaseEmpty, 0)) return pool;
    auto* pool = new MemoryPool();
    pool->init(allocMaxSize, allocChunkSize, releaseEmpty);
    return pool;
}

}  // namespace vosk::zarn
