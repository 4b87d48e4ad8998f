// The AI's pool of equal-sized blocks: chunks taken whole, a first-in first-out free list, the cap,
// requests of other sizes, and no heap call once warm.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <list>
#include <new>
#include <vector>

#include "AIUtils/MemoryPool.h"
#include "AIUtils/PoolAllocator.h"
#include "Engine/Io/AssertCapture.h"

using vosk::qv::ai::MemoryPool;

// Every global allocation of the program is counted while the switch is on.
namespace {
std::atomic<bool> sCounting{false};
std::atomic<int> sHeapCalls{0};
}  // namespace

void* operator new(std::size_t size) {
    if (sCounting) ++sHeapCalls;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (sCounting) ++sHeapCalls;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Record {
    char bytes[64];
    AI_POOLED_CLASS;
};
AI_POOL_DEFINE(Record, 64, MemoryPool::kNoLimit);

TEST(AIMemoryPool, ChunksAndTheFirstInFirstOutFreeList) {
    MemoryPool pool(24, 4);
    EXPECT_EQ(pool.getChunkCount(), 0u);
    void* first = pool.allocate(24);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    EXPECT_EQ(pool.countFree(), 3u);
    // Every block of the chunk comes out in address order, aligned as operator new aligns.
    std::vector<void*> blocks{first};
    for (int i = 0; i < 3; ++i) blocks.push_back(pool.allocate(24));
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u) << i;
        if (i > 0) {
            EXPECT_GT(blocks[i], blocks[i - 1]);
        }
    }
    EXPECT_EQ(pool.getChunkCount(), 1u);
    // Allocation number blocks per chunk + 1 takes a second chunk.
    void* fifth = pool.allocate(24);
    EXPECT_EQ(pool.getChunkCount(), 2u);
    EXPECT_EQ(pool.countFree(), 3u);
    // Three blocks of the second chunk are free; released ones queue up behind them.
    pool.release(blocks[1], 24);
    pool.release(blocks[0], 24);
    std::vector<void*> next;
    for (int i = 0; i < 5; ++i) next.push_back(pool.allocate(24));
    EXPECT_GT(next[0], fifth);
    EXPECT_GT(next[1], next[0]);
    EXPECT_GT(next[2], next[1]);
    EXPECT_EQ(next[3], blocks[1]);
    EXPECT_EQ(next[4], blocks[0]);
    EXPECT_EQ(pool.countFree(), 0u);
    // Into an empty free list: that block is the whole list, and the next allocation.
    pool.release(blocks[2], 24);
    EXPECT_EQ(pool.countFree(), 1u);
    EXPECT_EQ(pool.allocate(24), blocks[2]);
    pool.release(nullptr, 24);
    EXPECT_EQ(pool.countFree(), 0u);
    pool.freePool();  // its blocks are still out: the pool's end would leave the chunks to them
}

TEST(AIMemoryPool, ACappedPoolAnswersNullUntilABlockComesBack) {
    MemoryPool pool(16, 2, 1);
    void* a = pool.allocate(16);
    void* b = pool.allocate(16);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    korrin_test::AssertCapture capture;
    EXPECT_EQ(pool.allocate(16), nullptr);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    pool.release(b, 16);
    EXPECT_EQ(pool.allocate(16), b);
    EXPECT_TRUE(capture.get().empty());
    pool.freePool();
}

TEST(AIMemoryPool, OtherSizesGoToTheGlobalAllocator) {
    MemoryPool pool(16, 8);
    void* big = pool.allocate(40);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.getChunkCount(), 0u);
    korrin_test::AssertCapture capture;
    pool.release(big, 40);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "false");
    EXPECT_EQ(capture.get()[0].message, "Unallowed delete.");
    EXPECT_EQ(capture.get()[0].path, "../Fendral/AIUtils/MemoryPool");
    EXPECT_EQ(capture.get()[0].line, 163);
    EXPECT_EQ(pool.countFree(), 0u);
}

TEST(AIMemoryPool, FreePoolGivesTheChunksBackAndThePoolGrowsAgain) {
    MemoryPool pool(32, 4);
    pool.freePool();
    EXPECT_EQ(pool.getChunkCount(), 0u);
    pool.allocate(32);
    pool.allocate(32);
    pool.freePool();
    pool.freePool();
    EXPECT_EQ(pool.getChunkCount(), 0u);
    EXPECT_EQ(pool.countFree(), 0u);
    EXPECT_NE(pool.allocate(32), nullptr);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    EXPECT_EQ(pool.countFree(), 3u);
    EXPECT_EQ(pool.getBlockSize(), 32u);
    EXPECT_EQ(pool.getBlocksPerChunk(), 4u);
    pool.freePool();
    EXPECT_EQ(pool.getInUse(), 0u);
}

