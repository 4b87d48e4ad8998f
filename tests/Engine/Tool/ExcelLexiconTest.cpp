/*
 * Checks the lexicon reader against files made for each case: a JSON description goes through the
 * external writer, load() picks one language column of the result, and getString() looks keys up
 * in it. The fixture's tests share one reader, a temporary folder and a stream that collects the
 * channel messages, so a test that loads several files also shows what one load leaves for the
 * next. Lookups need a successful load first, and a refused one leaves the reader empty. The
 * remaining tests cover the key hash, the reader's factory and its registration by the tool
 * module.
 */
#include "Engine/Tool/ExcelLexicon.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Tool/LexiconFiles.h"
#include "Engine/Tool/ToolModule.h"

using namespace vosk::zarn;
using namespace vosk::zarn::tool;
using korrintest::TempFolder;
using korrintest::writeLexicon;

namespace {

// Holds a reader and captures channel output for the duration of a test.
class LexiconTest : public ::testing::Test {
protected:
    void SetUp() override { setChannelStream(&out); }
    // The channels are detached first because the stream they write to ends with the fixture. The
    // reader is counted, so it is given up with release() and not deleted.
    void TearDown() override {
        setChannelStream(nullptr);
        lexicon->release();
    }
    // The counter gives each file its own name, lex1, lex2 and so on, so a second write in a test
    // does not replace the first file or its JSON.
    std::string write(const std::string& json) { return writeLexicon(folder, "lex" + std::to_string(++files), json); }

    TempFolder folder;
    std::ostringstream out;
    ExcelLexicon* lexicon = new ExcelLexicon();
    int files = 0;
};

const char* const kTwoLanguages = R"({"rows": [
    ["Key", "English", "German"],
    ["Title", "Battle", "Schlacht"],
    ["TITLE", "Second", "Zweite"],
    ["Empty", "", "Leer"],
    ["Accent", "caf\u00e9", "x\u0080y"]]})";

// Cuts each unit to one byte, so it suits ASCII texts only.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST_F(LexiconTest, LoadsTheChosenColumnAndLooksKeysUpIgnoringCase) {
    std::string path = write(kTwoLanguages);
    ASSERT_TRUE(lexicon->load(path, "german"));  // the header comparison ignores case
    EXPECT_EQ(lexicon->getLanguage(), "german");
    // Both spellings are reported, in file order, although a lookup can reach only the first.
    EXPECT_NE(out.str().find("found key:Title\nfound key:TITLE\n"), std::string::npos);

    std::u16string wide;
    ASSERT_TRUE(lexicon->getString("title", wide));  // the first of Title and TITLE in file order
    EXPECT_EQ(narrow(wide), "Schlacht");
    std::string text = "unchanged";
    ASSERT_TRUE(lexicon->getString("EMPTY", text));
    EXPECT_EQ(text, "Leer");
    // A failed lookup leaves the caller's string alone, so it still holds the text of the lookup
    // before.
    EXPECT_FALSE(lexicon->getString("Missing", text));
    EXPECT_EQ(text, "Leer");

    ASSERT_TRUE(lexicon->load(path, "English"));  // a reload replaces the texts
    ASSERT_TRUE(lexicon->getString("Title", text));
    EXPECT_EQ(text, "Battle");
    ASSERT_TRUE(lexicon->getString("empty", text));  // an empty text is found and empty
    EXPECT_EQ(text, "");
}

TEST_F(LexiconTest, EightBitLookupConvertsOnlyNarrowTexts) {
    std::u16string long1500(1500, u'z');
    std::string json = R"({"rows": [["Key", "English"], ["Cafe", "caf\u00e9"], ["Ctl", "x\u0080y"],
                          ["High", "\u8001"], ["Long", ")" +
                       std::string(1500, 'z') + R"("]]})";
    ASSERT_TRUE(lexicon->load(write(json), "English"));
    std::string text = "before";
    EXPECT_FALSE(lexicon->getString("Cafe", text));  // U+00E9 does not fit
    EXPECT_EQ(text, "before");
    std::u16string wide;
    ASSERT_TRUE(lexicon->getString("Cafe", wide));
    EXPECT_EQ(wide, u"caf\u00e9");

    ASSERT_TRUE(lexicon->getString("Ctl", text));  // U+0080 itself converts
    EXPECT_EQ(text, std::string("x\x80y"));
    // As a signed 16-bit number 0x8001 is -32767, which is not above the limit of 0x80, so the
    // text converts and keeps only its low byte, 0x01.
    ASSERT_TRUE(lexicon->getString("High", text));  // read as signed, units from 0x8000 pass
    EXPECT_EQ(text, std::string("\x01"));
    // The narrow form is cut to 1023 characters and still reports success; the wide form returns
    // all 1500.
    ASSERT_TRUE(lexicon->getString("Long", text));
    EXPECT_EQ(text, std::string(1023, 'z'));
    ASSERT_TRUE(lexicon->getString("Long", wide));
    EXPECT_EQ(wide, long1500);
}

