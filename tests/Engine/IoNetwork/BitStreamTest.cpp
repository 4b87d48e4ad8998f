#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"

using vosk::zarn::io::BitStream;
using vosk::zarn::io::BSPosition;

namespace {

// Captures channel output for one test.
struct ChannelCapture {
    std::ostringstream out;
    ChannelCapture() { vosk::zarn::setChannelStream(&out); }
    ~ChannelCapture() { vosk::zarn::setChannelStream(nullptr); }
    std::string text() const { return out.str(); }
};

// The written bits as a '0'/'1' string in stream order (bit 0 first).
std::string bitsOf(const BitStream& s) {
    std::string r;
    for (uint32_t i = 0; i < s.getBitSize(); ++i) r += ((s.getData()[i / 8] >> (i % 8)) & 1) ? '1' : '0';
    return r;
}

// A value's n low bits in stream order (least significant first).
std::string lsbFirst(uint64_t v, unsigned n) {
    std::string r;
    for (unsigned i = 0; i < n; ++i) r += ((v >> i) & 1) ? '1' : '0';
    return r;
}

constexpr float kStep = 1.0f / 1024.0f;

void toRead(BitStream& s) {
    BSPosition p{0, BitStream::ReadMode};
    s.setMode(BitStream::ReadMode);
    ASSERT_TRUE(s.setPosition(p));
}

}  // namespace

TEST(BitStream, PacksLeastSignificantFirstAndKeepsNeighbouringBits) {
    BitStream s(4);
    s.writeUInt(5, 3);
    s.writeUInt(3, 5);
    EXPECT_EQ(s.getData()[0], 0x1D);
    EXPECT_EQ(s.getBitSize(), 8u);
    EXPECT_EQ(s.getByteSize(), 1u);

    // A single bit written at position 7 of a byte leaves bits 0..6 and later bytes alone.
    unsigned char buffer[3] = {0x55, 0xAA, 0x33};
    BitStream t(buffer, 3);
    buffer[0] = 0x55, buffer[1] = 0xAA, buffer[2] = 0x33;  // init zeroes the buffer
    t.skipBits(7);
    unsigned char one = 1;
    ASSERT_TRUE(t.writeBits(&one, 1));
    EXPECT_EQ(buffer[0], 0xD5);
    EXPECT_EQ(buffer[1], 0xAA);
    EXPECT_EQ(buffer[2], 0x33);

    // Unaligned multi-byte values round-trip and readBits zero-fills only ceil(n/8) bytes.
    BitStream u(16);
    u.writeUInt(1, 1);
    u.writeUInt(0xABCDE, 20);
    u.writeUInt(0xFFFFFFFF, 32);
    toRead(u);
    EXPECT_EQ(u.readUInt(1), 1u);
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(u.readBits(out, 20));
    EXPECT_EQ(out[0], 0xDE);
    EXPECT_EQ(out[1], 0xBC);
    EXPECT_EQ(out[2], 0x0A);
    EXPECT_EQ(out[3], 0xEE);
    EXPECT_EQ(u.readUInt(32), 0xFFFFFFFFu);
    EXPECT_FALSE(u.hasError());
}

// Typed values take a word-wide path inside the buffer and a byte-wise one near its end: at every
// bit position and width both must leave the same bytes as writeBits, and read back as readBits.
TEST(BitStream, TypedValuesMatchPlainBitsAtEveryPositionUpToTheBufferEnd) {
    constexpr uint32_t kBytes = 13;
    unsigned char pattern[kBytes];
    for (uint32_t i = 0; i < kBytes; ++i) pattern[i] = static_cast<unsigned char>(0x5A ^ (i * 37));
    for (uint32_t n : {1u, 3u, 8u, 13u, 25u, 31u, 32u}) {
        for (uint32_t pos = 0; pos + n <= kBytes * 8; ++pos) {
            const uint32_t value = 0xDEADBEEFu ^ (pos * 2654435761u);
            unsigned char typed[kBytes], plain[kBytes];
            BitStream a(typed, kBytes), b(plain, kBytes);
            std::memcpy(typed, pattern, kBytes);
            std::memcpy(plain, pattern, kBytes);
            a.skipBits(pos);
            b.skipBits(pos);
            a.writeUInt(value, n);
            const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                            static_cast<unsigned char>(value >> 16),
                                            static_cast<unsigned char>(value >> 24)};
            ASSERT_TRUE(b.writeBits(bytes, n));
            ASSERT_EQ(std::memcmp(typed, plain, kBytes), 0) << n << " bits at " << pos;
            ASSERT_EQ(a.getWritePos(), pos + n);
            ASSERT_EQ(a.getBitSize(), b.getBitSize());

            toRead(a);
            toRead(b);
            a.skipBits(pos);
            b.skipBits(pos);
            unsigned char out[4] = {};
            ASSERT_TRUE(b.readBits(out, n));
            const uint32_t expected =
                uint32_t(out[0]) | (uint32_t(out[1]) << 8) | (uint32_t(out[2]) << 16) | (uint32_t(out[3]) << 24);
            ASSERT_EQ(a.readUInt(n), expected) << n << " bits at " << pos;
            ASSERT_EQ(a.getReadPos(), pos + n);
            ASSERT_FALSE(a.hasError());
        }
    }
}

