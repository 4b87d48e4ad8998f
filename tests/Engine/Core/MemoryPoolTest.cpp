#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

using namespace vosk::zarn;

namespace {

struct Heard {
    std::string expression, message, path;
};
std::vector<Heard> gAsserts;

void recordAssert(DebugType, const std::string&, const std::string&, int, const std::string& expression,
                  const std::string& message, const std::string& path) {
    gAsserts.push_back({expression, message, path});
}

// Collects the assertions raised while a test runs.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::flushPending();
        gAsserts.clear();
        turnOnAllDebug(DTAssert);
        setDebugCallback(DTAssert, &recordAssert);
    }
    void TearDown() override {
        Debug::flushPending();
        setDebugCallback(DTAssert, nullptr);
    }
    std::vector<Heard> asserts() {
        Debug::flushPending();
        std::vector<Heard> out;
        out.swap(gAsserts);
        return out;
    }
};

uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A standard pool made on the heap the way a caller of createMemoryPool gets it.
MemoryPool* newPool(int size, int budget, bool releaseEmpty = false) {
    auto* pool = new MemoryPool();
    pool->init(size, budget, releaseEmpty);
    return pool;
}

// ---- Standard pool ----------------------------------------------------------------------------

TEST_F(PoolTest, BlockSizeKeepsEveryBlockAlignedForTheRequest) {
    // Blocks hold a pointer while free and start where operator new would place an object of
    // their size: 8 for sizes up to 8, the next power of two below 16, multiples of 16 above.
    struct Case {
        int size, budget;
        size_t block;
        int blocks;
    } cases[] = {
        {1, 64, 8, 8},
        {6, 540000, 8, 67500},
        {8, 80, 8, 10},
        {12, 4800000, 16, 300000},
        {20, 1000000, 32, 31250},
        {32, 4160000, 32, 130000},
        {96, 2880000, 96, 30000},
        {100, 1120, 112, 10},
        {256, 3840000, 256, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        MemoryPool* pool = newPool(c.size, c.budget);
        EXPECT_EQ(pool->blockSize(), c.block);
        EXPECT_EQ(pool->maxNumAllocs(), c.blocks);
        size_t align = c.block >= 16 ? 16 : 8;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(addr(pool->alloc(c.size)) % align, 0u);
        pool->release();
    }
}

TEST_F(PoolTest, HandsOutInAddressOrderThenLastFreedFirst) {
    MemoryPool* pool = newPool(16, 16 * 8);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(pool->alloc(16));
    for (int i = 1; i < 8; ++i) EXPECT_EQ(addr(blocks[i]), addr(blocks[0]) + 16 * i);
    EXPECT_EQ(pool->allocationCount(), 8);

    pool->free(blocks[2]);
    pool->free(blocks[6]);
    pool->free(blocks[4]);
    EXPECT_EQ(pool->allocationCount(), 5);
    EXPECT_EQ(pool->alloc(16), blocks[4]);
    EXPECT_EQ(pool->alloc(16), blocks[6]);
    EXPECT_EQ(pool->alloc(16), blocks[2]);
    EXPECT_EQ(pool->nextPool(), nullptr);
    pool->release();
    EXPECT_TRUE(asserts().empty());

    // Blocks given back before the pool was ever full come first, then the blocks never handed
    // out, still in address order, up to the last one.
    pool = newPool(16, 16 * 8);
    void* first = pool->alloc(16);
    void* second = pool->alloc(16);
    pool->free(first);
    pool->free(second);
    EXPECT_EQ(pool->alloc(16), second);
    EXPECT_EQ(pool->alloc(16), first);
    for (int i = 2; i < 8; ++i) {
        void* p = pool->alloc(16);
        EXPECT_EQ(addr(p), addr(first) + 16 * i);
        if (i == 4) {
            pool->free(p);
            EXPECT_EQ(pool->alloc(16), p);
        }
    }
    EXPECT_EQ(pool->allocationCount(), 8);
    EXPECT_EQ(pool->nextPool(), nullptr);
    void* chained = pool->alloc(16);
    EXPECT_FALSE(addr(chained) - addr(first) < 16 * 8);
    EXPECT_NE(pool->nextPool(), nullptr);
    pool->free(chained);
    pool->release();
    EXPECT_TRUE(asserts().empty());
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORRIN_TEST_LEAK_CHECKED 1
#endif
#endif
#ifdef KORRIN_TEST_LEAK_CHECKED
// The leak checker reads a pool region only as far as the pool has handed out blocks: heap blocks
// whose only references lie in pool blocks, near the start and far into a large pool, are not
// leaks; once those references are gone they are.
TEST_F(PoolTest, LeakCheckerSeesReferencesHeldInHandedOutBlocks) {
    constexpr int kBlocks = 40000;  // 640 KB: the part shown to the checker grows several times
    MemoryPool* pool = newPool(16, 16 * kBlocks);
    std::vector<void**> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(static_cast<void**>(pool->alloc(16)));
    // Masked, so that this list is no reference of its own.
    constexpr uintptr_t kMask = 0x5a5a5a5a5a5a5a5aull;
    std::vector<uintptr_t> masked;
    const int holders[] = {0, 1, 4095, 4096, 20000, kBlocks - 1};
    for (int i : holders) {
        void* heap = std::malloc(40);
        *blocks[static_cast<size_t>(i)] = heap;
        masked.push_back(reinterpret_cast<uintptr_t>(heap) ^ kMask);
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);

    for (int i : holders) *blocks[static_cast<size_t>(i)] = nullptr;
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "the heap blocks are leaks now";
    for (uintptr_t m : masked) std::free(reinterpret_cast<void*>(m ^ kMask));
    pool->release();
}
#endif

TEST_F(PoolTest, FullPoolChainsOneLikePoolAndFreeFindsItsOwner) {
    // A budget of 36 bytes holds four 8-byte blocks; the remainder is not part of the area.
    MemoryPool* pool = newPool(8, 36);
    ASSERT_EQ(pool->maxNumAllocs(), 4);
    std::vector<void*> first;
    for (int i = 0; i < 4; ++i) first.push_back(pool->alloc(8));
    void* pastEnd = static_cast<char*>(first[0]) + 32;
    EXPECT_FALSE(pool->owns(pastEnd));
    EXPECT_EQ(pool->nextPool(), nullptr);

    void* fifth = pool->alloc(8);
    MemoryPool* second = pool->nextPool();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->previousPool(), pool);
    EXPECT_EQ(second->blockSize(), 8u);
    EXPECT_EQ(second->maxNumAllocs(), 4);
    EXPECT_EQ(second->allocationCount(), 1);
    EXPECT_TRUE(second->owns(fifth));
    EXPECT_FALSE(second->owns(first[0]));

    // Released through the first pool, the block goes back to the chained pool and is reused.
    EXPECT_TRUE(pool->tryFree(fifth));
    EXPECT_EQ(second->allocationCount(), 0);
    EXPECT_EQ(pool->allocationCount(), 4);
    EXPECT_EQ(pool->alloc(8), fifth);

    // A pointer no pool of the chain owns: tryFree refuses it and changes nothing.
    int outside = 0;
    EXPECT_FALSE(pool->tryFree(&outside));
    EXPECT_FALSE(pool->tryFree(pastEnd));
    EXPECT_EQ(pool->allocationCount(), 4);
    EXPECT_EQ(second->allocationCount(), 1);
    pool->release();
}

TEST_F(PoolTest, FreeHandsForeignPointersToTheSystemHeap) {
    MemoryPool* pool = newPool(8, 64);
    void* heap = std::malloc(40);  // freed by the pool; a leak or double free would show in the sanitizer build
    pool->free(heap);
    pool->free(nullptr);
    EXPECT_EQ(pool->allocationCount(), 0);
    pool->release();
}

TEST_F(PoolTest, ReleaseEmptyRemovesOnlyTheEmptiedMiddlePool) {
    for (bool releaseEmpty : {true, false}) {
        SCOPED_TRACE(releaseEmpty);
        MemoryPool* a = newPool(8, 16, releaseEmpty);  // two blocks per pool
        std::vector<void*> blocks;
        for (int i = 0; i < 6; ++i) blocks.push_back(a->alloc(8));
        MemoryPool* b = a->nextPool();
        ASSERT_NE(b, nullptr);
        MemoryPool* c = b->nextPool();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->owns(blocks[4]));

        EXPECT_TRUE(a->tryFree(blocks[2]));
        EXPECT_TRUE(a->tryFree(blocks[3]));
        if (releaseEmpty) {
            EXPECT_EQ(a->nextPool(), c);
            EXPECT_EQ(c->previousPool(), a);
        } else {
            EXPECT_EQ(a->nextPool(), b);
        }
        EXPECT_EQ(c->allocationCount(), 2);
        EXPECT_TRUE(a->owns(blocks[5]));

        // The first pool of a chain stays, however empty.
        EXPECT_TRUE(a->tryFree(blocks[0]));
        EXPECT_TRUE(a->tryFree(blocks[1]));
        EXPECT_EQ(a->allocationCount(), 0);
        EXPECT_EQ(a->alloc(8), blocks[1]);
        a->release();
    }
}

