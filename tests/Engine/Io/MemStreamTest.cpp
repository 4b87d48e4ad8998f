/*
 * Checks a memory stream, a buffering layer over a seekable stream and chained reads, comparing
 * what comes back with a computed byte pattern. For the buffering tests, a recording stream sits
 * between the buffer and a memory stream and logs the sizes asked of it, so a test sees how many
 * transfers were made as well as which bytes arrived. A small fixture fills the memory stream,
 * rewinds it and connects the layers. Streams made with new are reference counted and given back
 * with release().
 */
#include <gtest/gtest.h>

#include <numeric>

#include "AssertCapture.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using korrin_test::AssertCapture;

namespace {

// The i / 251 term keeps the pattern from repeating every 256 bytes, so data taken from the wrong
// block shows up: byte 0 is 0, byte 256 is 1 and byte 65536 is 5.
std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

TEST(MemStream, GrowthReadSkipAndLimit) {
    MemStream m;
    uint8_t ten[10] = {};
    EXPECT_EQ(m.write(ten, 10), 10u);
    // Ten bytes get room for 20, the second write fills that exactly without growing, and the 21st
    // byte doubles it to 40.
    EXPECT_EQ(m.getMaxSize(), 20u);
    EXPECT_EQ(m.write(ten, 10), 10u);
    EXPECT_EQ(m.getMaxSize(), 20u);
    EXPECT_EQ(m.write(ten, 1), 1u);
    EXPECT_EQ(m.getMaxSize(), 40u);

    MemStream r;
    auto data = pattern(30);
    r.write(data.data(), 30);
    ASSERT_TRUE(r.seek(Begin, 25));
    uint8_t out[100];
    // Only 30 - 25 = 5 bytes are left, so the read is cut short and its return value is the sole
    // sign of it.
    EXPECT_EQ(r.read(out, 100), 5u);
    EXPECT_EQ(0, memcmp(out, data.data() + 25, 5));
    EXPECT_EQ(r.getPosition(), 30u);
    EXPECT_FALSE(r.skip(1));

    MemStream l;
    l.setSizeLimit(16);
    EXPECT_EQ(l.write(ten, 10), 10u);
    // A write that would pass the limit (10 + 10 > 16) stores nothing, not even the 6 bytes that
    // would fit, and size and position stay put.
    EXPECT_EQ(l.write(ten, 10), 0u);
    EXPECT_EQ(l.getSize(), 10u);
    EXPECT_EQ(l.getPosition(), 10u);
}

TEST(MemStream, SetSizeAndSeek) {
    MemStream m;
    auto data = pattern(20);
    m.write(data.data(), 20);
    m.seek(Begin, 10);
    EXPECT_TRUE(m.seek(Current, -4));
    EXPECT_EQ(m.getPosition(), 6u);
    EXPECT_FALSE(m.seek(End, 1));
    EXPECT_EQ(m.getPosition(), 6u);
    m.setSize(10);
    m.seek(Begin, 8);
    // Shrinking below the position, 8 here, pulls the position back to the new end.
    m.setSize(5);
    EXPECT_EQ(m.getSize(), 5u);
    EXPECT_EQ(m.getPosition(), 5u);
    // The casts name the base that is meant, since an object with several bases can hold them at
    // different addresses.
    EXPECT_EQ(m.queryInterface(IID_IAsyncStream), static_cast<IAsyncStream*>(&m));
    EXPECT_EQ(m.queryInterface(IID_IMemMapStream), static_cast<IMemStream*>(&m));
    EXPECT_EQ(m.queryInterface(IID_IBufferedStream), nullptr);
}

// A seekable stream over a memory stream that records the size of every read and write.
class Recorder : public INonlinearStream, public RefCounted {
public:
    // The recorder holds the reference that comes with new and releases it in its destructor.
    // Tests reach through this member to see the position beneath the buffer.
    MemStream* mem = new MemStream();
    std::vector<uint32_t> reads, writes;
    ~Recorder() override { mem->release(); }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // Hands out this same object without adding a reference for the caller.
        if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream) return const_cast<Recorder*>(this);
        return nullptr;
    }
    uint32_t read(void* b, uint32_t n) override {
        // Logs the size asked for, not the size delivered, so a read that comes up short near the
        // end is still listed in full.
        reads.push_back(n);
        return mem->read(b, n);
    }
    uint32_t write(const void* b, uint32_t n) override {
        writes.push_back(n);
        return mem->write(b, n);
    }
    bool skip(uint32_t n) override { return mem->skip(n); }
    uint32_t getAvailableBytes() override { return mem->getAvailableBytes(); }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return true; }
    bool canWrite() override { return true; }
    bool seek(SeekOrigin o, int off) override { return mem->seek(o, off); }
    uint32_t getPosition() override { return mem->getPosition(); }
    uint32_t getSize() override { return mem->getSize(); }
};

// Owns one reference to each layer. The buffer has to go first, because releasing it writes
// gathered bytes into the recorder.
struct Buffered {
    Recorder* inner = new Recorder();
    BufferedStream* buf = new BufferedStream();
    explicit Buffered(size_t size) {
        auto data = pattern(size);
        if (size) inner->mem->write(data.data(), static_cast<uint32_t>(size));
        // Filling the stream left its position at the end; without this the first read would find
        // nothing.
        inner->mem->seek(Begin, 0);
        buf->setStream(inner);
    }
    ~Buffered() {
        if (buf) buf->release();
        inner->release();
    }
};

