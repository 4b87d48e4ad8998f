// The menu's lexicon reader and the locale data over it, on files of the test tools' independent
// writer and on the sample game's own lexicon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Engine/Tool/LexiconFiles.h"
#include "QvMenu/ExcelLexicon.h"
#include "QvMenu/QvLocaleData.h"
#include "support/TestPaths.h"
#include "menuframework/Data.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using korrintest::TempFolder;
using korrintest::writeLexicon;
using vosk::mosk::ExcelLexicon;

// Loads the file, keeping what the load printed on standard output.
struct Loaded {
    bool ok;
    std::string printed;
};
Loaded loadCapturing(ExcelLexicon& lexicon, const std::string& file, const std::string& language) {
    testing::internal::CaptureStdout();
    const bool ok = lexicon.load(file, language);
    return {ok, testing::internal::GetCapturedStdout()};
}

std::u16string wide(ExcelLexicon& lexicon, const std::string& key) {
    std::u16string text = u"<none>";
    lexicon.getString(key, text);
    return text;
}

const char* const kTwoLanguages = R"({"rows": [["Key", "English", "Deutsch"],
    ["MixedKey", "mixed", "gemischt"], ["MIXEDKEY", "second", "zweiter"], ["Plain", "plain", "schlicht"]]})";

TEST(MenuLexicon, KeysAreFoundWithoutRegardToCaseAndTheFirstRowWins) {
    TempFolder folder;
    ExcelLexicon lexicon;
    const Loaded loaded = loadCapturing(lexicon, writeLexicon(folder, "two.dat", kTwoLanguages), "english");
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.printed, "found key:MixedKey\nfound key:MIXEDKEY\nfound key:Plain\n");
    EXPECT_EQ(lexicon.getLanguage(), "english");
    for (const char* key : {"MixedKey", "MIXEDKEY", "mixedkey"}) {
        EXPECT_EQ(wide(lexicon, key), u"mixed") << key;
        EXPECT_EQ(vosk::mosk::calculateHash(key), vosk::mosk::calculateHash("mixedkey")) << key;
    }
    EXPECT_EQ(wide(lexicon, "MixedKe"), u"<none>");
    EXPECT_EQ(wide(lexicon, "plain "), u"<none>");
    std::u16string units;
    lexicon.getUnicodes(units);
    EXPECT_EQ(units, std::u16string(u"acdeilmnopsx") + u'\0');

    // A second language releases the first; a failed load leaves the lexicon empty.
    ASSERT_TRUE(loadCapturing(lexicon, folder.file("two.dat"), "DEUTSCH").ok);
    EXPECT_EQ(wide(lexicon, "mixedKEY"), u"gemischt");
    EXPECT_EQ(wide(lexicon, "plain"), u"schlicht");
    EXPECT_FALSE(loadCapturing(lexicon, folder.file("two.dat"), "Francais").ok);
    EXPECT_EQ(wide(lexicon, "plain"), u"<none>");
    EXPECT_EQ(lexicon.getLanguage(), "");
    lexicon.getUnicodes(units);
    EXPECT_EQ(units, std::u16string(1, u'\0'));
    EXPECT_FALSE(loadCapturing(lexicon, folder.file("missing.dat"), "English").ok);
}