TEST_F(PoolTest, ReportsMisuseAndKeepsGoing) {
    // A budget below one block, or blocks of no size: reported, and the pool hands out nothing
    // instead of chaining pools like it.
    std::vector<Heard> heard;
    for (auto [size, budget] : {std::pair{8, 4}, std::pair{0, 64}}) {
        MemoryPool* empty = newPool(size, budget);
        EXPECT_EQ(empty->alloc(8), nullptr);
        EXPECT_EQ(empty->nextPool(), nullptr);
        empty->release();
        heard = asserts();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard[0].expression, "mMaxNumAllocs > 0");
        EXPECT_EQ(heard[0].message, "allocChunkSize < allocMaxSize");
        EXPECT_EQ(heard[0].path, "Engine/Core/MemoryPool");
    }

    // An oversized request is reported and still served with one block.
    MemoryPool* pool = newPool(8, 64);
    void* big = pool->alloc(9);
    EXPECT_NE(big, nullptr);
    heard = asserts();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].expression, "size <= (size_t) mMaxAllocSize");

    // A free block whose link was overwritten: reported, and the request is served elsewhere.
    void* p = pool->alloc(8);
    pool->free(p);
    int stray = 0;
    void* strayPtr = &stray;
    std::memcpy(p, &strayPtr, sizeof strayPtr);
    EXPECT_EQ(pool->alloc(8), p);
    void* q = pool->alloc(8);
    EXPECT_NE(q, nullptr);
    EXPECT_NE(q, strayPtr);
    EXPECT_TRUE(pool->owns(q));
    heard = asserts();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].expression, "mCurrentMemoryPtr >= mMemory && mCurrentMemoryPtr < mMemory + mMaxAllocChunkSize");
    EXPECT_EQ(heard[0].message, "Overwritten memory in pool??");
    pool->release();
}