TEST_F(LexiconTest, UnicodesListTheUnitsOfTextsOnly) {
    ASSERT_TRUE(lexicon->load(write(R"({"rows": [["Key", "English"], ["xyz", "baab"]]})"), "English"));
    std::u16string units;
    lexicon->getUnicodes(units);
    // The letters of the key xyz are absent. The explicit length 3 keeps the closing zero, at
    // which a plain literal would end.
    EXPECT_EQ(units, std::u16string(u"ab\0", 3));

    // Units on both sides of every 64-unit boundary, the highest unit, repeats across texts: each
    // once, ascending, then the end unit.
    ASSERT_TRUE(lexicon->load(write(R"({"rows": [["Key", "English"], ["a", "A@?\uffff"], ["b", "\u0100\u00ff?"],
        ["c", "\u007f\u0080\u0040"]]})"),
                              "English"));
    lexicon->getUnicodes(units);
    EXPECT_EQ(units, std::u16string(u"?@A\u007f\u0080\u00ff\u0100\uffff\0", 9));
}

// Outcomes of loading files that the language, their counts or their size table do not fit.
TEST_F(LexiconTest, RefusesFilesThatDoNotFit) {
    struct Case {
        const char* name;
        std::string json;
        const char* language;
        bool loads;
        const char* message;  // expected in the channel output; empty for none
    };
    // Keys beside "rows" make the file disagree with its contents. With "row_count" 0, for
    // example, the header row is present but not counted, so the language in it is not found.
    const Case cases[] = {
        {"header only, language present", R"({"rows": [["Key", "English"]]})", "English", true, ""},
        {"header only, language absent", R"({"rows": [["Key", "English"]]})", "French", false,
         "\nSTREAM_WARNING: Language \"French\" not found in lexicon \""},
        {"no rows", R"({"rows": [["Key", "English"]], "row_count": 0})", "English", false,
         "\nSTREAM_WARNING: Language \"English\" not found"},
        {"language absent with data rows", kTwoLanguages, "Swedish", false, "not found in lexicon"},
        // The key "Title" takes 6 bytes and the text "Battle" 14: 20 written against 19.
        {"language column one byte short", R"({"rows": [["Key", "English"], ["Title", "Battle"]],
           "size_adjust": {"1": -1}})",
         "English", false, "\nFORMAT_ERROR: Lexicon memory failure 20 19"},
        {"key column one byte short", R"({"rows": [["Key", "English"], ["Title", "Battle"]],
           "size_adjust": {"0": -1}})",
         "English", false, "Lexicon memory failure"},
        {"size table claims far more than the file", R"({"rows": [["Key", "English"], ["Title", "Battle"]],
           "sizes": [4294967295, 4294967295]})",
         "English", true, ""},
        {"more columns than the size table can hold", R"({"rows": [["Key", "English"]],
           "column_count": 1000000})",
         "English", false, "more than its size table"},
        {"too short for its counts", R"({"rows": [["Key"]], "cut_at": 6})", "English", false, "too short"},
        {"ends inside the header", R"({"rows": [["Key", "English"], ["Title", "Battle"]], "cut_at": 15})", "English",
         false, "not found in lexicon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a message from an earlier case could satisfy this one.
        out.str("");
        EXPECT_EQ(lexicon->load(write(c.json), c.language), c.loads);
        // An empty message means the output is not checked, not that it must be empty.
        if (*c.message) {
            EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        }
        std::u16string wide;
        // The reader is shared by the cases, so a refusal must also drop what was loaded before.
        // The case with too many columns follows one that loaded Title, and Title must then be
        // gone.
        if (!c.loads) {
            EXPECT_EQ(lexicon->getLanguage(), "");
            EXPECT_FALSE(lexicon->getString("Title", wide));
        }
    }
}