TEST(MenuLexicon, TheNarrowLookupFailsAboveCode128AndCutsAt1023Bytes) {
    TempFolder folder;
    const std::string json = R"({"rows": [["Key", "English"], ["Accent", "caf\u00e9"], ["Edge", "a\u0080"],
        ["Long", ")" + std::string(2000, 'x') +
                             R"("]]})";
    ExcelLexicon lexicon;
    ASSERT_TRUE(loadCapturing(lexicon, writeLexicon(folder, "narrow.dat", json), "English").ok);
    std::string text = "kept";
    EXPECT_FALSE(lexicon.getString("Accent", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(wide(lexicon, "accent"), u"caf\u00e9");
    EXPECT_TRUE(lexicon.getString("Edge", text));  // 128 itself still narrows
    EXPECT_EQ(text, "a\x80");
    EXPECT_TRUE(lexicon.getString("LONG", text));
    EXPECT_EQ(text, std::string(1023, 'x'));
    EXPECT_EQ(wide(lexicon, "Long").size(), 2000u);
    EXPECT_FALSE(lexicon.getString("Absent", text));
}

// Files whose header, sizes or length decide the outcome.
TEST(MenuLexicon, HeadersSizesAndShortFilesDecideWhatLoads) {
    TempFolder folder;
    const std::string rows = R"("rows": [["Key", "English"], ["One", "1"], ["Two", "2"]])";
    struct Case {
        const char* what;
        std::string json;
        const char* language;
        bool ok;
        std::u16string two;  // the text of "Two" afterwards
    };
    const std::vector<Case> cases = {
        {"the sizes exactly", "{" + rows + "}", "English", true, u"2"},
        {"key sizes one byte short", "{" + rows + R"(, "size_adjust": {"0": -1}})", "English", false, u"<none>"},
        {"text sizes one byte short", "{" + rows + R"(, "size_adjust": {"1": -1}})", "English", false, u"<none>"},
        {"sizes beyond the file", "{" + rows + R"(, "sizes": [4294967295, 4294967295]})", "English", false, u"<none>"},
        {"a size table larger than the file", "{" + rows + R"(, "column_count": 1000000})", "English", false,
         u"<none>"},
        {"the key column's header as the language", "{" + rows + "}", "key", true, u"<none>"},
        {"a header only, without the language", R"({"rows": [["Key", "English"]]})", "Elvish", true, u"<none>"},
        {"a header without the language", "{" + rows + "}", "Elvish", false, u"<none>"},
        // Cut inside its last row, the file has lost its size table as well.
        {"a file cut inside its last row", "{" + rows + R"(, "cut_at": 54})", "English", false, u"<none>"},
        // The file ends before the rows its count claims: the size table is read as one more row
        // (key "\n", text "\f", for which the sizes leave room), then reading stops.
        {"a file ending early", "{" + rows + R"(, "row_count": 9, "size_adjust": {"0": 2, "1": 4}})", "English", true,
         u"2"},
        {"a file ending inside the header", "{" + rows + R"(, "cut_at": 14})", "English", false, u"<none>"},
        {"a cell beyond the buffer", R"({"rows": [["Key", "English"], ["Big", ")" + std::string(8192, 'b') + R"("]]})",
         "English", false, u"<none>"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ExcelLexicon lexicon;
        const Loaded loaded =
            loadCapturing(lexicon, writeLexicon(folder, std::to_string(i) + ".dat", c.json), c.language);
        EXPECT_EQ(loaded.ok, c.ok) << c.what;
        EXPECT_EQ(wide(lexicon, "Two"), c.two) << c.what;
        if (std::string(c.what) == "a file ending early") {
            EXPECT_EQ(wide(lexicon, "One"), u"1") << c.what;
            EXPECT_EQ(wide(lexicon, "\n"), u"\f") << c.what;
            EXPECT_EQ(loaded.printed, "found key:One\nfound key:Two\nfound key:\n\n") << c.what;
        }
    }
    // A cell that just fits the buffer loads.
    ExcelLexicon lexicon;
    const std::string fits = R"({"rows": [["Key", "English"], ["Big", ")" + std::string(8191, 'b') + R"("]]})";
    EXPECT_TRUE(loadCapturing(lexicon, writeLexicon(folder, "fits.dat", fits), "English").ok);
    EXPECT_EQ(wide(lexicon, "big").size(), 8191u);
}

TEST(MenuLexicon, TheSizeTableIsReadFromTheEndAndThePositionKept) {
    TempFolder folder;
    FILE* file = std::fopen(writeLexicon(folder, "sizes.dat", kTwoLanguages).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 8, SEEK_SET);
    // Keys: 9 + 9 + 6 bytes; English: 2 × (6 + 7 + 6) bytes.
    EXPECT_EQ(vosk::mosk::loadLexiconMemory(file, 3, 1), 24 + 38);
    EXPECT_EQ(std::ftell(file), 8);
    EXPECT_EQ(vosk::mosk::loadLexiconMemory(file, 3, 3), -1);
    EXPECT_EQ(vosk::mosk::loadLexiconMemory(file, 1 << 28, 0), -1);
    std::fclose(file);
}

// Runs in a folder and goes back to the one before.
class InFolder {
public:
    explicit InFolder(const std::string& path) {
        char* before = getcwd(nullptr, 0);
        mBefore = before != nullptr ? before : "";
        free(before);
        mEntered = chdir(path.c_str()) == 0;
    }
    ~InFolder() {
        if (!mBefore.empty()) (void)chdir(mBefore.c_str());
    }
    bool entered() const { return mEntered; }

private:
    std::string mBefore;
    bool mEntered = false;
};

TEST(MenuLexicon, TheSampleLexiconLoadsUnderTheControllersSpelling) {
    InFolder sample(korrin_test::sourceDir() + "/sample");
    ASSERT_TRUE(sample.entered());
    menutest::PictureSystem system;
    vosk::mosk::QvLocaleData locale("Locale");
    testing::internal::CaptureStdout();
    locale.load(system, "Mods/KORRIN/LexiconAll.dat", "English");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "found key:GAME_PAUSE\nfound key:SAMPLE_LEVEL_TINY\n");
    EXPECT_EQ(locale.getString("SAMPLE_LEVEL_TINY"), u"Tiny");
    EXPECT_EQ(locale.getString("sample_level_tiny"), u"Tiny");
    // A missing key is the key itself, each byte widened with its sign.
    EXPECT_EQ(locale.getString("NO_SUCH_KEY\xe9"), std::u16string(u"NO_SUCH_KEY") + char16_t(0xffe9));
}

// ---- The locale's refresh ----

// A locale over a lexicon of three keys, its valid flag, three string data objects showing the keys
// and a locale node.
class LocaleRefresh : public testing::Test {
protected:
    void SetUp() override {
        lexiconFile = writeLexicon(folder, "locale.dat", R"({"rows": [["Key", "English", "Deutsch"],
            ["YES", "yes", "ja"], ["NO", "no", "nein"], ["BREAK", "a\\nb", "c\\nd"]]})");
        locale.setValidVariable(&valid);
        node.setLocale(&locale);
        for (int i = 0; i < 3; ++i) {
            strings[i].setLocale(&locale);
            strings[i].setValid(&valid);
            strings[i].setStringId(&ids[i]);
        }
    }
    // What a text node shows of a string data: its characters from index 0 until a 0.
    std::u16string shown(vosk::mosk::QvLocaleStringData& data) {
        std::u16string text;
        for (int i = 0, c; (c = data.character(system, i)) != 0 && i < 64; ++i) text.push_back(char16_t(c));
        return text;
    }
    // One frame: the texts shown, then the node's update; the update after which valid is 1.
    int framesUntilValid(int most) {
        vosk::mosk::Mode mode;
        vosk::mosk::Rectangle rectangle;
        for (int frame = 1; frame <= most; ++frame) {
            for (auto& data : strings) shown(data);
            node.onUpdate(system, mode, rectangle, 1.0f / 30);
            if (valid.value(system) == 1.0f) return frame;
        }
        return -1;
    }

    TempFolder folder;
    std::string lexiconFile;
    menutest::PictureSystem system;
    vosk::mosk::FloatData valid{1.0f};
    vosk::mosk::QvLocaleData locale{"Locale"};
    vosk::mosk::StringData ids[3] = {vosk::mosk::StringData("YES"), vosk::mosk::StringData("NO"),
                                     vosk::mosk::StringData("BREAK")};
    vosk::mosk::QvLocaleStringData strings[3];
    vosk::mosk::QvLocaleNode node;
};