// ---- Indexable pool ---------------------------------------------------------------------------

TEST_F(PoolTest, IndexableHandsOutLowestFreeIndexAcrossChain) {
    MemoryPoolIndexable pool;
    pool.init(12, 40, false);
    EXPECT_EQ(pool.objectSize(), 16u);  // padded so that every block stays aligned
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(pool.alloc(12));
        EXPECT_EQ(pool.getIndexFromPtr(blocks.back()), i);
        EXPECT_EQ(addr(blocks.back()) % 8, 0u);
    }
    pool.free(blocks[5]);
    EXPECT_EQ(pool.getPtrFromIndex(5), nullptr);
    EXPECT_EQ(pool.alloc(12), blocks[5]);
    EXPECT_EQ(pool.getPtrFromIndex(5), blocks[5]);

    void* chained = pool.alloc(12);
    ASSERT_NE(pool.nextPool(), nullptr);
    EXPECT_EQ(pool.nextPool()->count(), 40);
    EXPECT_EQ(pool.getIndexFromPtr(chained), 40);
    EXPECT_EQ(pool.getPtrFromIndex(40), chained);
    EXPECT_EQ(pool.getPtrFromIndex(41), nullptr);
    EXPECT_EQ(pool.getPtrFromIndex(80), nullptr);

    for (int i = 6; i < 40; ++i) pool.free(blocks[i]);
    EXPECT_EQ(pool.getNextValidIndex(0), 0);
    EXPECT_EQ(pool.getNextValidIndex(6), 40);
    EXPECT_EQ(pool.getNextValidIndex(41), -1);
    EXPECT_EQ(pool.getNextValidIndex(200), -1);
    // Freed blocks are reused lowest index first; a block freed through the first pool is found
    // in the chained pool.
    EXPECT_EQ(pool.alloc(12), blocks[6]);
    pool.free(chained);
    EXPECT_EQ(pool.getNextValidIndex(7), -1);
    int outside = 0;
    EXPECT_EQ(pool.getIndexFromPtr(&outside), -1);
    EXPECT_TRUE(asserts().empty());
}

TEST_F(PoolTest, IndexableSkipsFullWordsAndReusesLowHoles) {
    MemoryPoolIndexable pool;
    pool.init(8, 100, false);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(pool.alloc(8));
    pool.free(blocks[70]);
    pool.free(blocks[3]);
    EXPECT_EQ(pool.alloc(8), blocks[3]);
    EXPECT_EQ(pool.alloc(8), blocks[70]);
    void* next = pool.alloc(8);
    EXPECT_EQ(pool.getIndexFromPtr(next), 100);
    for (int i = 0; i < 100; ++i) pool.setMemoryFree(i);
    EXPECT_FALSE(pool.isMemoryBusy(64));
    pool.setMemoryBusy(64);
    EXPECT_TRUE(pool.isMemoryBusy(64));
    EXPECT_EQ(pool.getNextValidIndex(0), 64);
}