// A relative vector of each class, written or referenced, at every bit position of a buffer of
// other bits and past its end or its limit, leaves the bytes, positions and error that its class
// and three steps (for class 0 the three floats) written field by field leave.
TEST(BitStream, RelativeVectorsMatchTheirFieldsAtEveryPositionAndAtTheEnd) {
    struct Case {
        const char* name;
        bool high;
        float to[3];
        float precision;
        uint32_t kind, bits;
        int32_t steps[3];
    };
    const Case cases[] = {
        {"class 3", false, {1.0f, -1.0f, 0.5f}, kStep, 3, 12, {1024, -1024, 512}},
        {"class 2", false, {0.0f, -20.0f, 3.0f}, kStep, 2, 16, {0, -20480, 3072}},
        {"class 1", false, {-7.0f, 1.0f, 100.0f}, kStep, 1, 20, {-7168, 1024, 102400}},
        {"high class 3", true, {-1.0f, 0.5f, 0.25f}, 1.0f / 64.0f, 3, 8, {-64, 32, 16}},
        // Too far for the classes: the class and the three floats.
        {"class 0", false, {9000.0f, -1.5f, 2.0f}, kStep, 0, 32, {}},
    };
    constexpr uint32_t kBytes = 24;
    unsigned char pattern[kBytes];
    for (uint32_t i = 0; i < kBytes; ++i) pattern[i] = static_cast<unsigned char>(0xA5 ^ (i * 29));
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        for (uint32_t limit : {0u, 17u}) {
            for (uint32_t pos = 0; pos <= kBytes * 8; ++pos) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << pos << ", limit " << limit);
                // The referenced write (against the origin) too: where the stream grants its
                // largest vector it is put in without the checks of each write.
                unsigned char packed[kBytes], fields[kBytes], referenced[kBytes];
                BitStream a(packed, kBytes), b(fields, kBytes), r(referenced, kBytes);
                for (unsigned char* bytes : {packed, fields, referenced})
                    std::memcpy(bytes, pattern, kBytes);  // init clears the buffer
                for (BitStream* s : {&a, &b, &r}) {
                    if (limit != 0) s->setByteLimit(limit);
                    s->skipBits(pos);
                    s->clearError();
                }
                r.setReference(origin[0], origin[1], origin[2]);
                const int kind = c.high ? a.writeHighCompressedVector(c.to, origin, c.precision)
                                        : a.writeCompressedVector(c.to, origin, c.precision);
                if (!c.high) r.writeReferencedVector(c.to, c.precision);
                b.writeUInt(c.kind, 2);
                if (c.kind == 0)
                    b.writeFullVector(c.to[0], c.to[1], c.to[2]);
                else
                    for (int32_t step : c.steps) b.writeSInt(step, c.bits);
                EXPECT_EQ(kind, static_cast<int>(c.kind));
                for (const BitStream* s : {&a, &r}) {
                    if (s == &r && c.high) continue;
                    ASSERT_EQ(std::memcmp(s->getData(), fields, kBytes), 0);
                    ASSERT_EQ(s->getWritePos(), b.getWritePos());
                    ASSERT_EQ(s->getBitSize(), b.getBitSize());
                    ASSERT_EQ(s->getErrorCode(), b.getErrorCode());
                }
            }
        }
    }
}

