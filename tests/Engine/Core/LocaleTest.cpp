/*
 * Checks text lookup by key, the choice of language and the bookkeeping of lexicon files. The
 * fixture writes two small lexicons to a temporary folder and captures the channel output, so that
 * warnings and errors can be compared as text. A Locale keeps two lists that the tests tell apart:
 * the lexicons loaded now, and the names of the remembered files from which a language change
 * rebuilds them. A language has to be set before a lexicon can be loaded.
 */
#include "Engine/Core/Locale.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Tool/ToolModule.h"
#include "Engine/Tool/LexiconFiles.h"

using namespace vosk::zarn;
using korrintest::TempFolder;
using korrintest::writeLexicon;

namespace {

class LocaleTest : public ::testing::Test {
protected:
    // The lexicon reader is the tool module's class, which the locale makes through the class
    // manager: the manager and the module stay for the rest of the run.
    static void SetUpTestSuite() {
        // A manager that already exists is reused, since other code in the process may hold on to
        // it.
        if (classManager == nullptr) classManager = new ClassManager();
        classManager->registerServer(new tool::ToolModule());
    }

    void SetUp() override {
        setChannelStream(&out);
        menu = writeLexicon(folder, "Menu.lex", R"({"rows": [
            ["Key", "English", "German", "French"],
            ["Play", "Play", "Spielen", "Jouer"],
            ["Quit", "Quit", "Beenden", "Quitter"],
            ["Caf", "Caf\u00e9", "Caf\u00e9", "Caf\u00e9"]]})");
        // Shares the key "Play" with the menu lexicon under a different text, to show which
        // lexicon wins, and lacks a French column, to make a load fail.
        level = writeLexicon(folder, "Level.lex", R"({"rows": [
            ["Key", "English", "German"],
            ["Play", "Attack", "Angriff"],
            ["Map", "Island", "Insel"]]})");
    }
    // The captured stream is a member of the fixture and dies with it, so the channel is detached
    // first.
    void TearDown() override { setChannelStream(nullptr); }

    TempFolder folder;
    std::ostringstream out;
    std::string menu, level;
};

TEST_F(LocaleTest, LooksTextsUpInTwoLanguages) {
    Locale l;
    EXPECT_EQ(l.getLocale(), LOCALE_NONE);
    l.setLocale(LOCALE_GERMAN);
    l.loadLexicon(menu, true);
    EXPECT_NE(out.str().find("\nSTREAM_DEBUG: Loaded lexicon \"" + menu + "\""), std::string::npos) << out.str();
    // Keys match regardless of case: the file spells them "Play" and "Quit".
    EXPECT_EQ(l.getAnsiLocale("play"), "Spielen");
    EXPECT_EQ(l.getWideLocale("QUIT"), u"Beenden");
    EXPECT_EQ(l.getWideLocale("Caf"), u"Caf\u00e9");
    EXPECT_EQ(l.getAnsiLocale("Caf"), "Caf");  // the text does not fit in 8 bits: the key comes back

    l.setLocale(LOCALE_ENGLISH);  // reloads the remembered lexicon in the new language
    EXPECT_EQ(l.getAnsiLocale("Play"), "Play");
    EXPECT_EQ(l.getWideLocale("Quit"), u"Quit");
    EXPECT_EQ(l.getLexiconCount(), 1u);
}

TEST_F(LocaleTest, UnknownKeysComeBackUnchangedOrWidenedByteForByte) {
    Locale l;
    l.setLocale(LOCALE_ENGLISH);
    l.loadLexicon(menu, true);
    EXPECT_EQ(l.getAnsiLocale("No\xe9such"), "No\xe9such");
    EXPECT_EQ(l.getWideLocale("No\xe9such"), u"No\u00e9such");
    // Where char is signed, '\xff' is -1. Widening has to go through the unsigned value, or the
    // result would be 0xffff instead of 0x00ff.
    EXPECT_EQ(Locale::asciiToUnicode('\xff'), u'\u00ff');
}

