#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "Engine/Core/Secrets.h"

using namespace vosk::zarn;

TEST(Secrets, SameSecretComparesEveryByteAndTheLength) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view given, own;
        bool same;
    } cases[] = {
        {"", "", true},
        {"secret", "secret", true},
        {"secreT", "secret", false},   // last byte
        {"Secret", "secret", false},   // first byte
        {"secret", "secret1", false},  // a prefix is not the password
        {"secret1", "secret", false},
        {"", "x", false},
        {"a\0b"sv, "a\0c"sv, false},  // bytes after a zero still count
        {"a\0"sv, "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameSecret(c.given, c.own), c.same) << std::string(c.given) << " / " << std::string(c.own);
}

TEST(Secrets, FillSecureRandomGivesFreshBytes) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string bytes(16, '\0');
        ASSERT_TRUE(fillSecureRandom(bytes.data(), bytes.size()));
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 8u);  // 128 random bits each: a repeat means the source is broken
    EXPECT_TRUE(fillSecureRandom(nullptr, 0));
}

// The keyed hash is SipHash-2-4: the published answers for the key 00 01 ... 0f over the messages
// 00 01 ... of 0, 1, 8 and 15 bytes (a short message, one whole word, and the reference example).
TEST(Secrets, KeyedHashGivesSipHashsPublishedAnswers) {
    const uint64_t key[2] = {0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    unsigned char message[16];
    for (unsigned i = 0; i < sizeof message; ++i) message[i] = static_cast<unsigned char>(i);
    const struct {
        size_t length;
        uint64_t hash;
    } rows[] = {{0, 0x726fdb47dd0e0e31ull},
                {1, 0x74f839c593dc67fdull},
                {8, 0x93f5f5799a932462ull},
                {15, 0xa129ca6149be45e5ull}};
    for (const auto& row : rows) EXPECT_EQ(keyedHash(key, message, row.length), row.hash) << row.length;
}