// A quaternion of each kind (unit, negative w, a part not a number, parts out of range that are
// scaled back, infinite ones that are not, a w not a number or whose sign the scaling takes away,
// the narrowest and the widest fields), at every bit position of a buffer of other
// bits and past its end or its limit, leaves the bytes, positions and error that its sign bit and
// three signed floats of the parts (not a number as 0) written field by field leave; a full vector
// of the same parts after it leaves what their three floats leave; so too while the streams keep
// a gap list or write redirected.
TEST(BitStream, QuaternionsAndFullVectorsMatchTheirFieldsAtEveryPositionAndAtTheEnd) {
    struct Case {
        const char* name;
        float q[4];  // x, y, z, w
        uint32_t bits;
        float parts[3];  // the parts as sent
        bool negative;   // the sign sent
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"unit in 16", {0.0f, 0.6f, 0.0f, -0.8f}, 16, {0.0f, 0.6f, 0.0f}, true},
        {"edges in 4", {1.0f, 0.0f, -1.0f, -0.0001f}, 4, {1.0f, 0.0f, -1.0f}, true},
        {"not a number in 8", {nan, 0.5f, -0.5f, 0.5f}, 8, {0.0f, 0.5f, -0.5f}, false},
        {"scaled back in 12", {2.0f, 0.0f, 0.0f, 0.0f}, 12, {1.0f, 0.0f, 0.0f}, false},
        {"one bit", {-0.25f, 0.25f, 0.9f, 0.1f}, 1, {-0.25f, 0.25f, 0.9f}, false},
        {"whole words", {-0.3f, 0.7f, 0.1f, 0.6f}, 32, {-0.3f, 0.7f, 0.1f}, false},
        {"one word exactly in 21", {0.3f, -0.7f, 0.2f, -0.6f}, 21, {0.3f, -0.7f, 0.2f}, true},
        {"just past a word in 22", {-0.9f, 0.1f, 0.4f, 0.1f}, 22, {-0.9f, 0.1f, 0.4f}, false},
        {"infinite, not scaled, in 10", {-inf, 0.5f, inf, -0.5f}, 10, {-1.0f, 0.5f, 1.0f}, true},
        {"w not a number in 9", {0.5f, -0.5f, 0.5f, nan}, 9, {0.5f, -0.5f, 0.5f}, false},
        {"w's sign lost in scaling in 6", {-3.0f, 0.0f, 0.0f, -1e-45f}, 6, {-1.0f, 0.0f, 0.0f}, false},
    };
    constexpr uint32_t kBytes = 24;
    unsigned char pattern[kBytes];
    for (uint32_t i = 0; i < kBytes; ++i) pattern[i] = static_cast<unsigned char>(0x5A ^ (i * 37));
    ChannelCapture capture;  // the scaled case's line
    enum Mode { Plain, Gaps, Redirected };
    for (const Case& c : cases) {
        for (const auto& [limit, mode] : {std::pair{0u, Plain}, {17u, Plain}, {0u, Gaps}, {0u, Redirected}}) {
            for (uint32_t pos = 0; pos <= kBytes * 8; ++pos) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << pos << ", limit " << limit << ", mode " << mode);
                unsigned char packed[kBytes], fields[kBytes];
                BitStream a(packed, kBytes), b(fields, kBytes);
                std::vector<BitStream::Gap> gaps;
                for (unsigned char* bytes : {packed, fields}) std::memcpy(bytes, pattern, kBytes);
                for (BitStream* s : {&a, &b}) {
                    if (limit != 0) s->setByteLimit(limit);
                    s->skipBits(pos);
                    s->clearError();
                    BSPosition here;
                    s->getPosition(here);
                    if (mode == Gaps) s->setGaps(&gaps);
                    if (mode == Redirected) s->setWritePosition(here);
                }
                a.writeQuaternion(c.q[0], c.q[1], c.q[2], c.q[3], c.bits);
                b.writeBool(c.negative);
                for (float part : c.parts) b.writeSignedFloat(part, c.bits);
                // A full vector of the case's parts after it: their three floats' bits.
                a.writeFullVector(c.q[0], c.q[1], c.q[2]);
                for (int i = 0; i < 3; ++i) b.writeFloat(c.q[i]);
                ASSERT_EQ(std::memcmp(packed, fields, kBytes), 0);
                ASSERT_EQ(a.getWritePos(), b.getWritePos());
                ASSERT_EQ(a.getBitSize(), b.getBitSize());
                ASSERT_EQ(a.getErrorCode(), b.getErrorCode());
            }
        }
    }
}

// Going back to an earlier size clears exactly the bits between the two sizes, whatever the
// bytes around them hold.
TEST(BitStream, RewindClearsOnlyTheBitsPastTheRestoredSize) {
    constexpr uint32_t kBytes = 6;
    for (uint32_t to = 1; to <= kBytes * 8; ++to) {
        for (uint32_t from = 0; from < to; ++from) {
            unsigned char buffer[kBytes];
            BitStream s(buffer, kBytes);
            std::memset(buffer, 0xFF, kBytes);
            s.skipBits(to);
            s.rewind(BSPosition{from, BitStream::WriteMode}, from);
            ASSERT_EQ(s.getBitSize(), from);
            for (uint32_t bit = 0; bit < kBytes * 8; ++bit)
                ASSERT_EQ((buffer[bit / 8] >> (bit % 8)) & 1, bit >= from && bit < to ? 0 : 1)
                    << "bit " << bit << " after going back from " << to << " to " << from;
        }
    }
}

TEST(BitStream, OverrunsSetErrorsAndMoveNothing) {
    ChannelCapture capture;
    {
        BitStream s(4);
        s.writeUInt(0xFFFFFFFF, 32);
        EXPECT_FALSE(s.hasError());
        unsigned char one = 1;
        EXPECT_FALSE(s.writeBits(&one, 1));
        EXPECT_EQ(s.getErrorCode(), 1);
        EXPECT_EQ(s.getWritePos(), 32u);
        // Every later write fails until the error is cleared.
        BSPosition start{0, BitStream::WriteMode};
        s.setPosition(start);
        EXPECT_FALSE(s.writeBits(&one, 1));
        s.clearError();
        EXPECT_TRUE(s.writeBits(&one, 1));
    }
    {
        BitStream s(4);
        s.setByteLimit(2);
        s.writeUInt(0xFFFF, 16);
        EXPECT_FALSE(s.hasError());
        s.writeBool(true);
        EXPECT_EQ(s.getErrorCode(), 1);
        s.clearError();
        s.setByteLimit(0);
        s.writeBool(true);
        EXPECT_FALSE(s.hasError());
    }
    {
        BitStream s(4);
        s.writeUInt(0xAB, 8);
        toRead(s);
        unsigned char out[2] = {0x77, 0x77};
        EXPECT_FALSE(s.readBits(out, 12));
        EXPECT_EQ(s.getErrorCode(), 2);
        EXPECT_EQ(s.getReadPos(), 0u);
        EXPECT_EQ(out[0], 0x77);
        // Typed reads report the underrun and yield 0; reads go on after an error.
        s.clearError();
        s.skipBits(4);
        EXPECT_EQ(s.readUInt(8), 0u);
        EXPECT_NE(capture.text().find("\nFORMAT_ERROR: Buffer underrun numBits 8"), std::string::npos);
        EXPECT_EQ(s.readUInt(4), 0xAu);
        s.skipBits(1);
        EXPECT_EQ(s.getErrorCode(), 2);
    }
    {
        BitStream s(2);
        s.setByteSize(3);
        EXPECT_EQ(s.getBitSize(), 0u);
        EXPECT_NE(capture.text().find("\nSTREAM_ERROR: Invalid size set"), std::string::npos);
        s.skipBits(17);
        EXPECT_EQ(s.getErrorCode(), 1);
    }
}

