// The memory vertex and index blocks: strides, aligned index storage, dynamic growth, the
// assertions they report and the ranges they refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/RendMisc/RenderBlocks.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;

namespace {

// Collects the assertions reported while it lives, as "path:line expression".
struct AssertLog {
    // record is static and has no object to write to, so the log is static too. It outlives a
    // single AssertLog, and two alive at once would share it.
    static inline std::vector<std::string> lines;
    static void record(DebugType, const std::string&, const std::string&, int line, const std::string& expression,
                       const std::string&, const std::string& sourcePath) {
        lines.push_back(sourcePath + ":" + std::to_string(line) + " " + expression);
    }
    AssertLog() {
        // Clearing comes before the callback is set, so entries left by an earlier test are gone
        // when the first report can arrive.
        lines.clear();
        setDebugCallback(DTAssert, &record);
        turnOnAllDebug(DTAssert);
    }
    ~AssertLog() {
        // The flush has to come before the callback is removed, so that reports still pending
        // reach record.
        Debug::flushPending();
        setDebugCallback(DTAssert, nullptr);
    }
    std::vector<std::string> take() {
        Debug::flushPending();
        std::vector<std::string> r;
        // Swapping with an empty vector returns the entries and resets the log in one go, so a
        // call answers just what was reported since the previous one.
        r.swap(lines);
        return r;
    }
};

template <class T>
struct Held {
    // Holds the one reference a new block starts with. The destructor gives it back also when a
    // fatal check leaves the test early.
    T* block = new T();
    ~Held() { block->release(); }
    T* operator->() { return block; }
};

constexpr unsigned bit(int n) { return 1u << n; }

// Within a group the lowest set bit decides: bit 25 alone counts 16 bytes, but beside bit 9 it
// adds nothing and the stride is 4. Bits that stand for no component add 0. With all 32 bits set
// the stride is 120, not the sum over every bit.
TEST(RenderBlocks, StrideAddsComponentsAndTheFirstBitOfEachGroup) {
    const struct {
        unsigned format;
        unsigned stride;
    } cases[] = {
        {bit(0) | bit(4) | bit(6) | bit(9), 32},
        {bit(9) | bit(25), 4},
        {bit(25), 16},
        {bit(1), 0},
        {0x411, 32},
        {0x2451, 44},
        {bit(2) | bit(21) | bit(22) | bit(23) | bit(24) | bit(29) | bit(8), 16 + 4 + 8 + 12 + 16 + 16 + 4},
        {bit(13) | bit(14) | bit(17) | bit(27) | bit(28), 8 + 12 + 16},
        {bit(1) | bit(3) | bit(5) | bit(7) | bit(30) | bit(31), 0},
        {0xffffffffu, 12 + 16 + 4 + 8 + 12 + 16 + 16 + 12 + 4 + 4 + 4 * 4},
    };
    for (const auto& c : cases) EXPECT_EQ(getStride(c.format), c.stride) << std::hex << c.format;
}

TEST(RenderBlocks, IndexBlockStorageIsAlignedAndSized) {
    AssertLog log;
    // Small and odd counts give sizes that are no multiple of 16, such as 3 * 2 = 6 bytes, so the
    // alignment cannot come from the size.
    for (unsigned count : {1u, 3u, 10u, 77u}) {
        Held<MemIndexBlock> b;
        ASSERT_TRUE(b->create(0, IndexFormat32, count));
        EXPECT_EQ(b->getIndexStride(), 4u);
        EXPECT_EQ(b->getSizeBytes(), 4 * count);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b->getData()) % 16, 0u);
        ASSERT_TRUE(b->create(0, IndexFormat16, count));  // a new storage replaces the old
        EXPECT_EQ(b->getIndexStride(), 2u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b->getData()) % 16, 0u);
        EXPECT_EQ(b->getIndexFormat(), 0u);
    }
    EXPECT_TRUE(log.take().empty());

    Held<MemIndexBlock> b;
    // A count of zero is reported but not refused: create still answers true.
    EXPECT_TRUE(b->create(0, IndexFormat16, 0));
    EXPECT_EQ(log.take(), std::vector<std::string>{"Engine/RendMisc/MemIndexBlock:103 m_indexCount > 0"});
}

