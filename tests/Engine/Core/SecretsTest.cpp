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