TEST_F(LexiconTest, AFileEndingEarlyKeepsWhatWasRead) {
    // Cut inside the text of the second data row: the first row stays loaded.
    std::string full = R"({"rows": [["Key", "English"], ["One", "First"], ["Two", "Second"]]})";
    std::string cut = R"({"rows": [["Key", "English"], ["One", "First"], ["Two", "Second"]], "cut_at": 60})";
    // A file that breaks off in a data row still counts as loaded, unlike one that ends inside the
    // header, where the language is never reached.
    ASSERT_TRUE(lexicon->load(write(cut), "English"));
    std::string text;
    ASSERT_TRUE(lexicon->getString("one", text));
    EXPECT_EQ(text, "First");
    // The second row's key comes before the cut, but a key without its whole text is not entered.
    EXPECT_FALSE(lexicon->getString("two", text));
    ASSERT_TRUE(lexicon->load(write(full), "English"));
    EXPECT_TRUE(lexicon->getString("two", text));
}

// Texts take two bytes a unit, so the limit is 8192 units with the end unit: 8191 letters fit and
// 8192 do not. One such cell refuses the whole file, even though the row before it fits.
TEST_F(LexiconTest, RefusesACellLongerThanTheCellBuffer) {
    std::string json = R"({"rows": [["Key", "English"], ["K", ")" + std::string(8191, 'a') + R"("],
                           ["L", ")" +
                       std::string(8192, 'b') + R"("]]})";
    EXPECT_FALSE(lexicon->load(write(json), "English"));
    EXPECT_NE(out.str().find("is longer than 8192 characters"), std::string::npos) << out.str().substr(0, 300);
    std::string ok = R"({"rows": [["Key", "English"], ["K", ")" + std::string(8191, 'a') + R"("]]})";
    ASSERT_TRUE(lexicon->load(write(ok), "English"));
    std::u16string wide;
    ASSERT_TRUE(lexicon->getString("k", wide));
    EXPECT_EQ(wide.size(), 8191u);
}

