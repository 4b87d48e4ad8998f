// Base64 (RFC 4648 vectors and the decoder's tolerance rules), the datagram check value and MD5
// (the RFC 1321 test suite).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/IoSecureNetworkLayer/Base64.h"
#include "Engine/IoSecureNetworkLayer/ChecksumFletchers.h"
#include "Engine/IoSecureNetworkLayer/QorChecksumMD5.h"

using vosk::network::crypto::Base64;
using vosk::network::crypto::ChecksumFletchers;

namespace {

// The pointer is only valid while s lives. A temporary such as bytes("ab") lasts until the end of
// the full expression, so it may be passed straight to a call but not kept.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Two lower-case digits per byte, high half first, to match the way the expected digests are
// written below.
std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Decodes into a buffer filled with a marker so that the written length shows.
std::string decodeAll(const std::string& text, int capacity, bool* ok = nullptr) {
    // Eight spare bytes lie past the stated capacity, so a decoder that ran over it would lengthen
    // the result instead of corrupting memory. The scan below stops at the first 0xEE, so expected
    // plain texts must not contain that byte.
    std::vector<unsigned char> out(static_cast<size_t>(capacity) + 8, 0xEE);
    const bool r = Base64::decode(text, out.data(), capacity);
    if (ok) *ok = r;
    size_t n = 0;
    while (n < out.size() && out[n] != 0xEE) ++n;
    return std::string(out.begin(), out.begin() + static_cast<long>(n));
}

}  // namespace

TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
    const struct {
        const char* plain;
        const char* text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"A", "QQ=="}};
    for (const auto& c : cases) {
        const std::string plain = c.plain;
        EXPECT_EQ(Base64::encode(bytes(plain), static_cast<int>(plain.size())), c.text) << plain;
        // Empty text is refused by the decoder and has its own checks further down.
        if (!plain.empty()) {
            EXPECT_EQ(decodeAll(c.text, 64), plain) << c.text;
        }
    }
    const unsigned char t2[] = {'t', '2', 0};
    EXPECT_EQ(Base64::encode(t2, 3), "dDIA");
    EXPECT_TRUE(Base64::test());
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    unsigned char all[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(255 - i);
    const std::string text = Base64::encode(all, 256);
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters: 344.
    // The last group ends in "==", and decoding into exactly 256 bytes checks that this padding
    // does not cost or add a byte.
    ASSERT_EQ(text.size(), 344u);
    unsigned char back[256] = {};
    ASSERT_TRUE(Base64::decode(text, back, 256));
    EXPECT_EQ(0, std::memcmp(all, back, 256));
}

TEST(Base64, DecoderSkipsOutsideCharactersAndStopsAtCapacity) {
    EXPECT_EQ(decodeAll("Zm9v\nYmFy", 64), "foobar");
    EXPECT_EQ(decodeAll(" Zm 9v\tYg==\r\n", 64), "foob");
    // Every "=" takes the value 63 and only the first byte of the group is written.
    EXPECT_EQ(decodeAll("====", 64), std::string(1, '\xFF'));
    // A missing tail counts as "A".
    EXPECT_EQ(decodeAll("Zg", 64), std::string("f\0\0", 3));

    // Starts as true so that the false expected next has to come from the decoder.
    bool ok = true;
    EXPECT_EQ(decodeAll("", 64, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(decodeAll(" \t\r\n", 64, &ok), "");
    EXPECT_FALSE(ok);

    // Four bytes end inside the second group of three, so the decoder has to stop in mid-group and
    // not just between groups. Running out of room counts as success, even with a capacity of 0;
    // the refusals above are for text without a single usable character.
    const std::string long128 = Base64::encode(std::vector<unsigned char>(128, 7).data(), 128);
    EXPECT_EQ(decodeAll(long128, 4, &ok), std::string(4, '\7'));
    EXPECT_TRUE(ok);
    EXPECT_EQ(decodeAll(long128, 0, &ok), "");
    EXPECT_TRUE(ok);
}

TEST(Base64, CharacterValues) {
    const struct {
        char c;
        unsigned char value;
    } cases[] = {{'A', 0},  {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61},
                 {'+', 62}, {'/', 63}, {'=', 63}, {'@', 63}, {'\n', 63}};
    for (const auto& c : cases) EXPECT_EQ(Base64::decode(c.c), c.value) << c.c;
    // Only encoding followed by decoding can be checked for all 64 values. The reverse is not
    // unique, since '/', '=' and characters outside the alphabet share the value 63.
    for (unsigned v = 0; v < 64; ++v) EXPECT_EQ(Base64::decode(Base64::encode(static_cast<unsigned char>(v))), v);
}

// The listed values fit two sums modulo 256: s1 adds the bytes and s2 adds up s1 after each byte.
// The low byte is s2 and the high byte is 255 - (s1 + s2). For "abc" s1 is 0x26 and s2 is 0x4A,
// their sum is 0x70, and the result is 0x8F4A. Empty data leaves both sums at 0 and gives 0xFF00.
TEST(ChecksumFletchers, KnownValues) {
    const struct {
        std::string data;
        std::uint16_t value;
    } cases[] = {{"", 0xFF00},
                 {std::string(1, '\x01'), 0xFD01},
                 {"abc", 0x8F4A},
                 // Both sums wrap at 256.
                 {"\xFF\xFF", 0x04FD}};
    for (const auto& c : cases)
        EXPECT_EQ(ChecksumFletchers::calc(bytes(c.data), static_cast<int>(c.data.size())), c.value) << c.data;
    // Position matters: swapping two bytes changes the value.
    EXPECT_NE(ChecksumFletchers::calc(bytes("ab"), 2), ChecksumFletchers::calc(bytes("ba"), 2));
}

TEST(Md5, Rfc1321TestSuite) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        QorChecksumMD5 md5;
        md5.Update(bytes(c.message), static_cast<unsigned>(c.message.size()));
        unsigned char digest[16];
        md5.Final(digest);
        EXPECT_EQ(hex(digest, 16), c.digest) << c.message;

        // The same digest whatever the split points, including splits around the 56- and 64-byte marks.
        for (size_t a = 0; a <= c.message.size(); a += 7) {
            // Starting b at a makes the middle piece empty at times, so zero-length updates are
            // covered too. For the 14 bytes of "message digest" the pairs are (0, 0), (0, 13), (7,
            // 7) and (14, 14).
            for (size_t b = a; b <= c.message.size(); b += 13) {
                // Final ends a message, so the object has to be started again before it takes the
                // next one.
                md5.Init();
                md5.Update(bytes(c.message), static_cast<unsigned>(a));
                md5.Update(bytes(c.message) + a, static_cast<unsigned>(b - a));
                md5.Update(bytes(c.message) + b, static_cast<unsigned>(c.message.size() - b));
                md5.Final(digest);
                ASSERT_EQ(hex(digest, 16), c.digest) << c.message << " split at " << a << ", " << b;
            }
        }
    }
}

TEST(Md5, LongMessageCrossesManyBlocks) {
    // A million "a": the classic long-message digest.
    const std::string chunk(1000, 'a');
    // 1000 is 15 blocks of 64 and 40 bytes over, so successive updates begin at the block offsets
    // 0, 40, 16, 56 and so on, which exercises the carrying over of partly filled blocks.
    QorChecksumMD5 md5;
    for (int i = 0; i < 1000; ++i) md5.Update(bytes(chunk), 1000);
    unsigned char digest[16];
    md5.Final(digest);
    EXPECT_EQ(hex(digest, 16), "7707d6ae4e027c70eea2a935c2296f21");
}