TEST(RenderBlocks, UpdateCopiesTheRangeOrTheWholeBlockAndRefusesOverruns) {
    AssertLog log;
    Held<MemIndexBlock> b;
    ASSERT_TRUE(b->create(0, IndexFormat16, 4));
    const uint16_t source[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(b->update(source, 0, 0));  // size 0: the whole block, 8 bytes
    EXPECT_EQ(std::memcmp(b->getData(), source, 8), 0);
    // Offset and size are in bytes: two bytes at offset 6 are index 3, and source + 4 points at
    // the value 5.
    EXPECT_TRUE(b->update(source + 4, 6, 2));
    EXPECT_EQ(static_cast<uint16_t*>(b->getData())[3], 5);
    EXPECT_TRUE(log.take().empty());

    // Past the end, an offset near 4 GiB that would wrap in 32 bits, or a whole-block copy at an
    // offset: refused, nothing copied.
    const struct { unsigned offset, size; } overruns[] = {{6, 4}, {0xfffffffeu, 4}, {2, 0}, {9, 0}};
    // The block has 8 bytes. 6 + 4 ends at 10; 0xfffffffe + 4 would wrap to 2 in 32 bits and look
    // valid; size 0 stands for all 8 bytes, which end at 10 from offset 2 and start past the end
    // from offset 9.
    for (const auto& o : overruns) {
        EXPECT_FALSE(b->update(source, o.offset, o.size)) << o.offset << " " << o.size;
        void* p = nullptr;
        // Size 0 as "the whole block" is a rule of update, so lock is tried with real sizes alone.
        if (o.size != 0) {
            EXPECT_FALSE(b->lock(&p, o.offset, o.size)) << o.offset << " " << o.size;
        }
        // A refused lock leaves the caller's pointer untouched.
        EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(static_cast<uint16_t*>(b->getData())[0], 1);
    EXPECT_EQ(static_cast<uint16_t*>(b->getData())[3], 5);
    EXPECT_FALSE(log.take().empty());

    void* p = nullptr;
    // 4 + 4 = 8 ends exactly at the last byte, which is still inside.
    EXPECT_TRUE(b->lock(&p, 4, 4));
    EXPECT_EQ(p, static_cast<uint8_t*>(b->getData()) + 4);
    EXPECT_TRUE(b->unlock());
}

TEST(RenderBlocks, DynamicIndexBlockGrowsAndNeverShrinks) {
    AssertLog log;
    Held<MemIndexBlock> b;
    ASSERT_TRUE(b->create(BlockFormatDynamic, IndexFormat16, 100));
    EXPECT_EQ(b->getNumIndices(), 100u);
    EXPECT_EQ(b->getData(), nullptr);  // storage comes with the first use

    void* p = nullptr;
    // The request is 64 bytes, but the storage is made for all 100 indexes, 200 bytes, so the
    // count stays.
    EXPECT_TRUE(b->lock(&p, 0, 64));
    EXPECT_EQ(b->getNumIndices(), 100u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    std::memset(p, 0xab, 200);  // the whole room of 100 indexes is there
    // 400 bytes exceed the 200 there are, so the block grows to 400 / 2 = 200 indexes. The smaller
    // lock after it keeps that size.
    EXPECT_TRUE(b->lock(&p, 0, 400));
    EXPECT_EQ(b->getNumIndices(), 200u);
    EXPECT_EQ(b->getSizeBytes(), 400u);
    std::memset(p, 0xcd, 400);
    EXPECT_TRUE(b->lock(&p, 0, 40));
    EXPECT_EQ(b->getNumIndices(), 200u);
    EXPECT_TRUE(log.take().empty());

    std::vector<uint8_t> source(800, 7);
    // update grows a dynamic block in the same way as lock: 800 bytes make 400 indexes.
    EXPECT_TRUE(b->update(source.data(), 0, 800));
    EXPECT_EQ(b->getNumIndices(), 400u);
    EXPECT_EQ(static_cast<uint8_t*>(b->getData())[799], 7);

    // Misuse is reported and the call goes on where that is safe; an offset is still bounded.
    EXPECT_TRUE(b->lock(&p, 0, 0));
    // Growing follows the size and not the offset: 800 bytes fit, but 8 + 800 = 808 does not, so
    // the copy is refused.
    EXPECT_FALSE(b->update(source.data(), 8, 800));
    const std::vector<std::string> reported = log.take();
    // The lock of size 0 gives the first report; the update gives the other two, one for its
    // nonzero offset and one for the bound.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "Engine/RendMisc/MemIndexBlock:34 size > 0");
    EXPECT_EQ(reported[1], "Engine/RendMisc/MemIndexBlock:51 offset == 0");
    EXPECT_NE(reported[2].find("offset + size <= sizeBytes"), std::string::npos) << reported[2];
}

TEST(RenderBlocks, VertexBlockSizesItselfByTheStride) {
    AssertLog log;
    Held<MemVertexBlock> b;
    // The stride is 12 + 12 + 4 + 4 = 32 bytes, so three vertices take 96. The first argument is
    // kept as given.
    ASSERT_TRUE(b->create(5, bit(0) | bit(4) | bit(6) | bit(9), 3));
    EXPECT_EQ(b->getVertexStride(), 32u);
    EXPECT_EQ(b->getSizeBytes(), 96u);
    EXPECT_EQ(b->getNumVertices(), 3u);
    EXPECT_EQ(b->getBlockFormat(), 5u);
    std::vector<uint8_t> source(96);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i);
    EXPECT_TRUE(b->update(source.data(), 0, 0));
    EXPECT_EQ(std::memcmp(b->getData(), source.data(), 96), 0);
    void* p = nullptr;
    // 32 + 64 = 96 just fits; one byte further, 33 + 64 = 97, is refused.
    EXPECT_TRUE(b->lock(&p, 32, 64));
    EXPECT_EQ(*static_cast<uint8_t*>(p), 32);
    EXPECT_FALSE(b->lock(&p, 33, 64));
    EXPECT_FALSE(b->update(source.data(), 90, 8));
    EXPECT_TRUE(b->unlock(false));
    // Throws away the reports of the two refused calls, so that the next take shows those of the
    // empty create alone.
    log.take();

    ASSERT_TRUE(b->create(0, bit(0), 0));
    EXPECT_EQ(b->getSizeBytes(), 0u);
    EXPECT_EQ(log.take(), std::vector<std::string>{"Engine/RendMisc/MemVertexBlock:143 vertexCount > 0"});

    // A block of 4 GiB or more is refused and the old one stays.
    ASSERT_TRUE(b->create(0, bit(0), 2));
    // 120 bytes times 2^30 vertices is a multiple of 4 GiB and would be 0 in 32 bits, so the size
    // has to be worked out in something wider before it is checked.
    EXPECT_FALSE(b->create(0, 0xffffffffu, 0x40000000u));
    EXPECT_EQ(b->getNumVertices(), 2u);
    EXPECT_EQ(b->getSizeBytes(), 24u);
    Held<MemIndexBlock> ib;
    // 4 * 2^30 bytes is exactly 4 GiB, the smallest refused size. It is tried on a block without
    // storage and again on one holding 10 indexes, which must survive.
    EXPECT_FALSE(ib->create(0, IndexFormat32, 0x40000000u));
    EXPECT_TRUE(ib->create(0, IndexFormat16, 10));
    EXPECT_FALSE(ib->create(0, IndexFormat32, 0x40000000u));
    EXPECT_EQ(ib->getNumIndices(), 10u);
    EXPECT_FALSE(log.take().empty());
}

}  // namespace