TEST_F(PoolTest, IndexableReportsMisuse) {
    MemoryPoolIndexable pool;
    pool.init(8, 4, false);
    void* p = pool.alloc(8);
    pool.free(p);
    pool.free(p);
    int outside = 0;
    pool.free(&outside);
    EXPECT_EQ(pool.getPtrFromIndex(-1), nullptr);
    EXPECT_EQ(pool.getNextValidIndex(-1), -1);
    EXPECT_NE(pool.alloc(9), nullptr);
    pool.free(nullptr);
    std::vector<std::string> expressions;
    for (const Heard& h : asserts()) {
        expressions.push_back(h.expression);
        EXPECT_EQ(h.path, "Engine/Core/MemoryPoolIndexable");
    }
    EXPECT_EQ(expressions, (std::vector<std::string>{"isMemoryBusy(index)", "mNextPool != __null", "index >= 0",
                                                     "fromIndex >= 0", "size <= (size_t) mObjectSize"}));

    MemoryPoolIndexable none;
    none.init(8, 0, false);
    EXPECT_EQ(none.alloc(8), nullptr);
    EXPECT_EQ(none.nextPool(), nullptr);
}

// ---- Null pool, factories and createMemoryPool ------------------------------------------------

class PoolServer : public IClassServer, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return (iid == IID_IBase || iid == IID_IClassServer) ? const_cast<PoolServer*>(this) : nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>& out) override {
        out.push_back({CID_MemoryPoolIndexable, "vosk.zarn.MemoryPool.Indexable", &MemoryPoolIndexable::create});
        out.push_back({CID_MemoryPool, "vosk.zarn.MemoryPool.Standard", &MemoryPool::create});
        out.push_back({CID_MemoryPoolNull, "vosk.zarn.MemoryPool.Null", &MemoryPoolNull::create});
    }
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
};

// A class manager of the test's own in place of the process-wide one.
class CreatePoolTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        saved = classManager;
        manager = new ClassManager();
        classManager = manager;
        auto* server = new PoolServer();
        manager->registerServer(server);
        server->release();
    }
    void TearDown() override {
        classManager = saved;
        manager->release();
        PoolTest::TearDown();
    }
    ClassManager* saved = nullptr;
    ClassManager* manager = nullptr;
};

TEST_F(CreatePoolTest, ClassZeroUsesTheDefaultClassSetAtStartUp) {
    EXPECT_EQ(createMemoryPool(24, 24 * 1024, false, 0), nullptr);  // no default class yet
    manager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);

    IMemoryPool* pool = createMemoryPool(24, 24 * 1024, false, 0);
    ASSERT_NE(pool, nullptr);
    auto* standard = dynamic_cast<MemoryPool*>(pool);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->blockSize(), 32u);
    EXPECT_EQ(standard->maxNumAllocs(), 24 * 1024 / 32);
    void* p = pool->alloc(24, "file.cpp", 7);
    EXPECT_TRUE(standard->owns(p));
    pool->free(p, "file.cpp", 8);
    EXPECT_EQ(standard->allocationCount(), 0);
    EXPECT_EQ(pool->release(), 0);
}

TEST_F(CreatePoolTest, ClassIdChoosesTheKindAndItsMeaningOfTheSizes) {
    IMemoryPool* indexable = createMemoryPool(8, 3, false, CID_MemoryPoolIndexable);
    ASSERT_NE(dynamic_cast<MemoryPoolIndexable*>(indexable), nullptr);
    EXPECT_EQ(static_cast<MemoryPoolIndexable*>(indexable)->count(), 3);  // a block count, not bytes
    indexable->release();

    IMemoryPool* null = createMemoryPool(8, 3, false, CID_MemoryPoolNull);
    ASSERT_NE(dynamic_cast<MemoryPoolNull*>(null), nullptr);
    std::vector<void*> blocks;
    for (size_t size : {1, 8, 300, 5000}) {
        blocks.push_back(null->alloc(size));
        std::memset(blocks.back(), 0xab, size);
    }
    for (void* p : blocks) null->free(p);
    null->release();

    EXPECT_EQ(createMemoryPool(8, 64, false, 12345), nullptr);
}

TEST_F(CreatePoolTest, FactoriesAndInterfacesFollowTheComponentRules) {
    using Factory = IBase* (*)(uint32_t, IBase*);
    for (Factory create :
         {Factory(&MemoryPool::create), Factory(&MemoryPoolIndexable::create), Factory(&MemoryPoolNull::create)}) {
        IBase* pool = create(IID_IBase, nullptr);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->queryInterface(IID_IBase), pool);
        EXPECT_EQ(pool->queryInterface(IID_IMemoryPool), pool);
        EXPECT_EQ(pool->queryInterface(IID_IClassManager), nullptr);
        EXPECT_EQ(create(IID_IMemoryPool, pool), nullptr);  // outer objects are refused
        EXPECT_EQ(create(IID_IClassManager, nullptr), nullptr);
        EXPECT_EQ(pool->addRef(), 2);
        EXPECT_EQ(pool->release(), 1);
        EXPECT_EQ(pool->release(), 0);
    }
}

}  // namespace
