// This program links the replacement of the global operator new and delete.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/GlobalAllocator.h"
#include "Engine/Core/MemoryPool.h"

using namespace vosk::zarn;

namespace {

#if defined(KORRIN_SYSTEM_HEAP) && KORRIN_SYSTEM_HEAP
constexpr bool kPools = false;  // the toolchain's operators stay in place
#else
constexpr bool kPools = true;
#endif

// Made during static initialisation, before the size classes exist.
char* const gMadeBeforeSetUp = new char[16];

int ownerOf(const void* p) {
    for (int i = 0; i < memoryChunksSz.load(); ++i) {
        if (memoryChunks[i]->pool->owns(p)) return i;
    }
    return -1;
}

// Counted into an array: a vector's own buffer would be a live block.
std::array<int, kMemoryChunkCount> liveBlocks() {
    std::array<int, kMemoryChunkCount> counts{};
    for (int i = 0; i < kMemoryChunkCount; ++i) {
        int n = 0;
        for (MemoryPool* pool = memoryChunks[i]->pool; pool; pool = pool->nextPool()) n += pool->allocationCount();
        counts[i] = n;
    }
    return counts;
}

class NewDeleteTest : public ::testing::Test {
protected:
    void SetUp() override { initMemoryChunks(); }
};

TEST_F(NewDeleteTest, OperatorsUseTheSizeClassesOnTheMainThread) {
    EXPECT_EQ(ownerOf(gMadeBeforeSetUp), -1);
    delete[] gMadeBeforeSetUp;

    struct Case {
        int chunk;
        void* p;
        bool array;
    };
    std::vector<Case> cases;
    cases.push_back({0, ::operator new(0), false});
    cases.push_back({0, new char, false});
    cases.push_back({0, new char[6], true});
    cases.push_back({1, new (std::nothrow) char[8], true});
    cases.push_back({1, new (std::nothrow) double, false});
    cases.push_back({7, new char[256], true});
    cases.push_back({-1, new char[257], true});
    cases.push_back({-1, ::operator new(100000), false});
    for (const Case& c : cases) EXPECT_EQ(ownerOf(c.p), kPools ? c.chunk : -1);
    for (const Case& c : cases) {
        if (c.array) {
            delete[] static_cast<char*>(c.p);
        } else {
            ::operator delete(c.p);
        }
    }

    void* offThread = nullptr;
    std::thread([&] { offThread = ::operator new(4); }).join();
    EXPECT_EQ(ownerOf(offThread), -1);
    ::operator delete(offThread);
}

TEST_F(NewDeleteTest, ObjectsMadeOnTheMainThreadMayDieOnOthers) {
    // A std::thread's start record is made by the starting thread and destroyed by the new one;
    // strings, shared objects and plain blocks cross threads the same way.
    std::array<int, kMemoryChunkCount> before = liveBlocks();
    for (int round = 0; round < 20; ++round) {
        auto* text = new std::string("a string long enough to own a separate buffer");
        auto shared = std::make_shared<std::vector<int>>(10, round);
        auto* small = new int(round);
        std::thread worker([text, small, shared]() mutable {
            delete text;
            delete small;
            shared.reset();
        });
        shared.reset();
        worker.join();
    }
    drainReturnedBlocks();
    EXPECT_EQ(liveBlocks(), before);
}

}  // namespace