// A bot still alive when the program ends keeps its pooled records, and what they hold on the
// heap, while the pools end: a pool ends its chunks only once every block has come back.
TEST(AIMemoryPool, APoolThatEndsWithABlockInUseLeavesTheBlockToItsObject) {
    static std::vector<int>* kept = nullptr;  // the object that lives on, as a live bot's record does
    {
        auto* pool = new MemoryPool(sizeof(std::vector<int>), 4);
        void* block = pool->allocate(sizeof(std::vector<int>));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(pool->getInUse(), 1u);
        kept = new (block) std::vector<int>{1, 2, 3};
        delete pool;
    }
    ASSERT_EQ(kept->size(), 3u);  // the block's memory is still there
    EXPECT_EQ(kept->at(2), 3);
    kept->~vector();

    // Every block back: the pool's end gives its chunks back (a leak would be reported otherwise).
    MemoryPool pool(32, 2);
    void* a = pool.allocate(32);
    void* b = pool.allocate(32);
    void* c = pool.allocate(32);
    EXPECT_EQ(pool.getInUse(), 3u);
    pool.release(a, 32);
    pool.release(b, 32);
    pool.release(c, 32);
    EXPECT_EQ(pool.getInUse(), 0u);
    EXPECT_EQ(pool.getChunkCount(), 2u);
}

TEST(AIMemoryPool, APooledClassMakesNoHeapCallOnceWarm) {
    std::vector<Record*> records;
    for (int i = 0; i < 64; ++i) records.push_back(new Record);
    for (Record* r : records) delete r;
    records.clear();
    sHeapCalls = 0;
    sCounting = true;
    for (int round = 0; round < 100; ++round) {
        Record* made[64];
        for (Record*& r : made) r = new Record;
        for (Record* r : made) delete r;
    }
    sCounting = false;
    EXPECT_EQ(sHeapCalls.load(), 0);
    EXPECT_EQ(Record::s_pool.getChunkCount(), 1u);
    EXPECT_EQ(Record::s_pool.countFree(), 64u);
}

// A class given its pool by one base: its own blocks, five a chunk, in address order, reused
// first-freed first; a larger class derived from it without a pool of its own takes the heap.
struct Pooled : vosk::qv::ai::AIPooled<Pooled, 5> {
    virtual ~Pooled() = default;
    char bytes[40] = {};
};
struct Larger final : Pooled {
    char more[100] = {};
};

// A list on the pool allocator fills and empties again without a heap call once its nodes' pool is
// warm; a request for more than one element at a time goes to the global allocator.
TEST(AIMemoryPool, AListOnThePoolAllocatorMakesNoHeapCallOnceWarm) {
    using List = std::list<int, vosk::qv::ai::PoolAllocator<int>>;
    {
        List warm;
        for (int i = 0; i < 100; ++i) warm.push_back(i);
    }
    sHeapCalls = 0;
    sCounting = true;
    List kept;
    for (int round = 0; round < 50; ++round) {
        List list;
        for (int i = 0; i < 100; ++i) list.push_back(i);
        list.remove_if([](int value) { return value % 3 == 0; });
        list.insert(std::next(list.begin()), 7);
        if (round == 49) kept.splice(kept.end(), list);
    }
    sCounting = false;
    EXPECT_EQ(sHeapCalls.load(), 0);
    ASSERT_EQ(kept.size(), 67u);
    EXPECT_EQ(kept.front(), 1);
    EXPECT_EQ(*std::next(kept.begin()), 7);
    EXPECT_EQ(kept.back(), 98);

    vosk::qv::ai::PoolAllocator<int> allocator;
    sHeapCalls = 0;
    sCounting = true;
    int* three = allocator.allocate(3);
    sCounting = false;
    EXPECT_EQ(sHeapCalls.load(), 1);
    three[2] = 5;
    allocator.deallocate(three, 3);
}

TEST(AIMemoryPool, AClassTakesItsPoolFromOneBase) {
    auto& pool = Pooled::s_pool;
    EXPECT_EQ(pool.getBlockSize(), sizeof(Pooled));
    EXPECT_EQ(pool.getBlocksPerChunk(), 5u);
    std::vector<Pooled*> made;
    for (int i = 0; i < 5; ++i) made.push_back(new Pooled);
    for (int i = 1; i < 5; ++i) EXPECT_GT(made[size_t(i)], made[size_t(i) - 1]);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    delete made[3];
    delete made[1];
    EXPECT_EQ(new Pooled, made[3]);
    EXPECT_EQ(new Pooled, made[1]);
    Pooled* larger = new Larger;
    EXPECT_EQ(pool.countFree(), 0u);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    delete larger;
    EXPECT_EQ(pool.countFree(), 0u);
    for (Pooled* p : made) delete p;
    EXPECT_EQ(pool.countFree(), 5u);
}

#ifdef KORRIN_AI_POOL_POISON
TEST(AIMemoryPoolDeathTest, AUseAfterReleaseInsideThePoolIsCaught) {
    EXPECT_DEATH(
        {
            Record* r = new Record;
            delete r;
            r->bytes[0] = 1;
        },
        "use-after-poison");
}
#endif

}  // namespace