TEST(BitStream, EncodingsGiveExactBits) {
    ChannelCapture capture;
    struct Case {
        const char* name;
        void (*write)(BitStream&);
        std::string bits;
    };
    const std::vector<Case> cases = {
        {"bool true", [](BitStream& s) { s.writeBool(true); }, "1"},
        {"ranged 5 in [0,8] uses 4 bits", [](BitStream& s) { s.writeRanged(5, 0, 8); }, lsbFirst(5, 4)},
        {"ranged 65 in [0,64] uses 7 bits", [](BitStream& s) { s.writeRanged(65 - 1, 0, 64); }, lsbFirst(64, 7)},
        {"signed int -5 in 6 bits", [](BitStream& s) { s.writeSInt(-5, 6); }, "1" + lsbFirst(5, 5)},
        {"signed int 7 in 4 bits", [](BitStream& s) { s.writeSInt(7, 4); }, "0" + lsbFirst(7, 3)},
        {"raw float 1.0", [](BitStream& s) { s.writeFloat(1.0f); }, lsbFirst(0x3F800000u, 32)},
        {"unsigned float 1.0 in 8", [](BitStream& s) { s.writeUnsignedFloat(1.0f, 8); }, lsbFirst(255, 8)},
        {"unsigned float 0.5 in 8", [](BitStream& s) { s.writeUnsignedFloat(0.5f, 8); }, lsbFirst(127, 8)},
        {"unsigned float 1.0 in 32", [](BitStream& s) { s.writeUnsignedFloat(1.0f, 32); }, lsbFirst(0xFFFFFFFFu, 32)},
        {"signed float 0 in 16", [](BitStream& s) { s.writeSignedFloat(0.0f, 16); }, lsbFirst(32767, 16)},
        {"signed float -1 in 8", [](BitStream& s) { s.writeSignedFloat(-1.0f, 8); }, lsbFirst(0, 8)},
        {"signed float 1 in 8", [](BitStream& s) { s.writeSignedFloat(1.0f, 8); }, lsbFirst(255, 8)},
        {"scaled float 5 of 10 in 8", [](BitStream& s) { s.writeScaledFloat(5.0f, 10.0f, 8); },
         lsbFirst(191, 8)},  // (0.5 + 1) * 0.5 * 255 = 191.25
        {"quaternion identity in 8", [](BitStream& s) { s.writeQuaternion(0.0f, 0.0f, 0.0f, 1.0f, 8); },
         "0" + lsbFirst(127, 8) + lsbFirst(127, 8) + lsbFirst(127, 8)},
        {"quaternion negative w in 4", [](BitStream& s) { s.writeQuaternion(1.0f, 0.0f, -1.0f, -0.0001f, 4); },
         "1" + lsbFirst(15, 4) + lsbFirst(7, 4) + lsbFirst(0, 4)},
        // Precision 1/1024 m keeps the step counts exact in single precision.
        {"compressed vector class 3 (1 m)",
         [](BitStream& s) {
             const float p[3] = {11.0f, 20.0f, 30.0f}, b[3] = {10.0f, 20.0f, 30.0f};
             s.writeCompressedVector(p, b, kStep);
         },
         lsbFirst(3, 2) + "0" + lsbFirst(1024, 11) + "0" + lsbFirst(0, 11) + "0" + lsbFirst(0, 11)},
        {"compressed vector class 2 (-20 m)",
         [](BitStream& s) {
             const float p[3] = {0.0f, -20.0f, 0.0f}, b[3] = {0.0f, 0.0f, 0.0f};
             s.writeCompressedVector(p, b, kStep);
         },
         lsbFirst(2, 2) + "0" + lsbFirst(0, 15) + "1" + lsbFirst(20480, 15) + "0" + lsbFirst(0, 15)},
        {"compressed vector class 1 (100 m)",
         [](BitStream& s) {
             const float p[3] = {0.0f, 0.0f, 100.0f}, b[3] = {0.0f, 0.0f, 0.0f};
             s.writeCompressedVector(p, b, kStep);
         },
         lsbFirst(1, 2) + "0" + lsbFirst(0, 19) + "0" + lsbFirst(0, 19) + "0" + lsbFirst(102400, 19)},
        {"compressed vector class 0 (1 km) writes the position itself",
         [](BitStream& s) {
             const float p[3] = {1001.0f, 0.0f, 0.0f}, b[3] = {1.0f, 0.0f, 0.0f};
             s.writeCompressedVector(p, b, kStep);
         },
         lsbFirst(0, 2) + lsbFirst(0x447A4000u, 32) + lsbFirst(0, 32) + lsbFirst(0, 32)},
        {"high-compressed class 3 (64 steps)",
         [](BitStream& s) {
             const float p[3] = {-1.0f, 0.0f, 0.0f}, b[3] = {0.0f, 0.0f, 0.0f};
             s.writeHighCompressedVector(p, b, 1.0f / 64.0f);
         },
         lsbFirst(3, 2) + "1" + lsbFirst(64, 7) + "0" + lsbFirst(0, 7) + "0" + lsbFirst(0, 7)},
        {"high-compressed class 2 (256 steps)",
         [](BitStream& s) {
             const float p[3] = {4.0f, 0.0f, 0.0f}, b[3] = {0.0f, 0.0f, 0.0f};
             s.writeHighCompressedVector(p, b, 1.0f / 64.0f);
         },
         lsbFirst(2, 2) + "0" + lsbFirst(256, 9) + "0" + lsbFirst(0, 9) + "0" + lsbFirst(0, 9)},
        {"high-compressed class 1 (1024 steps)",
         [](BitStream& s) {
             const float p[3] = {16.0f, 0.0f, 0.0f}, b[3] = {0.0f, 0.0f, 0.0f};
             s.writeHighCompressedVector(p, b, 1.0f / 64.0f);
         },
         lsbFirst(1, 2) + "0" + lsbFirst(1024, 11) + "0" + lsbFirst(0, 11) + "0" + lsbFirst(0, 11)},
    };
    for (const Case& c : cases) {
        BitStream s(32);
        c.write(s);
        EXPECT_FALSE(s.hasError()) << c.name;
        EXPECT_EQ(bitsOf(s), c.bits) << c.name;
    }
}

