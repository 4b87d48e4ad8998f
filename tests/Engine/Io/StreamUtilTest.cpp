/*
 * Checks how values are laid out as bytes in a stream and how they are read back, including from
 * short or damaged data. The tests write to or load a memory stream, compare its raw bytes, rewind
 * it and read again. Strings and vectors are stored as a four-byte count, low byte first, followed
 * by their elements. Two ways of reading strings and scalars are set side by side: read reports
 * trouble through captured assertions, while safeRead returns false. Both move the same stream
 * position, so a second reading needs a seek to the start.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AssertCapture.h"
#include "Engine/Io/ArrayBlock.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/StreamUtilBox.h"
#include "Engine/Io/StreamUtil.h"

using namespace vosk::zarn::io;
using korrin_test::AssertCapture;

namespace {

// Owns one memory stream and releases it at the end of the scope.
struct Mem {
    IMemStream* s = new MemStream();
    ~Mem() { s->release(); }
    // The size is passed explicitly because the data contains zero bytes, at which a plain C
    // string would stop.
    std::string bytes() { return std::string(reinterpret_cast<char*>(s->getPtr()), s->getSize()); }
    // Replaces the whole content and rewinds, so the next read starts at the first byte. Loading
    // an empty string serves as a reset between blocks.
    void load(const std::string& b) {
        s->clear();
        s->write(b.data(), static_cast<uint32_t>(b.size()));
        s->seek(Begin, 0);
    }
};

TEST(StreamEncoding, ScalarsAndStringsHaveTheirByteLayout) {
    AssertCapture capture;
    Mem m;
    write(m.s, true);
    // The argument's type picks the overload and so the width: without the cast the literal is an
    // int and would take four bytes.
    write(m.s, static_cast<unsigned short>(0x1234));
    write(m.s, std::string("abc"));
    write(m.s, std::string());
    write(m.s, -2);
    write(m.s, 1.5f);
    write(m.s, 0x0102030405060708ull);
    write(m.s, std::u16string(u"\u00e9Z"));
    // The literal is split because a hex escape takes in as many hex digits as follow, and \"abc\"
    // would be read as part of \\x00. The explicit length, 38, keeps the embedded zeros. The last
    // string's count is 2 characters, not 4 bytes.
    const std::string expected(
        "\x01"
        "\x34\x12"
        "\x03\x00\x00\x00"
        "abc"
        "\x00\x00\x00\x00"
        "\xfe\xff\xff\xff"
        "\x00\x00\xc0\x3f"
        "\x08\x07\x06\x05\x04\x03\x02\x01"
        "\x02\x00\x00\x00\xe9\x00Z\x00",
        1 + 2 + 7 + 4 + 4 + 4 + 8 + 8);
    EXPECT_EQ(m.bytes(), expected);

    m.s->seek(Begin, 0);
    bool b = false;
    unsigned short us = 0;
    // Starts non-empty to show that reading a zero-length string clears the target.
    std::string abc, empty = "x";
    int i = 0;
    float f = 0;
    unsigned long long ull = 0;
    std::u16string w;
    read(m.s, b);
    read(m.s, us);
    read(m.s, abc);
    read(m.s, empty);
    read(m.s, i);
    read(m.s, f);
    read(m.s, ull);
    read(m.s, w);
    EXPECT_TRUE(b);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(abc, "abc");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(w, u"\u00e9Z");
    EXPECT_TRUE(capture.get().empty());
}

TEST(StreamEncoding, StringLengthLimits) {
    // The asserting fields describe read and safeOk describes safeRead, both run on the same
    // bytes.
    struct Case {
        std::string bytes;
        bool assertingReports;
        std::string assertingResult;
        bool safeOk;
    };
    const Case cases[] = {
        {std::string("\xff\xff\xff\xff", 4), true, "", false},  // negative length
        {std::string("\x40\x42\x0f\x00", 4), true, "", false},  // exactly 1,000,000, nothing follows
        {std::string("\x02\x00\x00\x00hi", 6), false, "hi", true},
    };
    for (const Case& c : cases) {
        AssertCapture capture;
        Mem m;
        m.load(c.bytes);
        std::string s = "keep";
        read(m.s, s);
        // On a refused length read empties the string, whereas safeRead further down leaves
        // \"keep\" in place. The second case, 0x000f4240, is 1,000,000, the first length that is
        // too long.
        EXPECT_EQ(s, c.assertingResult);
        EXPECT_EQ(capture.expressions().find("length >= 0 && length < 1000000|Invalid string length in stream") !=
                      std::string::npos,
                  c.assertingReports)
            << capture.expressions();
        // The first read has used up the count, so go back for the second reader.
        m.s->seek(Begin, 0);
        std::string t = "keep";
        EXPECT_EQ(safeRead(m.s, t), c.safeOk);
        EXPECT_EQ(t, c.safeOk ? c.assertingResult : "keep");
        if (!c.safeOk) {
            EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Invalid string length in stream"), std::string::npos);
        }
    }
}

TEST(StreamEncoding, ShortStringKeepsDeclaredLengthAndReports) {
    AssertCapture capture;
    Mem m;
    m.load(
        std::string("\x05\x00\x00\x00"
                    "ab",
                    6));
    std::string s;
    read(m.s, s);
    // Five characters were declared and two arrived; the string keeps length 5, padded with zeros.
    EXPECT_EQ(s, std::string("ab\0\0\0", 5));
    EXPECT_NE(capture.expressions().find("bytesRead == length"), std::string::npos);
    m.s->seek(Begin, 0);
    EXPECT_FALSE(safeRead(m.s, s));
}

// The string is resized to the declared length and read over: characters that do not arrive keep
// what the string held before, and the resize cuts or zero-extends it.
TEST(StreamEncoding, ShortStringIsReadOverTheResizedString) {
    struct Case {
        std::string before;
        std::string expected;
    };
    const Case cases[] = {
        {"HELLOWORLD", std::string("abLLO", 5)},  // cut to five, two arrive
        {"XYZ", std::string("abZ\0\0", 5)},       // extended with zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        AssertCapture capture;
        Mem m;
        m.load(
            std::string("\x05\x00\x00\x00"
                        "ab",
                        6));
        std::string s = c.before;
        read(m.s, s);
        EXPECT_EQ(s, c.expected);
        m.s->seek(Begin, 0);
        std::string t = c.before;
        EXPECT_FALSE(safeRead(m.s, t));
        EXPECT_EQ(t, c.expected);
    }
    // Wide strings: three characters declared, one and a half arrive.
    AssertCapture capture;
    Mem m;
    m.load(
        std::string("\x03\x00\x00\x00"
                    "A\x00"
                    "B",
                    7));
    // Four units are cut to three, then the bytes 41 00 42 are laid over them. The first becomes
    // 0x0041, the second has only its low byte replaced, so 0x5678 turns into 0x5642, and 0x9ABC
    // is untouched.
    std::u16string w = u"\x1234\x5678\x9ABC\xDEF0";
    read(m.s, w);
    EXPECT_EQ(w, std::u16string(u"A\x5642\x9ABC"));
    EXPECT_NE(capture.expressions().find("bytesRead == length*sizeof(_STL::wstring::value_type)"), std::string::npos);
    m.s->seek(Begin, 0);
    std::u16string v = u"\x1234\x5678";
    EXPECT_FALSE(safeRead(m.s, v));
    // Here the string grew from two units to three, so the last one is the zero added by the
    // resize.
    EXPECT_EQ(v, std::u16string(u"A\x5642\0", 3));
}

TEST(StreamEncoding, ShortScalarKeepsUnreadBytes) {
    AssertCapture capture;
    Mem m;
    m.load(std::string("\xAA\xBB", 2));
    unsigned int v = 0x11223344;
    read(m.s, v);
    // In memory the old value is 44 33 22 11; AA BB replace the first two bytes, which are the low
    // ones, and 0x1122 survives.
    EXPECT_EQ(v, 0x1122BBAAu);
    EXPECT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "bytesRead == sizeof(value)");
    EXPECT_EQ(capture.get()[0].path, "Engine/Io/StreamUtil");
    m.s->seek(Begin, 0);
    EXPECT_FALSE(safeRead(m.s, v));
}

TEST(StreamEncoding, VectorsRoundTripAndHostileCountIsRefused) {
    AssertCapture capture;
    Mem m;
    std::vector<uint16_t> in = {1, 2, 0xFFFF};
    writeBytes(m.s, in);
    EXPECT_EQ(m.bytes(), std::string("\x03\x00\x00\x00\x01\x00\x02\x00\xff\xff", 10));
    m.s->seek(Begin, 0);
    std::vector<uint16_t> out;
    readBytes(m.s, out);
    EXPECT_EQ(out, in);
    // The count claims 2147483647 elements and none follow. The three values left in out from the
    // previous read must be gone, and the refusal reported.
    m.load(std::string("\xff\xff\xff\x7f", 4));
    readBytes(m.s, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(capture.get().empty());
}

TEST(ArrayBlock, ElementsHaveTheirStoredWidthsAndReadBack) {
    Mem m;
    EXPECT_TRUE(writeBytes(m.s, std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(m.bytes(), std::string("\x03\x00\x00\x00\x01\x00\x02\x00\x03\x00", 10));

    m.load("");
    const std::vector<vosk::zarn::Vec3> points = {{1.0f, -2.0f, 0.5f}, {0, 0, 1e30f}};
    EXPECT_TRUE(writeBytes(m.s, points));
    EXPECT_EQ(m.bytes().substr(0, 16),
              std::string("\x02\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\xc0\x00\x00\x00\x3f", 16));
    EXPECT_EQ(m.s->getSize(), 4u + 2 * 12);
    m.s->seek(Begin, 0);
    // Starts with five elements so that the read has to shrink it to the two stored.
    std::vector<vosk::zarn::Vec3> pointsBack(5);
    EXPECT_TRUE(readBytes(m.s, pointsBack));
    EXPECT_EQ(pointsBack, points);

    // Larger than one transfer chunk, and the widths of bytes and words.
    std::vector<uint32_t> words(3000);
    // The multiplier is odd, so no two words are equal and a chunk put in the wrong place would be
    // noticed.
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = i * 0x01010101u;
    std::vector<uint8_t> bytes = {0, 0x7f, 0xff};
    m.load("");
    EXPECT_TRUE(writeBytes(m.s, words));
    EXPECT_TRUE(writeBytes(m.s, bytes));
    EXPECT_TRUE(writeBytes(m.s, std::vector<uint8_t>{}));
    // Three counts of 4 bytes, 12000 bytes of words and 3 single bytes make 12015; an empty vector
    // still writes its count.
    EXPECT_EQ(m.s->getSize(), 4u + 3000 * 4 + 4 + 3 + 4);
    m.s->seek(Begin, 0);
    std::vector<uint32_t> wordsBack;
    std::vector<uint8_t> bytesBack, emptied = {9, 9};
    EXPECT_TRUE(readBytes(m.s, wordsBack));
    EXPECT_TRUE(readBytes(m.s, bytesBack));
    EXPECT_TRUE(readBytes(m.s, emptied));
    EXPECT_EQ(wordsBack, words);
    EXPECT_EQ(bytesBack, bytes);
    EXPECT_TRUE(emptied.empty());
}

TEST(ArrayBlock, ShortBlocksAreReportedWithoutTrustingTheCount) {
    struct Case {
        const char* what;
        std::string stream;
        std::vector<uint16_t> delivered;
    } cases[] = {
        {"count far beyond the stream",
         std::string("\xff\xff\xff\xff\x01\x00\x02\x00\x03\x00\x04\x00", 12),
         {1, 2, 3, 4}},
        {"half an element", std::string("\x02\x00\x00\x00\x05\x00\x06", 7), {5}},
        {"no count", std::string("\x01\x00", 2), {}},
    };
    for (const Case& c : cases) {
        AssertCapture capture;
        Mem m;
        m.load(c.stream);
        // Nine old values that must not survive, whatever number of elements arrives.
        std::vector<uint16_t> values = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(readBytes(m.s, values)) << c.what;
        // Whole elements that did arrive are kept although the call fails. In the second case 05
        // 00 gives 5 and the lone 06 is dropped.
        EXPECT_EQ(values, c.delivered) << c.what;
        // Memory must follow the bytes that arrive, not the count: 4294967295 elements of two
        // bytes would need about 8 GB.
        EXPECT_LE(values.capacity(), 16u) << c.what;
        EXPECT_FALSE(capture.get().empty()) << c.what;
    }
    // A stream that takes fewer bytes than the block holds.
    AssertCapture capture;
    Mem m;
    // The four-byte count fits under the limit, but the six bytes of elements would bring the
    // total to 10.
    m.s->setSizeLimit(6);
    EXPECT_FALSE(writeBytes(m.s, std::vector<uint16_t>{1, 2, 3}));
    EXPECT_NE(capture.expressions().find("bytesWritten == size*sizeof(T)"), std::string::npos);
}

TEST(StreamEncoding, BoundingBoxIsSixFloatsAndGetsItsRadiiBack) {
    Mem m;
    // The corners are chosen for a round result: the distance from the centre to a corner is
    // sqrt(1 + 4 + 4) = 3.
    vosk::zarn::LocalBoundingBox box(vosk::zarn::Vec3(-1, -2, -2), vosk::zarn::Vec3(1, 2, 2));
    write(m.s, box);
    EXPECT_EQ(m.s->getSize(), 24u);
    float first;
    std::memcpy(&first, m.s->getPtr(), 4);
    EXPECT_EQ(first, -1.0f);
    m.s->seek(Begin, 0);
    vosk::zarn::LocalBoundingBox back;
    // The 24 bytes hold just the two corners, so these wrong radii must be replaced by values
    // worked out on reading.
    back.radius = 99;
    back.centredRadius = 99;
    read(m.s, back);
    EXPECT_EQ(back.max.z, 2.0f);
    EXPECT_FLOAT_EQ(back.radius, 3.0f);
    EXPECT_FLOAT_EQ(back.centredRadius, 3.0f);
    EXPECT_FALSE(back.radiusOutOfDate);
}

TEST(StreamEncoding, CalcSeekBounds) {
    struct Case {
        SeekOrigin origin;
        int offset;
        uint32_t start;
        bool ok;
        uint32_t result;
    };
    // The stream size is 100 in each case. Positions 0 to 100 are valid, both ends included: 3 - 3
    // gives 0 and 3 + 97 gives 100, while 100 - 101 is refused. An origin outside the three known
    // ones is refused as well.
    const Case cases[] = {
        {End, 0, 7, true, 100},
        {End, -10, 7, true, 90},
        {End, 1, 7, false, 7},
        {Begin, 101, 7, false, 7},
        {Begin, 100, 7, true, 100},
        {Begin, -1, 7, false, 7},
        {Current, -5, 3, false, 3},
        {Current, -3, 3, true, 0},
        {Current, 97, 3, true, 100},
        {End, -101, 7, false, 7},
        {static_cast<SeekOrigin>(3), 0, 7, false, 7},
    };
    for (const Case& c : cases) {
        // calcSeek changes its last argument in place, and only on success, so a refused seek must
        // leave the start value there.
        uint32_t p = c.start;
        EXPECT_EQ(calcSeek(c.origin, c.offset, 100, p), c.ok) << c.origin << " " << c.offset;
        EXPECT_EQ(p, c.result) << c.origin << " " << c.offset;
    }
}

}  // namespace