TEST(BufferedStream, ReadsAheadInWholeBlocks) {
    Buffered b(200000);
    auto data = pattern(200000);
    std::vector<uint8_t> out(70000);
    EXPECT_EQ(b.buf->read(out.data(), 100), 100u);
    // A request for 100 bytes fetches a full block of 65536, while position and available bytes go
    // on counting from 100.
    EXPECT_EQ(b.inner->reads, std::vector<uint32_t>({65536}));
    EXPECT_EQ(b.buf->getPosition(), 100u);
    EXPECT_EQ(b.buf->getAvailableBytes(), 199900u);
    EXPECT_EQ(0, memcmp(out.data(), data.data(), 100));

    // A seek from the current position lands on the logical position; the next read refills there.
    EXPECT_TRUE(b.buf->seek(Current, 50));
    // Reading ahead had left the inner stream at 65536, so passing the offset straight down would
    // have ended at 65586.
    EXPECT_EQ(b.inner->mem->getPosition(), 150u);
    EXPECT_EQ(b.buf->read(out.data(), 10), 10u);
    EXPECT_EQ(0, memcmp(out.data(), data.data() + 150, 10));
    EXPECT_EQ(b.inner->reads.back(), 65536u);
    // 160 + 300000 lies past the end, so the seek is refused and the position kept.
    EXPECT_FALSE(b.buf->seek(Current, 300000));
    EXPECT_EQ(b.buf->getPosition(), 160u);

    // Reading across the buffered tail and past the end returns what exists.
    EXPECT_TRUE(b.buf->seek(Begin, 199990));
    EXPECT_EQ(b.buf->read(out.data(), 100), 10u);
    EXPECT_EQ(0, memcmp(out.data(), data.data() + 199990, 10));
    EXPECT_EQ(b.buf->read(out.data(), 100), 0u);
}

TEST(BufferedStream, LargeReadsBypassTheBuffer) {
    Buffered b(200000);
    auto data = pattern(200000);
    std::vector<uint8_t> out(140000);
    EXPECT_EQ(b.buf->read(out.data(), 70000), 70000u);
    // 70000 bytes exceed the 65536-byte block, so they are asked for in one piece.
    EXPECT_EQ(b.inner->reads, std::vector<uint32_t>({70000}));
    // A small read, then a read larger than the buffer: the unread tail is used first.
    b.buf->read(out.data(), 10);
    // The small read left 65526 bytes buffered from 70010 on; the remaining 4474 have to follow
    // them without a gap.
    EXPECT_EQ(b.buf->read(out.data(), 70000), 70000u);
    EXPECT_EQ(0, memcmp(out.data(), data.data() + 70010, 70000));
    EXPECT_EQ(b.buf->getPosition(), 140010u);
    EXPECT_TRUE(b.buf->skip(10));
    EXPECT_EQ(b.buf->getPosition(), 140020u);
}

TEST(BufferedStream, WritesAreGatheredAndFlushed) {
    Buffered b(0);
    auto data = pattern(80000);
    EXPECT_EQ(b.buf->write(data.data(), 40000), 40000u);
    EXPECT_TRUE(b.inner->writes.empty());
    EXPECT_EQ(b.buf->write(data.data() + 40000, 40000), 40000u);
    // Both writes together, 80000 bytes, do not fit in 65536, so the first is passed down and the
    // second waits.
    EXPECT_EQ(b.inner->writes, std::vector<uint32_t>({40000}));
    b.buf->release();
    // Cleared so that the fixture's destructor does not release the buffer a second time.
    b.buf = nullptr;
    EXPECT_EQ(b.inner->writes, std::vector<uint32_t>({40000, 40000}));
    EXPECT_EQ(0, memcmp(b.inner->mem->getPtr(), data.data(), 80000));
}

TEST(BufferedStream, CloneAndMissingStreamAreReported) {
    AssertCapture capture;
    auto* b = new BufferedStream();
    uint8_t x;
    EXPECT_EQ(b->read(&x, 1), 0u);
    EXPECT_EQ(b->clone(), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: BufferedStream doesn't support cloning yet"), std::string::npos);
    // With no stream set, the read returns 0 and reports this check. It runs before clone(), hence
    // index 0.
    EXPECT_EQ(capture.get().at(0).expression, "m_stream != __null");
    b->release();
}

TEST(AsyncMultiStream, ChainsOperationsOnAMemoryStream) {
    AssertCapture capture;
    auto* mem = new MemStream();
    auto data = pattern(64);
    mem->write(data.data(), 64);
    AsyncMultiStreamer streamer;
    IAsyncMultiStream* multi = streamer.beginMultiStream(mem);
    // There is nothing to start until an operation has been added.
    EXPECT_FALSE(multi->start());
    uint8_t a[8], b[16], c[4];
    EXPECT_EQ(multi->addRead(a, 0, 8), 0);
    EXPECT_EQ(multi->addRead(b, 8, 16), 1);
    EXPECT_EQ(multi->addRead(c, 60, 4), 2);
    EXPECT_TRUE(multi->start());
    EXPECT_TRUE(multi->isCompleted());
    // Once started, the chain takes no further operations and answers -1 in place of an index.
    EXPECT_EQ(multi->addRead(a, 0, 1), -1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(multi->isOpCompleted(i));
    EXPECT_EQ(multi->getBytesTransferred(0), 8u);
    EXPECT_EQ(multi->getBytesTransferred(1), 16u);
    EXPECT_EQ(multi->getBytesTransferred(2), 4u);
    EXPECT_EQ(0, memcmp(b, data.data() + 8, 16));
    EXPECT_EQ(0, memcmp(c, data.data() + 60, 4));
    streamer.endMultiStream(multi);
    multi->release();
    mem->release();
}

}  // namespace
