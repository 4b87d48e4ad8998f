/*
 * Keeps equal blocks in one array with a busy bit for each, so that a block can be named by index
 * as well as by address. alloc searches the bits for the lowest free block and goes on to a
 * chained pool of the same shape when there is none. free and the index functions walk that same
 * chain, in which each pool's indexes follow those of the pool before it. Chained pools stay until
 * the pool in front is destroyed, so an index keeps its meaning. init must run once, before the
 * first alloc.
 */
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"

namespace vosk::zarn {

namespace {

const char* const kIndexablePath = "Engine/Core/MemoryPoolIndexable";

void reportAssert(int line, const char* expression) { Debug::constdebug(DTAssert, kIndexablePath, line, expression); }

}  // namespace

IBase* MemoryPoolIndexable::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<MemoryPoolIndexable>(iid, outer);
}

MemoryPoolIndexable::~MemoryPoolIndexable() {
    // Each pool owns the one behind it, so this deletes the rest of the chain in turn.
    delete mNextPool;
    ::operator delete[](mMemory);
    delete[] mBusy;
}

IBase* MemoryPoolIndexable::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IMemoryPool) return const_cast<MemoryPoolIndexable*>(this);
    return nullptr;
}

void MemoryPoolIndexable::init(int objectSize, int count, bool releaseEmpty) {
    // Block i starts at i times the block size, so the size is padded to keep every block
    // aligned for any object that fits in it.
    mObjectSize = alignedBlockSize(objectSize > 0 ? static_cast<size_t>(objectSize) : 1, 1);
    mReleaseEmpty = releaseEmpty;
    mCount = count > 0 ? count : 0;
    // These two bound the search: no free block lies below mFirstFree or above mLastFree. alloc
    // and free keep this true; setMemoryFree alone does not move the bounds.
    mFirstFree = 0;
    mLastFree = mCount - 1;
    if (mCount == 0) return;
    size_t words = static_cast<size_t>(mCount) / 32 + 1;
    mMemory = static_cast<uint8_t*>(::operator new[](static_cast<size_t>(mCount) * mObjectSize, std::nothrow));
    // The parentheses zero the words, which marks every block free. 40 blocks take 2 words; 32
    // also take 2, the second one unused.
    mBusy = new (std::nothrow) uint32_t[words]();
    // If either allocation fails, both are given back and the pool ends up like one of count 0,
    // whose alloc answers null.
    if (mMemory == nullptr || mBusy == nullptr) {
        streamError() << "Memory pool: no memory for " << mCount << " blocks of " << mObjectSize << " bytes";
        ::operator delete[](mMemory);
        delete[] mBusy;
        mMemory = nullptr;
        mBusy = nullptr;
        mCount = 0;
        mLastFree = -1;
    }
}

void* MemoryPoolIndexable::alloc(size_t size) {
    if (size > mObjectSize) reportAssert(__LINE__, "size <= (size_t) mObjectSize");
    int32_t i = mFirstFree;
    while (i <= mLastFree) {
        // A full word is skipped in one step. With blocks 0 to 69 busy and the search starting at
        // 32, i jumps to 64, steps to 70 and takes that block, leaving mFirstFree at 71.
        if ((i & 31) == 0 && mBusy[i >> 5] == 0xffffffffu) {
            i += 32;
            continue;
        }
        if (!isMemoryBusy(i)) {
            setMemoryBusy(i);
            mFirstFree = i + 1;
            return mMemory + static_cast<size_t>(i) * mObjectSize;
        }
        ++i;
    }
    // Remembers that nothing is free here, so the next request goes straight to the chain until
    // free lowers the bound.
    mFirstFree = i;
    if (mCount == 0) return nullptr;  // an unusable pool: chaining its like cannot help
    if (mNextPool == nullptr) {
        auto* next = new (std::nothrow) MemoryPoolIndexable();
        if (next == nullptr) return nullptr;
        // The padded size stays the same when padded again, and the count is equal, so both pools
        // have the same layout.
        next->init(static_cast<int>(mObjectSize), mCount, mReleaseEmpty);
        next->mPreviousPool = this;
        mNextPool = next;
    }
    return mNextPool->alloc(size);
}

