/*
 * Pins the exact results of the string helpers: splitting and completing paths, comparing and
 * converting without regard to ASCII case, formatting, hashing names, and cutting player text to a
 * byte limit. Most tests walk a table of inputs and expected results, and the loops name the
 * failing row through SCOPED_TRACE or the message. The tests share no state. Several rows fix edge
 * cases that callers may lean on, such as an empty path, a length of 0 or a zero byte inside a
 * string.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Hash.h"
#include "Engine/Core/PlayerText.h"
#include "Engine/Core/StringUtils.h"

using namespace vosk::zarn;

// Both separators split a path, and the folder comes back with its closing slash and the asked
// delimiter: "a/b\c.txt" gives "a/b/". The extension is sought in the whole path, so "dir.d/file"
// gives "d/file", while the name without extension is taken from the last part alone and gives
// "file".
TEST(StringUtils, PathParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        const char* ext;
        const char* nameNoExt;
    } cases[] = {
        {"Engine/Core/MemoryPool", "MemoryPool", "Engine/Core/", "", "MemoryPool"},
        {"a/b\\c.txt", "c.txt", "a/b/", "txt", "c"},
        {"Logs/", "", "Logs/", "", ""},
        {"plain", "plain", "", "", "plain"},
        {"a.b", "a.b", "", "b", "a"},
        {"dir.d/file", "file", "dir.d/", "d/file", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(extractFileName(c.path), c.name);
        EXPECT_EQ(extractFilePath(c.path, '/'), c.folder);
        EXPECT_EQ(extractFileExt(c.path), c.ext);
        EXPECT_EQ(extractFileNameWithoutExt(c.path), c.nameNoExt);
    }
    // The extension goes and the backslashes become slashes; the case of the letters stays.
    EXPECT_EQ(extractEverythingExceptExt("Mods\\Korrin\\init.con"), "Mods/Korrin/init");
}

TEST(StringUtils, FixPath) {
    // An empty path stays empty: with a delimiter added it would name the root folder.
    EXPECT_EQ(getFixPath("", '/'), "");
    EXPECT_EQ(getFixPath("Logs", '/'), "Logs/");
    EXPECT_EQ(getFixPath("Logs/", '/'), "Logs/");
    EXPECT_EQ(getFixPath("a\\b\\c", '/'), "a/b/c/");
    // This one swaps delimiters and adds none at the end, unlike getFixPath.
    EXPECT_EQ(getFixPathDelimiters("a\\b/c", '\\'), "a\\b\\c");
}

TEST(StringUtils, CaseInsensitiveComparison) {
    EXPECT_EQ(compareIgnoreCase("Hello", "hELLO"), 0);
    EXPECT_LT(compareIgnoreCase("abc", "ABD"), 0);
    EXPECT_GT(compareIgnoreCase("b", "A"), 0);
    // With a length of 0 the two functions part: compareIgnoreCase gives 1 (not equal) and
    // equalsIgnoreCase gives true, so one cannot simply replace the other.
    EXPECT_EQ(compareIgnoreCase("x", "y", 0), 1);
    EXPECT_TRUE(equalsIgnoreCase("x", "y", 0));
    // The first seven characters, "Memory.", are compared; what follows may differ.
    EXPECT_TRUE(equalsIgnoreCase("Memory.list", "MEMORY.other", 7));
    EXPECT_FALSE(equalsIgnoreCase("Memory", "Memor"));
    // Only a-z fold; other bytes compare exactly.
    EXPECT_FALSE(equalsIgnoreCase("\xc4", "\xe4"));

    std::string s("abc");
    // The conversion ends at the first zero byte: "abc" becomes "ABC" and the "def" behind the
    // zero stays as it is.
    s.push_back('\0');
    s += "def";
    setUpperCase(s);
    EXPECT_EQ(s.substr(0, 3), "ABC");
    EXPECT_EQ(s.substr(4), "def");
    EXPECT_EQ(getLowerCase("MiXeD-1"), "mixed-1");
}

TEST(StringUtils, FormatStringIsLimitedTo255Characters) {
    EXPECT_EQ(formatString("Unknown ID %d", 7), "Unknown ID 7");
    std::string longText(400, 'x');
    // Longer output is cut, not refused: 400 characters come back as 255.
    EXPECT_EQ(formatString("%s", longText.c_str()).size(), 255u);
}

TEST(Hash, AddLookupRemove) {
    Hash<std::string, int, StringHashFunc> h(StringHashFunc(), 7);
    EXPECT_TRUE(h.add("Engine/Core", 1));
    // A key that is present is refused and its first value kept, so get() still finds 1 below.
    EXPECT_FALSE(h.add("Engine/Core", 2));
    EXPECT_TRUE(h.add("engine/core", 3));  // hashed alike, compared exactly
    EXPECT_EQ(*h.get("Engine/Core"), 1);
    EXPECT_EQ(*h.get("engine/core"), 3);
    EXPECT_EQ(calcStringHashValueNoCase("abc"), calcStringHashValueNoCase("ABC"));
    EXPECT_TRUE(h.remove("Engine/Core"));
    EXPECT_FALSE(h.remove("Engine/Core"));
    EXPECT_FALSE(h.exists("Engine/Core"));
    EXPECT_TRUE(h.exists("engine/core"));
    h.clear();
    EXPECT_EQ(h.size(), 0u);
}

// Published values of the name-table hash; the byte 0xE9 checks that characters are taken as
// signed bytes and that only ASCII letters are folded.
TEST(Hash, StringHashNoCaseKnownValues) {
    struct Case {
        std::string key;
        uint32_t hash;
        uint32_t bucket;
    };
    const Case cases[] = {
        {"", 0u, 0u},
        {"a", 260u, 260u},
        {"abc", 5188u, 2177u},
        {"ABC", 5188u, 2177u},
        {"Tank", 0x2F06u, 3005u},
        {"tank", 0x2F06u, 3005u},
        {"ObjectManager", 0x87D92u, 556434u % 3011u},
        {"\xE9t\xE9", 0x60CFEu, 0x60CFEu % 3011u},
        {"mods/KORRIN/Levels", 0x1A1805u, 0x1A1805u % 3011u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(calcStringHashValueNoCase(c.key), c.hash);
        // The bucket is the remainder by 3011: "abc" hashes to 5188, and 5188 - 3011 = 2177.
        EXPECT_EQ(calcStringHashValueNoCase(c.key) % 3011u, c.bucket);
    }
}

// A cut to a byte limit keeps each UTF-8 character whole: it falls before a character that would not
// fit. Bytes that are no UTF-8 are cut at the limit.
TEST(PlayerText, CutsNeverSplitAUtf8Character) {
    struct Case {
        std::string text;
        size_t limit;
        std::string kept;
    };
    // Characters of two, three and four bytes. "a" and the euro sign are four bytes together, so a
    // limit of 3 would fall inside the sign and keeps "a" alone.
    const std::string e = "\xc3\xa9", euro = "\xe2\x82\xac", clef = "\xf0\x9d\x84\x9e";
    const Case cases[] = {
        {"abc", 3, "abc"},    {"abcd", 3, "abc"},
        {"ab" + e, 3, "ab"},  {"ab" + e, 4, "ab" + e},
        {"a" + euro, 3, "a"}, {"a" + euro + "b", 4, "a" + euro},
        {clef + "x", 3, ""},  {clef + clef, 7, clef},
        {e + e, 1, ""},       {"ab\x80\x80\x80\x80", 3, "ab\x80"},  // continuation bytes without a lead
        {"a\xc3", 1, "a"},    {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vosk::zarn::utf8Prefix(c.text, c.limit), c.kept) << c.text << " " << c.limit;
        // Both functions have to agree: one returns the kept text, the other its length.
        EXPECT_EQ(vosk::zarn::utf8CutLength(c.text.data(), c.text.size(), c.limit), c.kept.size());
    }
    std::string line = "a\nb\r\x7f\x01" + e + "\"";
    vosk::zarn::replaceControlCharacters(line);
    // Each control character, 0x7f included, becomes one underscore, so the length stays; the
    // bytes of the accented letter and the quote are left alone.
    EXPECT_EQ(line, "a_b___" + e + "\"");
}