TEST(BitStream, ValuesOutOfRangeAreRefusedWithErrorFour) {
    ChannelCapture capture;
    struct Case {
        const char* name;
        void (*write)(BitStream&);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"ranged", [](BitStream& s) { s.writeRanged(65, 0, 63); },
         "\nSTREAM_WARNING: Value out of bounds val: 65 lower 0 upper: 63"},
        {"unsigned float", [](BitStream& s) { s.writeUnsignedFloat(1.5f, 8); },
         "\nSTREAM_DEBUG: float value out of range > 1: 1.5"},
        {"signed float", [](BitStream& s) { s.writeSignedFloat(-1.25f, 8); },
         "\nSTREAM_DEBUG: float value out of range (-1, 1): -1.25"},
        {"scaled float", [](BitStream& s) { s.writeScaledFloat(3.0f, 2.0f, 8); },
         "\nSTREAM_DEBUG: float value out of range (-scale, scale): scale = 2 value = 3"},
    };
    for (const Case& c : cases) {
        BitStream s(8);
        capture.out.str("");
        c.write(s);
        EXPECT_EQ(s.getErrorCode(), 4) << c.name;
        EXPECT_EQ(s.getBitSize(), 0u) << c.name;
        EXPECT_EQ(capture.text(), c.message) << c.name;
    }
}

TEST(BitStream, ValuesRoundTrip) {
    BitStream s(128);
    s.writeRanged(64, 0, 64);
    s.writeSInt(-123, 9);
    s.writeUnsignedFloat(1.0f, 8);
    s.writeSignedFloat(0.0f, 16);
    s.writeScaledFloat(-7.5f, 10.0f, 16);
    const float base[3] = {100.0f, 50.0f, -20.0f};
    const float near[3] = {100.5f, 49.25f, -20.125f};
    const float far[3] = {5000.0f, 0.0f, -3000.0f};
    s.writeCompressedVector(near, base, 0.01f);
    s.writeCompressedVector(far, base, 0.01f);
    s.writeQuaternion(0.0f, 0.6f, 0.0f, -0.8f, 16);
    s.writeFullVector(1.5f, -2.5f, 3.25f);
    ASSERT_FALSE(s.hasError());

    toRead(s);
    EXPECT_EQ(s.readRanged(0, 64), 64u);
    EXPECT_EQ(s.readSInt(9), -123);
    EXPECT_EQ(s.readUnsignedFloat(8), 1.0f);
    float zero = s.readSignedFloat(16);
    EXPECT_LT(zero, 0.0f);
    EXPECT_NEAR(zero, -1.0f / 65535.0f, 1e-9f);
    EXPECT_NEAR(s.readScaledFloat(10.0f, 16), -7.5f, 0.001f);
    float v[3];
    s.readCompressedVector(v, base, 0.01f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], near[i], 0.0101f);
    s.readCompressedVector(v, base, 0.01f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], far[i]);
    float x, y, z, w;
    s.readQuaternion(&x, &y, &z, &w, 16);
    EXPECT_NEAR(y, 0.6f, 0.0001f);
    EXPECT_NEAR(w, -0.8f, 0.0001f);
    s.readFullVector(&x, &y, &z);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.5f);
    EXPECT_EQ(z, 3.25f);
    EXPECT_FALSE(s.hasError());
    EXPECT_EQ(s.getReadPos(), s.getBitSize());
}