TEST_F(LocaleRefresh, ValidSettlesOnTheTenthQuietUpdateFirstAndOnTheFirstOneLater) {
    testing::internal::CaptureStdout();
    locale.load(system, lexiconFile, "English");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(valid.value(system), 0.0f);
    EXPECT_EQ(locale.lastSeenCount(), -1);
    // The first frame counts the three strings, ten quiet ones follow.
    EXPECT_EQ(framesUntilValid(20), 11);
    EXPECT_EQ(locale.validatedStrings(), 3);
    EXPECT_EQ(shown(strings[0]), u"yes");
    // "\n" is handed out as 10 and 13.
    std::vector<int> characters;
    for (int i = 0; i < 5; ++i) characters.push_back(strings[2].character(system, i));
    EXPECT_EQ(characters, (std::vector<int>{'a', 10, 13, 'b', 0}));

    testing::internal::CaptureStdout();
    locale.setLocale(system, "Deutsch");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(valid.value(system), 0.0f);
    EXPECT_EQ(framesUntilValid(20), 2);
    EXPECT_EQ(shown(strings[1]), u"nein");

    // Settled texts are not fetched again; a new key refreshes them.
    ids[1].set(system, "YES");
    EXPECT_EQ(shown(strings[1]), u"nein");
    EXPECT_TRUE(strings[1].set(system, "NO"));
    EXPECT_EQ(valid.value(system), 0.0f);
    EXPECT_EQ(framesUntilValid(20), 2);
}

