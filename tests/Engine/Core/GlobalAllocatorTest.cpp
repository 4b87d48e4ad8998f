// The allocator's logic, called directly: this program keeps the system's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Engine/Core/GlobalAllocator.h"
#include "Engine/Core/MemoryAllocator.h"
#include "Engine/Core/MemoryPool.h"

using namespace vosk::zarn;

namespace {

// Taken during static initialisation, before the size classes exist.
const int gChunksBeforeSetUp = memoryChunksSz.load();
// With no size classes to choose from, globalNew has to fall back to the system heap, even for a
// small size.
void* const gBlockBeforeSetUp = globalNew(40);

// The size class whose pools own p, or -1 for the system heap.
int ownerOf(const void* p) {
    // Compares addresses and not sizes, so it shows where a block really came from.
    for (int i = 0; i < memoryChunksSz.load(); ++i) {
        if (memoryChunks[i]->pool->owns(p)) return i;
    }
    return -1;
}

// Sums the whole chain of pools of one size class. A block deleted on another thread still counts
// as live until the return list is drained.
int liveBlocks(int chunk) {
    int n = 0;
    for (MemoryPool* pool = memoryChunks[chunk]->pool; pool; pool = pool->nextPool()) n += pool->allocationCount();
    return n;
}

// Goes by the fixed class count, so the size classes must have been set up first. The pools last
// for the whole program, which is why tests compare two of these snapshots instead of expecting
// zero.
std::vector<int> allLiveBlocks() {
    std::vector<int> counts;
    for (int i = 0; i < kMemoryChunkCount; ++i) counts.push_back(liveBlocks(i));
    return counts;
}

class GlobalAllocatorTest : public ::testing::Test {
protected:
    // Runs before each test, but only the first call builds anything. The thread that makes it is
    // the allocator's main thread.
    void SetUp() override { initMemoryChunks(); }
};

TEST_F(GlobalAllocatorTest, SetUpBuildsEightClassesOnceAndEarlierBlocksStayOnTheHeap) {
    EXPECT_EQ(gChunksBeforeSetUp, 0);
    ASSERT_EQ(memoryChunksSz.load(), 8);
    const uint32_t maxSizes[] = {6, 12, 20, 32, 64, 96, 128, 256};
    // Blocks can be larger than the biggest request of their class: requests of 13 to 20 bytes and
    // of 21 to 32 bytes fall into different classes, though both use 32-byte blocks.
    const size_t blockSizes[] = {8, 16, 32, 32, 64, 96, 128, 256};
    const int blocks[] = {67500, 300000, 31250, 130000, 80000, 30000, 6000, 15000};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(memoryChunks[i]->maxSize, maxSizes[i]);
        EXPECT_EQ(memoryChunks[i]->pool->blockSize(), blockSizes[i]);
        EXPECT_EQ(memoryChunks[i]->pool->maxNumAllocs(), blocks[i]);
    }
    EXPECT_TRUE(pthread_equal(g_mainThreadId, pthread_self()));
    EXPECT_TRUE(isAllocatorMainThread());

    MemoryChunk** before = memoryChunks;
    initMemoryChunks();
    EXPECT_EQ(memoryChunks, before);

    // The block taken before set-up is no pool's and goes back to the heap.
    EXPECT_EQ(ownerOf(gBlockBeforeSetUp), -1);
    std::vector<int> counts = allLiveBlocks();
    // Deletion has to recognise that no pool owns the block; the unchanged counts show that no
    // pool took it in.
    globalDelete(gBlockBeforeSetUp);
    EXPECT_EQ(allLiveBlocks(), counts);
}

TEST_F(GlobalAllocatorTest, MainThreadSmallRequestsComeFromTheirSizeClass) {
    // Pairs the upper limit of each class with the next size up: 6 bytes stay in class 0, 7 go to
    // class 1, and 257 is the first size left to the heap. A request of 0 bytes still gets a
    // block.
    struct Case {
        size_t size;
        int chunk;  // -1: system heap
    } cases[] = {{0, 0},  {1, 0},   {6, 0},   {7, 1},   {8, 1},    {12, 1},    {13, 2},
                 {20, 2}, {21, 3},  {32, 3},  {33, 4},  {64, 4},   {65, 5},    {96, 5},
                 {97, 6}, {128, 6}, {129, 7}, {256, 7}, {257, -1}, {4096, -1}, {1 << 20, -1}};
    std::vector<int> counts = allLiveBlocks();
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* p = globalNew(c.size);
        ASSERT_NE(p, nullptr);
        // Writes every requested byte, so a block that is too small can show up.
        std::memset(p, 0x5a, c.size);
        EXPECT_EQ(ownerOf(p), c.chunk);
        // The expected alignment follows the requested size, not the block size: 13 bytes need
        // only 8, although their block has 32.
        size_t align = c.size >= 16 ? 16 : c.size >= 8 ? 8 : 4;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
        blocks.push_back(p);
    }
    // Freed only after the loop, so all cases hold their blocks at the same time.
    for (void* p : blocks) globalDelete(p);
    EXPECT_EQ(allLiveBlocks(), counts);
    globalDelete(nullptr);
}