// Header cells and keys keep one byte a unit, so they have the whole buffer: 16,384 units with the
// end unit.
TEST_F(LexiconTest, KeysAndHeaderCellsTakeTheWholeCellBuffer) {
    struct Case {
        const char* name;
        std::string json;
        bool loads;
    };
    // With the end unit these need 16,384 and 16,385 units, one on each side of the limit.
    const std::string longest(16383, 'k'), tooLong(16384, 'k');
    const Case cases[] = {
        {"longest key", R"({"rows": [["Key", "English"], [")" + longest + R"(", "T"]]})", true},
        {"key one too long", R"({"rows": [["Key", "English"], [")" + tooLong + R"(", "T"]]})", false},
        {"longest header cell", R"({"rows": [[")" + longest + R"(", "English"], ["K", "T"]]})", true},
        {"header cell one too long", R"({"rows": [[")" + tooLong + R"(", "English"], ["K", "T"]]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.str("");
        EXPECT_EQ(lexicon->load(write(c.json), "English"), c.loads);
        // Compared both ways: the message must appear when the load fails and must not appear when
        // it succeeds.
        EXPECT_EQ(out.str().find("is longer than 16384 characters") != std::string::npos, !c.loads)
            << out.str().substr(0, 200);
    }
    // The last case was refused and left the reader empty, so the longest key is loaded again. The
    // output was cleared for that case too, so the key found below was reported by this load.
    ASSERT_TRUE(lexicon->load(write(cases[0].json), "english"));
    std::string text;
    ASSERT_TRUE(lexicon->getString(std::string(16383, 'K'), text));
    EXPECT_EQ(text, "T");
    EXPECT_NE(out.str().find("found key:" + longest + "\n"), std::string::npos);
}

TEST_F(LexiconTest, MissingFileFailsSilentlyAndNamesAreMatchedIgnoringCase) {
    EXPECT_FALSE(lexicon->load(folder.file("nothing.lex"), "English"));
    EXPECT_FALSE(lexicon->load(folder.path(), "English"));  // a folder is not a lexicon
    // Checked before the next load, which succeeds and reports its keys.
    EXPECT_EQ(out.str(), "");
    std::string path = writeLexicon(folder, "Lexicon.BIN", R"({"rows": [["Key", "English"], ["A", "B"]]})");
    // The file on disk is Lexicon.BIN, so an exact match of names would not find it on a file
    // system that tells case apart.
    EXPECT_TRUE(lexicon->load(folder.file("LEXICON.bin"), "English"));
}

// The callback is a plain function and cannot capture, so it leaves its result in a global; a
// later report replaces an earlier one.
std::string gAssertExpression;
void recordAssert(DebugType, const std::string&, const std::string& file, int, const std::string& expression,
                  const std::string&, const std::string&) {
    gAssertExpression = file + ": " + expression;
}

TEST_F(LexiconTest, LookupOnAnEmptyReaderReportsAndFails) {
    setDebugCallback(DTAssert, recordAssert);
    std::string text;
    EXPECT_FALSE(lexicon->getString("x", text));
    // Delivers the waiting report while the callback is still set. The callback is then removed so
    // that later tests do not record into the global.
    Debug::flushPending();
    setDebugCallback(DTAssert, nullptr);
    // GCC and Clang expand NULL to __null, so this is the asserted condition after macro
    // expansion.
    EXPECT_NE(gAssertExpression.find("mLexiconMemory != __null"), std::string::npos) << gAssertExpression;
    EXPECT_EQ(gAssertExpression, "Engine/Tool/ExcelLexicon: mLexiconMemory != __null");
}

TEST(ExcelLexiconFactory, AnswersItsInterfacesAndRefusesAnOuterObject) {
    IBase* base = ExcelLexicon::create(IID_ILexicon, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->queryInterface(IID_IBase), base);
    EXPECT_EQ(base->queryInterface(12345), nullptr);
    // The interface id is the one that worked above, so only the outer object can cause the
    // refusal.
    EXPECT_EQ(ExcelLexicon::create(IID_ILexicon, base), nullptr);
    EXPECT_EQ(ExcelLexicon::create(12345, nullptr), nullptr);
    base->release();
}

TEST(LexiconHash, FoldsAsciiLettersAndCountsHighBytesNegative) {
    EXPECT_EQ(calculateHash(""), 0u);
    EXPECT_EQ(calculateHash("Ab"), calculateHash("aB"));
    EXPECT_EQ(calculateHash("a"), 97u);
    // The byte 0xe9 read as signed is -23, and its low ten bits are 1001.
    EXPECT_EQ(calculateHash("\xe9"), (0xe9u - 256u) & 1023u);  // 745
    // Likewise 0xc9 is -55, and 1024 - 55 = 969. Only A to Z are folded.
    EXPECT_EQ(calculateHash("\xc9"), 969u);                    // not folded to 0xe9
    std::string many(20, 'z');                                 // 20 * 122 = 2440 -> 392
    EXPECT_EQ(calculateHash(many.c_str()), 392u);

    // Against the definition, byte by byte: every byte alone, and keys of 1 to 40 bytes mixing
    // letters of both cases, digits and bytes from 0x80 up.
    auto definition = [](const std::string& key) {
        // A negative value wraps as unsigned, which does no harm because 1024 divides 2^32: 0 - 55
        // becomes 4294967241, and its remainder is 969.
        uint32_t sum = 0;
        for (unsigned char b : key) {
            int value = b >= 0x80 ? int(b) - 256 : (b >= 'A' && b <= 'Z' ? b + 32 : b);
            sum = (sum + static_cast<uint32_t>(value)) % 1024;
        }
        return sum;
    };
    std::vector<std::string> keys;
    // Starts at 1 because a zero byte would end the C string.
    for (int b = 1; b < 256; ++b) keys.emplace_back(1, char(b));
    // Holds the neighbours of both letter ranges, @ and [ around A to Z and ` and { around a to z,
    // where a wrong bound in the folding would show. The bytes 0xc1 and 0xdb are A and [ with the
    // high bit set.
    const std::string mix = "AzZa@[`{09_\x80\xc1\xdb\xff\x7f";
    for (size_t n = 1; n <= 40; ++n) {
        std::string key;
        // The mix has 16 bytes and 7 shares no factor with 16, so 16 steps visit each byte once; n
        // shifts the starting byte.
        for (size_t i = 0; i < n; ++i) key += mix[(i * 7 + n) % mix.size()];
        keys.push_back(key);
    }
    for (const std::string& key : keys) EXPECT_EQ(calculateHash(key.c_str()), definition(key)) << key;
}

}  // namespace

// The tool module registers the reader under its class id and name; its factory refuses an outer
// object and makes a reader that answers the lexicon interface.
TEST(ToolModule, RegistersTheLexiconReader) {
    ToolModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].classId, CID_ExcelLexicon);
    EXPECT_EQ(classes[0].className, "vosk.zarn.tool.Lexicon.Excel");
    ASSERT_NE(classes[0].create, nullptr);
    // Made only to have a real object to pass as the outer one.
    IBase* outer = classes[0].create(IID_IBase, nullptr);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(classes[0].create(IID_ILexicon, outer), nullptr);
    // The same id without an outer object succeeds, so the refusal above was not about the id.
    IBase* made = classes[0].create(IID_ILexicon, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->queryInterface(IID_ILexicon), nullptr);
    made->release();
    outer->release();
}