TEST_F(LocaleTest, FirstLoadedWinsAndRebuildsKeepOnlyRememberedFilesInTheirOrder) {
    Locale l;
    l.setLocale(LOCALE_ENGLISH);
    l.loadLexicon(level, false);
    l.loadLexicon(menu, true);
    EXPECT_EQ(l.getAnsiLocale("Play"), "Attack");  // the level lexicon came first
    EXPECT_EQ(l.getAnsiLocale("Map"), "Island");

    l.setLocale(LOCALE_ENGLISH);  // the same language still rebuilds
    // Two lexicons were loaded but only the menu was remembered, so the rebuild brings back one.
    EXPECT_EQ(l.getLexiconCount(), 1u);
    EXPECT_EQ(l.getAnsiLocale("Play"), "Play");
    EXPECT_EQ(l.getAnsiLocale("Map"), "Map");  // loaded without remembering: gone

    l.loadLexicon(level, true);
    l.loadLexicon(level, true);  // twice: two lexicons and two names
    EXPECT_EQ(l.getLexiconCount(), 3u);
    ASSERT_EQ(l.getLexiconFiles().size(), 3u);

    // The upper-case name serves for matching only; the reload uses the stored spelling, which is
    // why the list below still holds the original path.
    std::string upper = level;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The names were menu, level, level. Only the first match is dropped, which leaves menu, level
    // and puts the menu text for "Play" in front.
    l.removeLexicon(upper);  // matched ignoring case: one name goes and the rest reload
    EXPECT_EQ(l.getLexiconFiles(), (std::vector<std::string>{menu, level}));
    EXPECT_EQ(l.getLexiconCount(), 2u);
    EXPECT_EQ(l.getAnsiLocale("Play"), "Play");

    l.loadLexicon(menu, false);
    l.removeLexicon("never-remembered.lex");  // changes nothing, not even the loaded lexicons
    // Two remembered lexicons plus the unremembered menu make 3; a needless rebuild would have
    // brought this down to 2.
    EXPECT_EQ(l.getLexiconCount(), 3u);
    l.removeAllLexicon();
    EXPECT_EQ(l.getLexiconCount(), 0u);
    // Removing all lexicons empties the loaded list only; both remembered names stay.
    EXPECT_EQ(l.getLexiconFiles().size(), 2u);
}

TEST_F(LocaleTest, FirstLanguageOnlyRecordsAndMissingLexiconsWarn) {
    Locale l;
    l.setLocale(LOCALE_FRENCH);
    l.loadLexicon(level, true);  // has no French column
    l.loadLexicon(folder.file("missing.lex"), true);
    // A file without a column for the current language gets the same warning as a file that does
    // not exist, and neither is remembered.
    EXPECT_NE(out.str().find("\nSTREAM_WARNING: Couldn't find lexicon \"" + level + "\""), std::string::npos);
    EXPECT_NE(out.str().find("\nSTREAM_WARNING: Couldn't find lexicon \"" + folder.file("missing.lex") + "\""),
              std::string::npos);
    EXPECT_EQ(l.getLexiconCount(), 0u);
    EXPECT_TRUE(l.getLexiconFiles().empty());
    l.loadLexicon(menu, true);
    EXPECT_EQ(l.getAnsiLocale("Quit"), "Quitter");
}

TEST_F(LocaleTest, LanguageIdsOutsideTheTableAreRefused) {
    EXPECT_EQ(Locale::getLanguage(LOCALE_ENGLISH), "English");
    EXPECT_EQ(Locale::getLanguage(LOCALE_CHINESE), "Chinese");
    for (int id : {-1, 9, 1000}) {
        SCOPED_TRACE(id);
        // Emptied for each id, so that a message from the previous round cannot satisfy the
        // search.
        out.str("");
        EXPECT_EQ(Locale::getLanguage(static_cast<LocaleId>(id)), "");
        EXPECT_NE(out.str().find("\nSTREAM_ERROR: Language id " + std::to_string(id) + " is out of range"),
                  std::string::npos);
    }

    Locale l;
    l.loadLexicon(menu, true);  // no language yet
    EXPECT_NE(out.str().find("no language is set"), std::string::npos);
    EXPECT_EQ(l.getLexiconCount(), 0u);
    l.setLocale(static_cast<LocaleId>(12));
    EXPECT_EQ(l.getLocale(), LOCALE_NONE);
    l.setLocale(LOCALE_GERMAN);
    // A refused id leaves the current language as it was, whether that is none or German.
    l.setLocale(static_cast<LocaleId>(-3));
    EXPECT_EQ(l.getLocale(), LOCALE_GERMAN);
}

}  // namespace