TEST_F(GlobalAllocatorTest, OtherThreadsUseTheHeap) {
    std::vector<int> counts = allLiveBlocks();
    std::vector<int> owners;
    // Starts as true, so a false afterwards proves that the worker really asked.
    bool mainThread = true;
    std::thread worker([&] {
        mainThread = isAllocatorMainThread();
        // On the main thread the first three sizes would come from classes 0, 1 and 7.
        for (size_t size : {size_t(1), size_t(12), size_t(256), size_t(1000)}) {
            void* p = globalNew(size);
            owners.push_back(ownerOf(p));
            globalDelete(p);
        }
        globalDelete(nullptr);
    });
    worker.join();
    EXPECT_FALSE(mainThread);
    EXPECT_EQ(owners, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(allLiveBlocks(), counts);

    // Heap memory from another thread may be deleted on the main thread.
    void* fromWorker = nullptr;
    std::thread([&] { fromWorker = globalNew(24); }).join();
    // On this thread 24 bytes would belong to class 3, so deletion must go by the owner of the
    // block and not by its size.
    globalDelete(fromWorker);
    EXPECT_EQ(allLiveBlocks(), counts);
}

TEST_F(GlobalAllocatorTest, FullClassChainsAPoolAndBlocksGoBackToTheirOwnPool) {
    MemoryPool* first = memoryChunks[0]->pool;
    std::vector<void*> blocks;
    while (first->allocationCount() < first->maxNumAllocs()) blocks.push_back(globalNew(1 + blocks.size() % 6));
    MemoryPool* second = first->nextPool();
    // An earlier test may already have chained a second pool, so the count is compared with its
    // value before the overflow.
    int secondBefore = second ? second->allocationCount() : 0;
    void* overflow = globalNew(6);
    second = first->nextPool();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->maxNumAllocs(), 67500);
    EXPECT_EQ(second->blockSize(), 8u);
    EXPECT_TRUE(second->owns(overflow));
    EXPECT_EQ(second->allocationCount(), secondBefore + 1);

    globalDelete(overflow);
    EXPECT_EQ(second->allocationCount(), secondBefore);
    globalDelete(blocks.back());
    // Removed from the list so that the loop below does not delete it a second time.
    blocks.pop_back();
    EXPECT_EQ(first->allocationCount(), first->maxNumAllocs() - 1);
    for (void* p : blocks) globalDelete(p);
}

TEST_F(GlobalAllocatorTest, ChainedPoolBlocksAreKnownOnEveryThreadAndHeapBlocksStayOnTheHeap) {
    MemoryPool* first = memoryChunks[7]->pool;
    const int before = liveBlocks(7);
    std::vector<void*> blocks;
    while (first->allocationCount() < first->maxNumAllocs()) blocks.push_back(globalNew(129 + blocks.size() % 128));
    // The loop above used sizes 129 to 256 until the first pool of class 7 was full, so this block
    // has to come from the chained pool.
    void* chained = globalNew(256);
    MemoryPool* second = first->nextPool();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->owns(chained));
    std::vector<int> counts = allLiveBlocks();

    // Heap blocks of either thread still go to the heap (the sanitizer build would report a bad
    // free), and pool blocks of either kind come back to their own pool through the return list.
    void* heap = globalNew(1000);
    globalDelete(heap);
    std::thread([&] {
        globalDelete(globalNew(300));
        // Off the main thread a pool block is only put on the return list; the pool itself is not
        // touched until the main thread drains it.
        globalDelete(chained);
        globalDelete(blocks.back());
    }).join();
    EXPECT_EQ(allLiveBlocks(), counts);  // both wait on the return list
    drainReturnedBlocks();
    EXPECT_EQ(second->allocationCount(), 0);
    EXPECT_EQ(first->allocationCount(), first->maxNumAllocs() - 1);
    // This takes the returned block out again, so the last entry of the list is live once more and
    // the final loop deletes it exactly once.
    EXPECT_EQ(globalNew(200), blocks.back());  // last handed back, first out
    void* next = globalNew(250);
    EXPECT_EQ(next, chained);  // the first pool is full again: its chained pool serves
    globalDelete(next);
    for (void* p : blocks) globalDelete(p);
    EXPECT_EQ(liveBlocks(7), before);
}