void MemoryPoolIndexable::free(void* p) {
    if (p == nullptr) return;
    for (MemoryPoolIndexable* pool = this;; pool = pool->mNextPool) {
        if (pool->ownsHere(p)) {
            // The division rounds down, so an address inside a block finds that block: offset 40
            // with blocks of 16 gives index 2.
            auto index = static_cast<int32_t>((static_cast<uint8_t*>(p) - pool->mMemory) /
                                              static_cast<ptrdiff_t>(pool->mObjectSize));
            if (!pool->isMemoryBusy(index)) reportAssert(__LINE__, "isMemoryBusy(index)");
            pool->setMemoryFree(index);
            // Lowering the bound makes the lowest free block the next one handed out.
            if (index < pool->mFirstFree) pool->mFirstFree = index;
            if (index > pool->mLastFree) pool->mLastFree = index;
            return;
        }
        if (pool->mNextPool == nullptr) {
            // A pointer from elsewhere is reported and left alone; unlike MemoryPool::free,
            // nothing is passed to the system heap.
            reportAssert(__LINE__, "mNextPool != __null");
            return;
        }
    }
}

void* MemoryPoolIndexable::alloc(size_t size, const char*, unsigned) { return alloc(size); }
void MemoryPoolIndexable::free(void* p, const char*, unsigned) { free(p); }

void* MemoryPoolIndexable::getPtrFromIndex(int index) {
    if (index < 0) {
        reportAssert(__LINE__, "index >= 0");
        return nullptr;
    }
    MemoryPoolIndexable* pool = this;
    // With 100 blocks per pool, index 250 becomes index 50 of the third pool.
    while (pool != nullptr && index >= pool->mCount) {
        index -= pool->mCount;
        pool = pool->mNextPool;
    }
    // The index of a free block gives null, just as one past the end of the chain does.
    if (pool == nullptr || !pool->isMemoryBusy(index)) return nullptr;
    return pool->mMemory + static_cast<size_t>(index) * pool->mObjectSize;
}

// The reverse of getPtrFromIndex, except that the busy bit is not looked at; -1 means that no pool
// of the chain holds p.
int MemoryPoolIndexable::getIndexFromPtr(void* p) {
    int base = 0;
    for (MemoryPoolIndexable* pool = this; pool != nullptr; pool = pool->mNextPool) {
        if (pool->ownsHere(p)) {
            return base + static_cast<int>((static_cast<uint8_t*>(p) - pool->mMemory) /
                                           static_cast<ptrdiff_t>(pool->mObjectSize));
        }
        base += pool->mCount;
    }
    return -1;
}

// fromIndex itself counts, so a walk over the busy blocks passes the last result plus 1. With 4
// blocks per pool, two pools, and 1 and 6 busy, 0 gives 1, 2 gives 6 and 7 gives -1.
int MemoryPoolIndexable::getNextValidIndex(int fromIndex) {
    if (fromIndex < 0) {
        reportAssert(__LINE__, "fromIndex >= 0");
        return -1;
    }
    int base = 0;
    MemoryPoolIndexable* pool = this;
    while (pool != nullptr && fromIndex >= pool->mCount) {
        fromIndex -= pool->mCount;
        base += pool->mCount;
        pool = pool->mNextPool;
    }
    // The starting offset applies to the first pool searched; those behind it are searched from
    // their block 0.
    for (; pool != nullptr; pool = pool->mNextPool, fromIndex = 0) {
        for (int i = fromIndex; i < pool->mCount; ++i) {
            if (pool->isMemoryBusy(i)) return base + i;
        }
        base += pool->mCount;
    }
    return -1;
}

}  // namespace vosk::zarn