TEST(BitStream, MarkedWritesRedirectsAndPositions) {
    ChannelCapture capture;
    BitStream s(8);
    s.writeUInt(0x5, 3);
    std::vector<unsigned char> before(s.getData(), s.getData() + 8);
    uint32_t sizeBefore = s.getBitSize();

    s.beginMarkedWrite();
    s.writeUInt(0xFFFFFFFF, 32);
    s.writeUInt(0xFFFFFFFF, 32);  // overruns: error 1
    EXPECT_TRUE(s.hasError());
    s.cancelMarkedWrite();
    EXPECT_FALSE(s.hasError());
    EXPECT_EQ(s.getBitSize(), sizeBefore);
    EXPECT_EQ(s.getWritePos(), sizeBefore);
    EXPECT_EQ(std::vector<unsigned char>(s.getData(), s.getData() + 8), before);

    s.beginMarkedWrite();
    s.writeUInt(0x3, 2);
    s.endMarkedWrite();
    EXPECT_EQ(s.getBitSize(), 5u);

    // Fill in a header after its body.
    BSPosition header;
    s.getPosition(header);
    s.writeUInt(0, 8);
    s.writeUInt(0xAA, 8);
    s.setWritePosition(header);
    s.writeUInt(0x77, 8);
    s.resetWritePosition();
    EXPECT_EQ(s.getWritePos(), 21u);
    toRead(s);
    EXPECT_EQ(s.readUInt(5), 0x1Du);
    EXPECT_EQ(s.readUInt(8), 0x77u);
    EXPECT_EQ(s.readUInt(8), 0xAAu);

    // Misuse is reported and otherwise ignored.
    capture.out.str("");
    s.endMarkedWrite();
    s.cancelMarkedWrite();
    s.resetWritePosition();
    s.setWritePosition(header);
    EXPECT_EQ(capture.text(),
              "\nFORMAT_ERROR: Cannot end a non existant marked write"
              "\nFORMAT_ERROR: Cannot cancel a non existant marked write"
              "\nFORMAT_ERROR: Call to resetWritePosition without prior call to setPosition"
              "\nFORMAT_DEBUG: mode == read");
    BSPosition beyond{s.getBitSize() + 1, BitStream::ReadMode};
    EXPECT_FALSE(s.setPosition(beyond));
}

TEST(BitStream, LoadReceivedRefusesOversizeAndReadsWhatFits) {
    BitStream s(4);
    const unsigned char five[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(s.loadReceived(five, 5));
    EXPECT_EQ(s.getBitSize(), 0u);
    EXPECT_TRUE(s.loadReceived(five, 4));
    EXPECT_EQ(s.getMode(), BitStream::ReadMode);
    EXPECT_EQ(s.readUInt(32), 0x04030201u);
    EXPECT_FALSE(s.readBool());
    EXPECT_EQ(s.getErrorCode(), 2);
}

// A reset leaves every byte of the buffer zero, however the bytes came to be set: the stream's
// own writes, a load, a size lowered after them, a rewind, a write through the bytes handed out
// (past the size) and the owner's write into a buffer the stream only wraps.
TEST(BitStream, AResetClearsEveryByteHoweverItWasSet) {
    struct Case {
        const char* name;
        void (*set)(BitStream& s, unsigned char* outside);
    };
    const Case cases[] = {
        {"writes",
         [](BitStream& s, unsigned char*) {
             s.writeUInt(0xFFFFFFFFu, 32);
             s.writeUInt(7, 3);
         }},
        {"a load",
         [](BitStream& s, unsigned char*) {
             const unsigned char bytes[5] = {9, 8, 7, 6, 5};
             s.loadReceived(bytes, 5);
         }},
        {"a lowered size",
         [](BitStream& s, unsigned char*) {
             for (int i = 0; i < 12; ++i) s.writeUInt(0xFFu, 8);
             s.setByteSize(1);
         }},
        {"a rewind",
         [](BitStream& s, unsigned char*) {
             BSPosition start;
             s.getPosition(start);
             s.writeUInt(0xABCDu, 16);
             s.rewind(start, 0);
             s.writeBool(true);
         }},
        {"the bytes handed out",
         [](BitStream& s, unsigned char*) {
             s.writeBool(true);
             s.getData()[15] = 0x80;
         }},
        {"the owner of a wrapped buffer",
         [](BitStream& s, unsigned char* outside) {
             s.writeBool(true);
             if (outside != nullptr) outside[14] = 0x40;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char outside[16] = {};
        const bool wrapped = std::string(c.name) == "the owner of a wrapped buffer";
        BitStream owned(16), wrapping(outside, 16);
        BitStream& s = wrapped ? wrapping : owned;
        for (int round = 0; round < 2; ++round) {  // the second after a reset that cleared less
            c.set(s, wrapped ? outside : nullptr);
            s.reset();
            const unsigned char* bytes = static_cast<const BitStream&>(s).getData();
            EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 16), std::vector<unsigned char>(16, 0)) << round;
        }
    }
}

// The boundaries that the stream managers rely on: positions up to the size, a second marked
// write, skipping against the bit limit, rewinding, and the compressed-vector classes at their
// step limits with truncation toward zero.
TEST(BitStream, PositionsMarkedWritesAndVectorBoundaries) {
    ChannelCapture capture;
    BitStream s(16);
    s.writeUInt(0x1F, 5);
    BSPosition atSize{5, BitStream::WriteMode}, beyond{6, BitStream::WriteMode};
    EXPECT_TRUE(s.setPosition(atSize));
    EXPECT_FALSE(s.setPosition(beyond));
    EXPECT_EQ(s.getWritePos(), 5u);

    s.beginMarkedWrite();
    s.writeUInt(1, 2);
    s.beginMarkedWrite();  // reported; the first stays open
    EXPECT_EQ(capture.text(), "\nFORMAT_ERROR: Cannot begin a new marked write whilst another is in progress");
    s.cancelMarkedWrite();
    EXPECT_EQ(s.getBitSize(), 5u);
    EXPECT_FALSE(s.isMarkedWriteActive());

    // skipBits past a bit limit: error 1, nothing moves.
    s.setByteLimit(1);
    s.skipBits(4);
    EXPECT_EQ(s.getErrorCode(), 1);
    EXPECT_EQ(s.getWritePos(), 5u);
    EXPECT_EQ(s.getBitSize(), 5u);
    s.clearError();
    s.setByteLimit(0);

    // rewind takes the stream back to an earlier size, buffer included.
    std::vector<unsigned char> before(s.getData(), s.getData() + 16);
    BSPosition mark;
    s.getPosition(mark);
    s.writeUInt(0xFFFFFFFF, 32);
    s.rewind(mark, 5);
    EXPECT_EQ(s.getBitSize(), 5u);
    EXPECT_EQ(s.getWritePos(), 5u);
    EXPECT_EQ(std::vector<unsigned char>(s.getData(), s.getData() + 16), before);

    struct Case {
        const char* name;
        float dx, dy, dz;
        bool relative;
        int mode;
        uint32_t bits;
    };
    const std::vector<Case> cases = {
        {"on the reference", 0, 0, 0, true, 3, 38},
        {"on the reference, compression off", 0, 0, 0, false, 0, 98},
        {"2047.9 steps", 2047.9f * kStep, 0, 0, true, 3, 38},
        {"2048 steps", 2048 * kStep, 0, 0, true, 2, 50},
        {"32767 steps", 0, -32767 * kStep, 0, true, 2, 50},
        {"32768 steps", 0, 0, 32768 * kStep, true, 1, 62},
        {"524288 steps", 524288 * kStep, 0, 0, true, 0, 98},
    };
    const float ref[3] = {100.0f, -50.0f, 8.0f};
    for (const Case& c : cases) {
        BitStream v(16);
        const float p[3] = {ref[0] + c.dx, ref[1] + c.dy, ref[2] + c.dz};
        BitStream::m_relativeCompressionEnabled = c.relative;
        EXPECT_EQ(v.writeCompressedVector(p, ref, kStep), c.mode) << c.name;
        BitStream::m_relativeCompressionEnabled = true;
        EXPECT_EQ(v.getBitSize(), c.bits) << c.name;
        toRead(v);
        float out[3];
        v.readCompressedVector(out, ref, kStep);
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(out[i] - p[i]), kStep) << c.name << " " << i;
    }
    // -0.4 steps truncates to zero: sign 0, magnitude 0, read back as the reference.
    BitStream v(16);
    const float small[3] = {ref[0] - 0.4f * kStep, ref[1], ref[2]};
    v.writeCompressedVector(small, ref, kStep);
    EXPECT_EQ(bitsOf(v), lsbFirst(3, 2) + std::string(36, '0'));
    toRead(v);
    float out[3];
    v.readCompressedVector(out, ref, kStep);
    EXPECT_EQ(out[0], ref[0]);
}