TEST_F(GlobalAllocatorTest, BlocksDeletedOnAnotherThreadReturnToTheirPool) {
    // The worker deletes main-thread blocks while the main thread keeps allocating and deleting;
    // none may reach the heap (the sanitizer build would report a bad free).
    std::vector<int> counts = allLiveBlocks();
    constexpr int kBlocks = 20000;
    std::vector<void*> handed(kBlocks);
    // 37 is odd, so the sizes run through all of 1 to 256 (1, 38, 75 and so on) and reach every
    // size class.
    for (int i = 0; i < kBlocks; ++i) handed[i] = globalNew(1 + (i * 37) % 256);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (void* p : handed) globalDelete(p);
        done = true;
    });
    std::vector<void*> own;
    // Keeps the pools busy for as long as the worker is handing blocks back, so both sides
    // overlap.
    while (!done) {
        for (int i = 0; i < 64; ++i) own.push_back(globalNew(1 + (i * 11) % 256));
        for (void* p : own) globalDelete(p);
        own.clear();
    }
    worker.join();
    // Drained after the join, because blocks may still be waiting on the return list when the loop
    // ends.
    drainReturnedBlocks();
    EXPECT_EQ(allLiveBlocks(), counts);

    // A returned block is reused like any freed block.
    void* p = globalNew(200);
    std::thread([&] { globalDelete(p); }).join();
    EXPECT_EQ(liveBlocks(7), counts[7] + 1);  // waits on the return list
    EXPECT_EQ(globalNew(200), p);             // the main thread takes it back first
    globalDelete(p);
    EXPECT_EQ(allLiveBlocks(), counts);
}

// ---- Tracing allocator ------------------------------------------------------------------------

TEST(MemoryAllocatorTest, CountsItsOwnCallsAndReportsNoPlatformFigures) {
    MemoryAllocator::MemoryInfo* info = MemoryAllocator::getMemoryInfo();
    ASSERT_EQ(info, &MemoryAllocator::m_memoryInfo);
    // Fills the figures with a value other than zero to show that the next call resets them.
    info->totalMemory = info->availableMemory = info->usedMemory = info->otherMemory = 5;
    info = MemoryAllocator::getMemoryInfo();
    EXPECT_EQ(info->totalMemory + info->staticMemory + info->availableMemory + info->usedMemory + info->otherMemory,
              0u);
    EXPECT_EQ(MemoryAllocator::getAllocationInfos(), nullptr);

    // The counters are shared by the whole program, so only differences from these values are
    // checked.
    uint32_t calls = info->numAllocCalls;
    int32_t live = info->numLiveAllocs;
    void* a = MemoryAllocator::alloc(10);
    void* b = MemoryAllocator::alloc(300, "x.cpp", 3);
    EXPECT_EQ(info->numAllocCalls, calls + 2);
    EXPECT_EQ(info->numLiveAllocs, live + 2);
    MemoryAllocator::free(a);
    MemoryAllocator::free(nullptr);  // no count
    EXPECT_EQ(info->numLiveAllocs, live + 1);
    MemoryAllocator::free(b, "x.cpp", 4);
    MemoryAllocator::free(nullptr, "x.cpp", 5);  // counted even for null
    // Two allocations against three counted frees: a, b and the null passed with a file name. The
    // result is one below the start.
    EXPECT_EQ(info->numLiveAllocs, live - 1);
    EXPECT_EQ(info->allocatedBytes[0] + info->numAllocations[2] + info->numAllocationCalls[3], 0u);
}

TEST(MemoryAllocatorTest, TraceSwitchesAndMarks) {
    MemoryAllocator::setTraceAllocations(2, true);
    // Indices out of range are ignored when set and read as false.
    MemoryAllocator::setTraceAllocations(9, true);
    MemoryAllocator::setTraceAllocations(-1, true);
    EXPECT_TRUE(MemoryAllocator::getTraceAllocations(2));
    EXPECT_FALSE(MemoryAllocator::getTraceAllocations(0));
    EXPECT_FALSE(MemoryAllocator::getTraceAllocations(9));
    EXPECT_FALSE(MemoryAllocator::getTraceAllocations(-1));
    MemoryAllocator::setTraceAllocations(2, false);
    EXPECT_FALSE(MemoryAllocator::getTraceAllocations(2));

    MemoryAllocator::startTrace(3);  // no table: nothing to do
    MemoryAllocator::stopTrace(3);

    MemoryAllocator::AllocationInfos table(3);
    table[0].idAndTrace = 3;
    table[1].idAndTrace = 4;
    // Already marked, which shows that stopTrace still recognises the id beneath the mark.
    table[2].idAndTrace = 3 | MemoryAllocator::kTraceMark;
    MemoryAllocator::m_allocationInfos = &table;
    // Marks only entries with the given id, so the entry with id 4 stays as it is.
    MemoryAllocator::startTrace(3);
    EXPECT_EQ(table[0].idAndTrace, 3 | MemoryAllocator::kTraceMark);
    EXPECT_EQ(table[1].idAndTrace, 4);
    MemoryAllocator::stopTrace(3);
    EXPECT_EQ(table[0].idAndTrace, 3);
    EXPECT_EQ(table[2].idAndTrace, 3);
    // The table is local to this test, so the shared pointer must not keep its address.
    MemoryAllocator::m_allocationInfos = nullptr;

    EXPECT_FALSE(MemoryAllocator::m_newEnableBounderyChecking);
    EXPECT_FALSE(MemoryAllocator::m_voskNewEnableBounderyChecking);
}

}  // namespace
