// Blowfish: the published reference vectors through the word interface and through the buffer interface
// (little-endian words, left half first), and the failure rules of the buffer operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/IoSecureNetworkLayer/Blowfish.h"

using vosk::network::crypto::Blowfish;

namespace {

std::uint64_t parseHex64(const char* text) { return std::stoull(text, nullptr, 16); }

void hexBytes(const char* text, unsigned char* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(std::stoul(std::string(text + 2 * i, 2), nullptr, 16));
}

struct Vector {
    const char* key;  // hexadecimal key bytes
    const char* plain;
    const char* cipher;
};

const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    // Text keys of other lengths.
    {"6162636465666768696A6B6C6D6E6F707172737475767778797A", "424C4F5746495348", "324ED0FEF413A203"},
    {"57686F206973204A6F686E2047616C743F", "FEDCBA9876543210", "CC91732B8022F684"},
};

void writeLE(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

TEST(Blowfish, ReferenceVectorsInBothInterfaces) {
    for (const Vector& v : kVectors) {
        const size_t keyLength = std::strlen(v.key) / 2;
        unsigned char key[64];
        hexBytes(v.key, key, keyLength);
        Blowfish bf;
        bf.init(key, static_cast<int>(keyLength));
        const std::uint64_t plain = parseHex64(v.plain), cipher = parseHex64(v.cipher);

        // Word interface: the vector's first four bytes are the left half.
        std::uint32_t l = static_cast<std::uint32_t>(plain >> 32), r = static_cast<std::uint32_t>(plain);
        bf.encrypt(&l, &r);
        EXPECT_EQ((std::uint64_t(l) << 32) | r, cipher) << v.key << " " << v.plain;
        bf.decrypt(&l, &r);
        EXPECT_EQ((std::uint64_t(l) << 32) | r, plain);

        // Buffer interface: each half is stored as a little-endian word, left half first.
        unsigned char block[16], expect[16];
        for (int rep = 0; rep < 2; ++rep) {
            writeLE(block + 8 * rep, static_cast<std::uint32_t>(plain >> 32));
            writeLE(block + 8 * rep + 4, static_cast<std::uint32_t>(plain));
            writeLE(expect + 8 * rep, static_cast<std::uint32_t>(cipher >> 32));
            writeLE(expect + 8 * rep + 4, static_cast<std::uint32_t>(cipher));
        }
        ASSERT_TRUE(bf.encrypt(block, 16));
        EXPECT_EQ(0, std::memcmp(block, expect, 16)) << "each block is encrypted alone";
        ASSERT_TRUE(bf.decrypt(block, 16));
        std::uint32_t words[2] = {static_cast<std::uint32_t>(plain >> 32), static_cast<std::uint32_t>(plain)};
        bf.encryptBlock(words, 1);
        EXPECT_EQ((std::uint64_t(words[0]) << 32) | words[1], cipher);
    }
}

TEST(Blowfish, BufferByteOrder) {
    // The left half is b0 + 256 b1 + 65536 b2 + 16777216 b3.
    const unsigned char key[] = {1, 2, 3, 4, 5};
    Blowfish bf;
    bf.init(key, sizeof key);
    unsigned char data[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    std::uint32_t l = 0x04030201, r = 0x08070605;
    bf.encrypt(&l, &r);
    ASSERT_TRUE(bf.encrypt(data, 8));
    unsigned char expect[8];
    writeLE(expect, l);
    writeLE(expect + 4, r);
    EXPECT_EQ(0, std::memcmp(data, expect, 8));
}

TEST(Blowfish, BufferOperationsRefuseBadLengthsAndUnkeyedCipher) {
    const unsigned char key[] = {'k', 'e', 'y'};
    Blowfish keyed;
    keyed.init(key, sizeof key);
    Blowfish unkeyed;
    EXPECT_FALSE(unkeyed.isKeyed());

    const struct {
        Blowfish* cipher;
        int length;
        bool ok;
    } cases[] = {{&keyed, 12, false}, {&keyed, 7, false},   {&keyed, 0, true},
                 {&keyed, 24, true},  {&unkeyed, 8, false}, {&unkeyed, 0, false}};
    for (const auto& c : cases) {
        for (int decrypt = 0; decrypt < 2; ++decrypt) {
            unsigned char buffer[32];
            std::memset(buffer, 0x5A, sizeof buffer);
            const bool ok = decrypt ? c.cipher->decrypt(buffer, c.length) : c.cipher->encrypt(buffer, c.length);
            EXPECT_EQ(ok, c.ok) << c.length << (decrypt ? " decrypt" : " encrypt");
            if (!c.ok) {
                for (int i = 0; i < c.length; ++i) ASSERT_EQ(buffer[i], 0) << "zero-filled";
            }
            EXPECT_EQ(buffer[c.length], 0x5A) << "nothing written past the length";
        }
    }
    // An empty key leaves the cipher unkeyed.
    Blowfish empty;
    empty.init(key, 0);
    EXPECT_FALSE(empty.isKeyed());
}

TEST(Blowfish, SelfTest) {
    Blowfish bf;
    EXPECT_TRUE(bf.test());
}

// With kept schedules a cipher keyed again must equal one whose key was expanded afresh, whether
// its schedule was kept or had been replaced, and a key must never be taken for another of which
// it is a prefix or which has the same bytes over another length. Keys beyond 72 bytes count by
// their first 72 only.
TEST(Blowfish, KeptSchedulesEqualFreshOnes) {
    unsigned char longKey[100];
    for (size_t i = 0; i < sizeof longKey; ++i) longKey[i] = static_cast<unsigned char>(i * 7 + 3);
    struct Key {
        const unsigned char* bytes;
        int length;
    };
    std::vector<Key> keys;
    for (int length : {1, 4, 8, 20, 52, 72, 73, 100}) keys.push_back({longKey, length});
    keys.push_back({longKey + 1, 8});
    for (int length : {8, 4, 1}) keys.push_back({longKey, length});  // again, after replacements

    auto answer = [](const Blowfish& bf) {
        std::uint32_t l = 0x01234567, r = 0x89ABCDEF;
        bf.encrypt(&l, &r);
        return (std::uint64_t(l) << 32) | r;
    };
    std::vector<std::uint64_t> fresh;
    for (const Key& k : keys) {
        Blowfish bf;
        bf.init(k.bytes, k.length);
        fresh.push_back(answer(bf));
    }
    EXPECT_NE(fresh[0], fresh[1]) << "a prefix is another key";
    EXPECT_EQ(fresh[5], fresh[6]) << "the 73rd byte counts for nothing";

    Blowfish::keepSchedules(true);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < keys.size(); ++i) {
            Blowfish bf;
            bf.init(keys[i].bytes, keys[i].length);
            EXPECT_TRUE(bf.isKeyed());
            EXPECT_EQ(answer(bf), fresh[i]) << "round " << round << ", key " << i;
        }
    }
    Blowfish::keepSchedules(false);
    Blowfish bf;
    bf.init(keys[0].bytes, keys[0].length);
    EXPECT_EQ(answer(bf), fresh[0]);
}