// Bits appended from another buffer are those bits, at every source and destination bit offset and
// for lengths around the word sizes, with every destination bit outside them kept: in the room of
// the fast path and up to the buffer's end and its limit, where the checked writes take over (and
// fail the stream when the bits do not fit).
TEST(BitStream, AppendedBitsAreTheSourceBitsAtEveryOffsetAndTheirNeighboursStay) {
    constexpr uint32_t kSourceBytes = 72, kBytes = 64;
    unsigned char source[kSourceBytes];
    for (uint32_t i = 0; i < kSourceBytes; ++i) source[i] = static_cast<unsigned char>(0x3C ^ (i * 53));
    unsigned char pattern[kBytes];
    for (uint32_t i = 0; i < kBytes; ++i) pattern[i] = static_cast<unsigned char>(0xA5 ^ (i * 29));
    const auto bit = [](const unsigned char* data, uint32_t i) { return (data[i >> 3] >> (i & 7)) & 1; };
    for (uint32_t limit : {0u, 30u})
        for (uint32_t length : {0u, 1u, 7u, 8u, 56u, 57u, 63u, 64u, 65u, 71u, 121u, 127u, 128u, 129u, 200u, 330u})
            for (uint32_t from = 0; from < 16; ++from)
                for (uint32_t at : {0u, 1u, 3u, 7u, 8u, 13u, 64u, 65u, 100u, 230u, 250u, 255u, 380u, 511u}) {
                    SCOPED_TRACE(testing::Message()
                                 << "length " << length << " from " << from << " at " << at << " limit " << limit);
                    const uint32_t end = limit != 0 ? limit * 8 : kBytes * 8;
                    if (at > end) continue;
                    unsigned char data[kBytes];
                    BitStream s(data, kBytes);
                    std::memcpy(data, pattern, kBytes);  // init clears the buffer
                    if (limit != 0) s.setByteLimit(limit);
                    s.skipBits(at);
                    s.clearError();
                    const bool fits = length <= end - at;
                    if (from % 2 == 0) {
                        // The same outcome as the room check would give.
                        EXPECT_EQ(s.appendWithin(source, from, length, length), fits);
                        if (!fits) s.appendBits(source, from, length);
                    } else {
                        s.appendBits(source, from, length);
                    }
                    ASSERT_EQ(!s.hasError(), fits);
                    if (fits) {
                        EXPECT_EQ(s.getWritePos(), at + length);
                        EXPECT_EQ(s.getBitSize(), at + length);
                    }
                    // What does not fit may leave some of its first bits; nothing else changes.
                    for (uint32_t i = 0; i < kBytes * 8; ++i) {
                        const bool inside = i >= at && i < at + length;
                        if (inside && !fits) continue;
                        ASSERT_EQ(bit(data, i), inside ? bit(source, from + i - at) : bit(pattern, i)) << "bit " << i;
                    }
                }
}