TEST_F(LocaleRefresh, StringDataSetTheirKeyAndKeepTheirTextForAnEmptyOne) {
    // set(3.5) stores the key "3.5000000" and invalidates the locale.
    locale.validateString();
    EXPECT_TRUE(strings[0].set(system, 3.5f));
    char key[32];
    ids[0].stringCopy(system, key, sizeof key);
    EXPECT_STREQ(key, "3.5000000");
    EXPECT_EQ(valid.value(system), 0.0f);
    EXPECT_EQ(locale.validatedStrings(), 0);
    EXPECT_EQ(strings[0].value(system), 3.5f);
    // Not loaded: the key shows as itself.
    EXPECT_EQ(shown(strings[0]), u"3.5000000");
    ids[0].set(system, "");
    EXPECT_EQ(shown(strings[0]), u"3.5000000");

    // Without a locale or a valid flag nothing is set; without a locale the key shows as it is.
    vosk::mosk::QvLocaleStringData alone;
    EXPECT_FALSE(alone.set(system, "YES"));
    EXPECT_FALSE(alone.set(system, 1.0f));
    EXPECT_EQ(alone.character(system, 0), 0);
    alone.setValid(&valid);
    alone.setStringId(&ids[1]);
    EXPECT_FALSE(alone.set(system, "NO"));
    EXPECT_EQ(shown(alone), u"NO");
}

// A stream that keeps the labels of the data fields and their required classes.
class FieldLabels : public vosk::mosk::Stream {
public:
    bool stream() override { return true; }
    bool streamData(vosk::mosk::System&, vosk::mosk::Data*&, const char* label,
                    vosk::mosk::RuntimeClass* required) override {
        labels.push_back(std::string(label) + (required != nullptr ? std::string(":") + required->name() : ""));
        return true;
    }
    std::vector<std::string> labels;
};

TEST(LocaleFields, TheLocaleClassesVisitTheirFieldsInOrder) {
    menutest::PictureSystem system;
    FieldLabels localeFields, stringFields;
    vosk::mosk::QvLocaleData locale;
    vosk::mosk::QvLocaleStringData text;
    EXPECT_TRUE(locale.onStream(system, localeFields));
    EXPECT_TRUE(text.onStream(system, stringFields));
    EXPECT_EQ(localeFields.labels, (std::vector<std::string>{"Valid"}));
    EXPECT_EQ(stringFields.labels, (std::vector<std::string>{"Locale:QvLocaleData", "Valid", "String Id"}));
    EXPECT_STREQ(vosk::mosk::QvLocaleNode::absoluteClass()->fullName(), "vosk::mosk::QvLocaleNode");
}

}  // namespace