// The room without checks, asked once (freeEnd) and then of each write (freeFrom), as freeFor asks
// it: up to the buffer's end less the eight bytes spared, or the limit where that is nearer, for
// every write position; none at all on a stream that failed, reads, keeps a gap list or has fewer
// than the spared bytes. Each write inside the room leaves the bound where it was.
TEST(BitStream, TheRoomWithoutChecksEndsAtTheNearerOfTheSparedBufferEndAndTheLimit) {
    struct Case {
        const char* name;
        uint32_t bytes, limit;  // the buffer, the byte limit (0: none)
        int64_t end;            // where the room ends, below zero: none
        void (*prepare)(BitStream&);
    };
    static std::vector<BitStream::Gap> gaps;
    const Case cases[] = {
        {"the buffer alone", 64, 0, (64 - 8) * 8, nullptr},
        {"a limit well inside the buffer", 64, 20, 20 * 8, nullptr},
        {"a limit among the spared bytes", 64, 60, (64 - 8) * 8, nullptr},
        {"a limit past the buffer", 64, 100, (64 - 8) * 8, nullptr},
        {"a buffer of the spared bytes only", 8, 0, 0, nullptr},
        {"a buffer smaller than the spared bytes", 7, 0, -1, nullptr},
        {"a failed stream", 64, 20, -1, [](BitStream& s) { s.setError(BitStream::ErrWriteOverrun); }},
        {"a stream that reads", 64, 0, -1, [](BitStream& s) { s.setMode(BitStream::ReadMode); }},
        {"a stream that keeps gaps", 64, 0, -1, [](BitStream& s) { s.setGaps(&gaps); }},
    };
    for (const Case& c : cases)
        for (uint32_t at : {0u, 13u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", at bit " << at);
            std::vector<unsigned char> data(c.bytes);
            BitStream s(data.data(), c.bytes);
            if (c.limit != 0) s.setByteLimit(c.limit);
            s.skipBits(at);
            if (c.prepare != nullptr) c.prepare(s);
            const int64_t end = s.freeEnd();
            if (c.end < 0)
                EXPECT_LT(end, 0);
            else
                EXPECT_EQ(end, c.end);
            if (c.end < int64_t(at)) {
                EXPECT_FALSE(s.freeFor(0));
                continue;
            }
            const uint32_t room = static_cast<uint32_t>(c.end) - at;
            EXPECT_TRUE(s.freeFor(room));
            EXPECT_TRUE(s.freeFrom(end, room));
            EXPECT_FALSE(s.freeFor(room + 1));
            EXPECT_FALSE(s.freeFrom(end, room + 1));
            if (room < 5) continue;
            BitStream::FreeWrite free(s);
            free.put(0x15, 5);
            free.finish();
            EXPECT_EQ(s.freeEnd(), end);
            EXPECT_TRUE(s.freeFrom(end, room - 5));
            EXPECT_FALSE(s.freeFrom(end, room - 4));
        }
}

// Bits copied into the room freeFor granted are the source's bits, at every pair of source and
// destination bit offsets (each of the eight against each, on and past the first bytes) and for
// lengths around the word sizes, with every destination bit outside them kept; the copy reads no
// byte past the sixteen after the source's last bit and writes none past the room granted (the
// buffers are sized to that, so the sanitizer sees a step beyond).
TEST(BitStream, FreelyCopiedBitsAreTheSourceBitsAtEveryPairOfOffsetsAndTheirNeighboursStay) {
    const auto bit = [](const unsigned char* data, uint32_t i) { return (data[i >> 3] >> (i & 7)) & 1; };
    for (uint32_t length : {0u, 1u, 6u, 8u, 57u, 58u, 63u, 64u, 65u, 71u, 120u, 127u, 128u, 129u, 191u, 200u})
        for (uint32_t from = 0; from < 24; ++from)
            for (uint32_t at = 0; at < 24; ++at) {
                SCOPED_TRACE(testing::Message() << "length " << length << " from " << from << " at " << at);
                std::vector<unsigned char> source((from + length + 7) / 8 + 16);
                for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(0x3C ^ (i * 53));
                // Room for the bits and the eight bytes freeFor asks to spare, not a byte more.
                const uint32_t bytes = (at + length + 64 + 7) / 8;
                std::vector<unsigned char> data(bytes), pattern(bytes);
                for (uint32_t i = 0; i < bytes; ++i) pattern[i] = static_cast<unsigned char>(0xA5 ^ (i * 29));
                BitStream s(data.data(), bytes);
                std::memcpy(data.data(), pattern.data(), bytes);  // init clears the buffer
                s.skipBits(at);
                ASSERT_TRUE(s.freeFor(length));
                BitStream::FreeWrite free(s);
                free.copy(source.data(), from, length);
                free.finish();
                EXPECT_EQ(s.getWritePos(), at + length);
                EXPECT_EQ(s.getBitSize(), at + length);
                for (uint32_t i = 0; i < bytes * 8; ++i) {
                    const bool inside = i >= at && i < at + length;
                    ASSERT_EQ(bit(data.data(), i), inside ? bit(source.data(), from + i - at) : bit(pattern.data(), i))
                        << "bit " << i;
                }
            }
}
