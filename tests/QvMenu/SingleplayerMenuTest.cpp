// The single-player page on the menu controller's own page manager and menu system: the profile's
// settings file written to a folder on disk and run back through the "Game" commands on a main
// console of the test's own, the grade conversion, and the skirmish page's list, start, replay
// and way back over a fixture catalogue and a recording start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "support/DiskConsole.h"
#include "MenuDataText.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "support/ServerRecordCommands.h"
#include "support/SettingsFolderRoot.h"
#include "StandInMenuGame.h"
#include "support/TestServerHost.h"
#include "support/TextCount.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace singleplayer {

namespace fs = std::filesystem;
namespace pg = vosk::qv::menu;
using vosk::qv::IGameServerHost;

// Binary mode keeps line ends as they are on disk, so the byte-for-byte comparisons hold. A file
// that can't be opened gives the same empty string as an empty one, so tests that care about the
// difference ask fs::exists as well.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every relative name under one root.
using RootFolders = korrin_test::SettingsFolderRoot;

// The start-up as the single-player pages see it; every call is recorded.
struct SinglePlayerHost : korrin_test::ServerHost {
    // The recording overrides append one line per call, in call order. Tests compare the whole
    // vector, so a changed order or an extra call fails as surely as a wrong argument. The two
    // const queries, wasRestarted and getServedGameSettings, leave no line.
    std::vector<std::string> calls;
    bool restarted = false;
    bool served = false;
    ServedGameSettings settings;

    bool wasRestarted() const override { return restarted; }
    void setLevelPath(const std::string& path) override { calls.push_back("levelPath " + path); }
    void startSinglePlayerGame(int team, int mode, int one, int two, int lives, float aiSkill) override {
        char line[96];
        // The skill is printed with two decimals, so 0.5f always reads "0.50" in the expected
        // strings. snprintf cuts a line that is too long instead of running past the buffer.
        std::snprintf(line, sizeof line, "start %d %d %d %d %d %.2f", team, mode, one, two, lives, double(aiSkill));
        calls.push_back(line);
    }
    void setMenuReturn(bool on) override { calls.push_back(on ? "menuReturn 1" : "menuReturn 0"); }
    void restartMap() override { calls.push_back("restartMap"); }
    void toggleGamePause(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
    void restart(const std::string& options, const std::string& modId) override {
        // The brackets make an empty mod id visible: it is recorded as "[]".
        calls.push_back("restart " + options + " [" + modId + "]");
    }
    bool getServedGameSettings(ServedGameSettings& out) const override {
        // While served is false, out is left as the caller filled it, and only the return value
        // tells that there is nothing to read.
        if (served) out = settings;
        return served;
    }
};

// Fixture that gives each test its own folder on disk and its own menu. Several of the things it
// sets up are reached through global pointers, so whatever SetUp or a test body puts there has to
// be taken out again in TearDown, or the next test would meet dangling pointers.
class SinglePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place with a unique ending, so the pattern must be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/korrin-singleplayer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folders.root = pattern;
        // Opening an ofstream makes no folders, so the profile's folder must exist before
        // writeSettings can put a file there. "Custom" is the profile the pages start with.
        fs::create_directories(folders.root + "/Settings/Profiles/Custom");
        vosk::qv::settingsFolders = &folders;
        previousHost = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        disk = std::make_unique<korrin_test::DiskConsole>();
        vosk::zarn::setChannelStream(&out);
        menu = std::make_unique<vosk::qv::QvMenu>();
        commands = std::make_unique<korrin_test::ServerRecordCommands>();
        catalogue = std::make_unique<pg::LevelManager>();
        // Throws away what construction printed, so that a test sees only the channel text of its
        // own steps.
        taken();
    }
    void TearDown() override {
        // Tests point game at a MenuGame on their own stack, which is gone by the time TearDown
        // runs. It is cleared first, so that nothing destroyed below can follow the dead pointer.
        vosk::qv::game = nullptr;
        commands.reset();
        catalogue.reset();
        menu.reset();
        // The stream is a member of this fixture and dies with it, so the channel must let go of
        // it. This comes after the menu, the commands and the catalogue are gone, as their
        // destructors may still print.
        vosk::zarn::setChannelStream(nullptr);
        disk.reset();
        vosk::qv::gameServerHost = previousHost;
        vosk::qv::settingsFolders = nullptr;
        fs::remove_all(folders.root);
    }

    // The page belongs to the menu built in SetUp, so the reference must not be used after that
    // menu is reset. Pages that some tests construct themselves are separate objects and share
    // none of its settings.
    pg::SingleplayerMenu& page() { return *pg::menuManager->getSingleplayerMenu(); }
    pg::SkirmishMenu& skirmish() { return *page().getSkirmishMenu(); }
    fs::path settingsFile() const { return folders.root + "/Settings/Profiles/Custom/SinglePlayerSettings.con"; }
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // call returns. An existing file is replaced, not extended.
    void writeSettings(const std::string& text) { std::ofstream(settingsFile(), std::ios::binary) << text; }
    // A catalogue level with its key (the folder upper-cased), its single-player files and icon.
    pg::Level* addLevel(const std::string& folder, bool allied, bool axis, const std::string& icon = "") {
        std::string key = folder;
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char. Two folders that differ only in case get the same key: "Tiny" and "tiny"
        // both become "TINY".
        for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
        auto* level = new pg::Level(key, folder, "Korrin/Levels/", "../../Korrin/Levels/" + folder + "/thumb.tga");
        level->mSinglePlayerAllied = allied;
        level->mSinglePlayerAxis = axis;
        level->mServerInfoIcon = icon;
        level->mLoadPicture = folder + "_load.tga";
        catalogue->mLevels.push_back(level);
        return level;
    }
    vosk::mosk::System& system() { return *menu->getMenuSystem(); }
    // Gives null both for a path that isn't registered and for an object of another kind, so a
    // non-null result proves name and type together.
    vosk::mosk::Data* item(const char* path) { return dynamic_cast<vosk::mosk::Data*>(system().findNamedObject(path)); }
    std::string itemText(const char* path) { return korrin_test::menuDataText(system(), path); }
    bool call(const char* path) {
        auto* function = dynamic_cast<vosk::mosk::Function*>(system().findNamedObject(path));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. A
        // missing function is therefore reported here and also comes back as false.
        EXPECT_NE(function, nullptr) << path;
        return function != nullptr && function->call(system());
    }
    std::string taken() { return korrin_test::takeChannelText(out); }
    std::vector<std::string> calls() {
        // Reading empties the record, so each expectation covers only the calls made since the
        // previous one.
        std::vector<std::string> c = host.calls;
        host.calls.clear();
        return c;
    }

    RootFolders folders;
    SinglePlayerHost host;
    IGameServerHost* previousHost = nullptr;
    std::unique_ptr<korrin_test::DiskConsole> disk;
    std::ostringstream out;
    std::unique_ptr<vosk::qv::QvMenu> menu;
    std::unique_ptr<korrin_test::ServerRecordCommands> commands;
    std::unique_ptr<pg::LevelManager> catalogue;
};

// What an untouched page saves. Campaign and skirmish differ in the lives grade, 1 against 2, and
// only the skirmish has a team line. There is no map line because no level is current, and the
// ticket ratio is not part of the file at all.
const char kDefaultFile[] =
    "rem *** SinglePlayerSettings ***\n\n"
    "Game.setSkirmishAiSkill 2\nGame.setSkirmishBotRatio 2\nGame.setSkirmishNrOfLives 2\nGame.setSkirmishTeam 2\n"
    "Game.setSkirmishDifficulty 1\n\n"
    "Game.setCampaignAiSkill 2\nGame.setCampaignBotRatio 2\nGame.setCampaignNrOfLives 1\n"
    "Game.setCampaignDifficulty 1\n";

// ---- The settings file ----

TEST_F(SinglePlayer, TheDefaultsWriteTheFileByteForByteAndAFileReadsBackToTheSameSettings) {
    page().saveSinglePlayerSettings();
    EXPECT_EQ(fileText(settingsFile()), kDefaultFile);

    // With a current level its folder becomes the saved map, on the line after the team's.
    catalogue->mCurrentLevel = addLevel("Tiny", true, false);
    page().saveSinglePlayerSettings();
    std::string withMap = kDefaultFile;
    withMap.insert(withMap.find("Game.setSkirmishDifficulty"), "Game.setSavedSkirmishMap Tiny\n");
    EXPECT_EQ(fileText(settingsFile()), withMap);
    // Saving changes the page too: the folder written to the file is also kept in memory as the
    // saved map.
    EXPECT_EQ(skirmish().getSavedSkirmishMap(), "Tiny");

    // Other values written, changed in memory, run back: the file's values return, and saving
    // again gives the same text.
    pg::SingleplayerMenu& p = page();
    p.setSkirmishAiSkill(4), p.setSkirmishBotRatio(3), p.setSkirmishNrOfLives(1), p.setTeam(1);
    p.setSkirmishDifficultyLevel(3), p.setCampaignAiSkill(1), p.setCampaignBotRatio(4), p.setCampaignNrOfLives(3);
    p.setCampaignDifficultyLevel(1);
    p.saveSinglePlayerSettings();
    const std::string written = fileText(settingsFile());
    // Every value set here differs from the one just written, for example AI skill 2 against 4 and
    // campaign difficulty 4 against 1. A setting that the file failed to bring back would
    // therefore show below.
    p.setSkirmishAiSkill(2), p.setSkirmishBotRatio(2), p.setSkirmishNrOfLives(2), p.setTeam(2);
    p.setSkirmishDifficultyLevel(2), p.setCampaignAiSkill(2), p.setCampaignBotRatio(2), p.setCampaignNrOfLives(2);
    p.setCampaignDifficultyLevel(4), skirmish().setSavedSkirmishMap("Elsewhere");
    catalogue->mCurrentLevel = nullptr;
    p.loadSinglePlayerSettings();
    EXPECT_EQ(p.getSkirmishAiSkill(), 4);
    EXPECT_EQ(p.getSkirmishBotRatio(), 3);
    EXPECT_EQ(p.getSkirmishNrOfLives(), 1);
    EXPECT_EQ(p.getTeam(), 1);
    EXPECT_EQ(p.getSkirmishDifficultyLevel(), 3);
    EXPECT_EQ(skirmish().getSavedSkirmishMap(), "Tiny");
    EXPECT_EQ(p.getCampaignAiSkill(), 1);
    EXPECT_EQ(p.getCampaignBotRatio(), 4);
    EXPECT_EQ(p.getCampaignNrOfLives(), 3);
    EXPECT_EQ(p.getCampaignDifficultyLevel(), 1);
    // The custom flags follow the difficulty levels read.
    EXPECT_FALSE(p.getSkirmishCustom());
    // Difficulty level 1 means custom and the other levels do not: the campaign was saved with 1
    // and the skirmish with 3, so only the campaign's flag is set.
    EXPECT_TRUE(p.getCampaignCustom());
    // The map line is written from the current level's folder, so the level must be current again
    // for the second save to match the first.
    catalogue->mCurrentLevel = catalogue->mLevels.front();
    p.saveSinglePlayerSettings();
    EXPECT_EQ(fileText(settingsFile()), written);
    EXPECT_EQ(taken().find("STREAM_WARNING"), std::string::npos);
}

TEST_F(SinglePlayer, OnceTheSkirmishPageChoseALevelTheFileChangesOnlyTheCampaignAndTheCustomFlags) {
    writeSettings(
        "Game.setSkirmishAiSkill 4\nGame.setSkirmishTeam 1\nGame.setSkirmishDifficulty 1\n"
        "Game.setCampaignAiSkill 3\nGame.setCampaignDifficulty 2\n");
    page().setSkirmishDifficultyLevel(3);
    // Set to the opposite of what the file's campaign difficulty 2 leads to, so the flag can only
    // be false afterwards if loading cleared it.
    page().setCampaignCustom(true);
    page().loadSinglePlayerSettings();
    EXPECT_EQ(page().getSkirmishAiSkill(), 4);
    EXPECT_EQ(page().getTeam(), 1);
    EXPECT_TRUE(page().getSkirmishCustom());
    EXPECT_FALSE(page().getCampaignCustom());

    // A level chosen: the skirmish values and the team set since are put back; the custom flag
    // still follows the file's difficulty 1, although the difficulty level returns to 3.
    catalogue->mSkirmishLevel = addLevel("Tiny", true, false);
    page().setSkirmishAiSkill(2);
    page().setSkirmishTicketRatio(3);
    page().setSkirmishDifficultyLevel(3);
    page().setSkirmishCustom(false);
    page().setTeam(2);
    page().setCampaignAiSkill(1);
    page().loadSinglePlayerSettings();
    EXPECT_EQ(page().getSkirmishAiSkill(), 2);
    // The file has no line for the ticket ratio, so this shows that it too comes through the
    // putting back unharmed.
    EXPECT_EQ(page().getSkirmishTicketRatio(), 3);
    EXPECT_EQ(page().getSkirmishDifficultyLevel(), 3);
    EXPECT_TRUE(page().getSkirmishCustom());
    EXPECT_EQ(page().getTeam(), 2);
    EXPECT_EQ(page().getCampaignAiSkill(), 3);

    // No file: only the custom flags change, from the unchanged difficulty levels.
    fs::remove(settingsFile());
    // The flags are worked out from the levels in memory even when there is nothing to read:
    // campaign level 1 sets its flag, while the skirmish level, still 3, clears the one left set
    // by the load before. The campaign AI skill keeps the 3 read earlier.
    page().setCampaignDifficultyLevel(1);
    page().loadSinglePlayerSettings();
    EXPECT_FALSE(page().getSkirmishCustom());
    EXPECT_TRUE(page().getCampaignCustom());
    EXPECT_EQ(page().getCampaignAiSkill(), 3);
}

TEST_F(SinglePlayer, AProfileThatIsNoPlainNameReadsAndWritesNoFile) {
    // Where "../x" would lead: a file there must be neither read nor replaced.
    const fs::path outside = folders.root + "/Settings/x/SinglePlayerSettings.con";
    // Profiles live under Settings/Profiles, so "../x" would resolve to Settings/x. The file there
    // says skill 4 while the page's default is 2, which makes a wrongful read visible, and its
    // unchanged text rules out a wrongful write.
    fs::create_directories(outside.parent_path());
    std::ofstream(outside) << "Game.setSkirmishAiSkill 4\n";
    // Such a profile never becomes current: the pages go on with the profile they had.
    pg::menuManager->setProfile("../x");
    const std::string refusal = taken();
    EXPECT_EQ(korrin_test::occurrences(refusal, "STREAM_WARNING"), 1) << refusal;
    EXPECT_NE(refusal.find("game.setProfile: the profile \"../x\""), std::string::npos) << refusal;
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    // Saving comes first, so the load that follows reads the Custom profile's own file with the
    // default skill 2. That file's existence is checked at the end.
    page().saveSinglePlayerSettings();
    page().loadSinglePlayerSettings();
    EXPECT_EQ(fileText(outside), "Game.setSkirmishAiSkill 4\n");
    EXPECT_EQ(page().getSkirmishAiSkill(), 2);
    EXPECT_TRUE(fs::exists(folders.root + "/Settings/Profiles/Custom/SinglePlayerSettings.con"));
}

TEST_F(SinglePlayer, ALevelFolderThatWouldNotReadBackAsOneWordIsNotWrittenAsTheSavedMap) {
    for (const char* folder : {"Two Words", "Quote\"d", "Tab\tbed", "v_variable"}) {
        // Set afresh for each folder, so the check below shows that a refused folder leaves the
        // earlier saved map in memory. Only the map line is dropped: the rest of the file is still
        // written, and one warning is printed.
        skirmish().setSavedSkirmishMap("Tiny");
        catalogue->mCurrentLevel = addLevel(folder, true, false);
        page().saveSinglePlayerSettings();
        EXPECT_EQ(fileText(settingsFile()), kDefaultFile) << folder;
        EXPECT_EQ(skirmish().getSavedSkirmishMap(), "Tiny") << folder;
        const std::string lines = taken();
        EXPECT_EQ(korrin_test::occurrences(lines, "STREAM_WARNING"), 1) << folder << lines;
    }
}

// ---- The conversion ----

TEST(SinglePlayerConversion, GradesBecomeSharesLivesAndSkill) {
    // The first three fields are grades, the rest the results. Bot ratio grades 1 to 4 give own to
    // enemy shares 1:1, 3:4, 1:2 and 1:3; lives grades give 1, 5, 10 and 20; each AI skill grade
    // adds 0.25. Outside 1 to 4 the results fall back to 1:1, 5 lives and 0.5. The last row mixes
    // grades, so results tied to the wrong grade would fail.
    struct Case {
        int botRatio, lives, aiSkill;
        int own, enemy, convertedLives;
        float skill;
    } const cases[] = {
        {1, 1, 1, 1, 1, 1, 0.25f}, {2, 2, 2, 3, 4, 5, 0.5f}, {3, 3, 3, 1, 2, 10, 0.75f}, {4, 4, 4, 1, 3, 20, 1.0f},
        {0, 0, 0, 1, 1, 5, 0.5f},  {5, 5, 5, 1, 1, 5, 0.5f}, {-3, 99, 7, 1, 1, 5, 0.5f}, {3, 1, 4, 1, 2, 1, 1.0f},
    };
    for (bool campaign : {false, true})
        for (const Case& c : cases) {
            pg::SingleplayerMenu page;
            if (campaign) {
                page.setCampaignBotRatio(c.botRatio), page.setCampaignNrOfLives(c.lives),
                    page.setCampaignAiSkill(c.aiSkill);
                // The skirmish grades are not read for the campaign.
                page.setSkirmishBotRatio(4), page.setSkirmishNrOfLives(4), page.setSkirmishAiSkill(4);
            } else {
                page.setSkirmishBotRatio(c.botRatio), page.setSkirmishNrOfLives(c.lives),
                    page.setSkirmishAiSkill(c.aiSkill);
            }
            // No case expects -1, so an output that the conversion failed to write would be
            // noticed.
            int own = -1, enemy = -1, lives = -1;
            float skill = -1;
            page.convertSinglePlayerSettings(campaign, &own, &enemy, &lives, &skill);
            EXPECT_EQ(own, c.own) << campaign << " " << c.botRatio;
            EXPECT_EQ(enemy, c.enemy) << campaign << " " << c.botRatio;
            EXPECT_EQ(lives, c.convertedLives) << campaign << " " << c.lives;
            EXPECT_FLOAT_EQ(skill, c.skill) << campaign << " " << c.aiSkill;
        }
    // The defaults: the skirmish's lives grade 2, the campaign's 1.
    pg::SingleplayerMenu page;
    for (const auto& [campaign, expectedLives] : {std::pair{false, 5}, std::pair{true, 1}}) {
        int own = 0, enemy = 0, lives = 0;
        float skill = 0;
        page.convertSinglePlayerSettings(campaign, &own, &enemy, &lives, &skill);
        EXPECT_EQ(std::vector<int>({own, enemy, lives}), std::vector<int>({3, 4, expectedLives})) << campaign;
        EXPECT_FLOAT_EQ(skill, 0.5f);
    }
    // Unlike convertSinglePlayerSettings, which turns an unknown grade into 5 lives, this function
    // hands it back unchanged: 7 stays 7 and -2 stays -2.
    for (const auto& [grade, lives] : {std::pair{0, 0}, {1, 1}, {2, 5}, {3, 10}, {4, 20}, {7, 7}, {-2, -2}})
        EXPECT_EQ(pg::SingleplayerMenu::getNumberOfLives(grade), lives) << grade;
}

// ---- The skirmish page ----

TEST_F(SinglePlayer, ThePagesRegisterTheirDataAndFunctions) {
    for (const char* path :
         {"Skirmish/SkirmishMap", "Skirmish/SkirmishAiSkill", "Skirmish/SkirmishBotRatio",
          "Skirmish/SkirmishTicketRatio", "Skirmish/SkirmishNrOfLives", "Skirmish/SkirmishOverallDifficulty",
          "Skirmish/SkirmishDifficultyLevel", "Skirmish/SkirmishCustom", "Skirmish/ShowSkirmishDisconnectConfirm",
          "Skirmish/SkirmishLevelsList", "Campaign/Team"})
        EXPECT_NE(item(path), nullptr) << path;
    for (const char* path :
         {"Skirmish/ScrollUpSkirmishLevelsList", "Skirmish/ScrollDownSkirmishLevelsList", "Skirmish/InitSkirmish",
          "Skirmish/StartSkirmish", "Skirmish/SelectSkirmishLevel", "ReplaySkirmish", "DoneSkirmish", "NextSkirmish",
          "LoadSinglePlayer", "StartSinglePlayer", "CancelSinglePlayer"})
        EXPECT_NE(dynamic_cast<vosk::mosk::Function*>(system().findNamedObject(path)), nullptr) << path;
    // Bound by reference: the menu files' writes are the page's values.
    item("Campaign/Team")->set(system(), 1.0f);
    item("Skirmish/SkirmishAiSkill")->set(system(), 3.0f);
    EXPECT_EQ(page().getTeam(), 1);
    EXPECT_EQ(page().getSkirmishAiSkill(), 3);
    const vosk::mosk::QvListBoxData& list = skirmish().getLevelsList();
    ASSERT_EQ(list.getNumberOfCols(), 4);
    // The hidden fourth column carries the level's key. Selecting a row finds its level through
    // this cell, not through the title shown.
    EXPECT_FALSE(list.isVisible(3));

    // Without a menu system no list is made.
    pg::SingleplayerMenu other;
    EXPECT_FALSE(other.getSkirmishMenu()->registerMenuData());
}

TEST_F(SinglePlayer, TheOverallDifficultyIsTheGradesMeanInQuartersTruncated) {
    const struct {
        int ai, ratio, lives, difficulty;
    } cases[] = {{2, 2, 2, 50}, {4, 4, 4, 100}, {1, 1, 1, 25}, {1, 2, 2, 41}, {0, 0, 1, 8}};
    // Each grade counts as a quarter: 1, 2, 2 gives 5 / 3 * 25 = 41.67, cut to 41, and 0, 0, 1
    // gives 8.33, cut to 8. A grade of 0 really counts as 0 here and is not replaced by a default
    // as in the conversion. The figure is worked out in update, so it must run after the setters.
    for (const auto& c : cases) {
        skirmish().setSkirmishAiSkill(c.ai), skirmish().setSkirmishBotRatio(c.ratio);
        skirmish().setSkirmishNrOfLives(c.lives);
        page().update();
        EXPECT_EQ(skirmish().getSkirmishOverallDifficulty(), c.difficulty) << c.ai << c.ratio << c.lives;
        EXPECT_EQ(item("Skirmish/SkirmishOverallDifficulty")->value(system()), float(c.difficulty));
    }
}

TEST_F(SinglePlayer, TheListShowsTheSinglePlayerLevelsAndFocusesTheChosenOne) {
    // Nothing with a single-player file: no rows, no skirmish level, the current level kept.
    pg::Level* plain = addLevel("Plain", false, false);
    catalogue->mCurrentLevel = plain;
    EXPECT_TRUE(call("Skirmish/InitSkirmish"));
    EXPECT_EQ(skirmish().getLevelsList().getNumberOfRows(), 0);
    EXPECT_EQ(catalogue->mSkirmishLevel, nullptr);
    EXPECT_EQ(catalogue->mCurrentLevel, plain);

    pg::Level* tiny = addLevel("Tiny", false, true, "tiny_icon.tga");
    addLevel("Other", false, false);
    writeSettings("");
    pg::Level* outpost = addLevel("Outpost", true, false);
    taken();
    EXPECT_TRUE(skirmish().initSkirmish());
    const vosk::mosk::QvListBoxData& list = skirmish().getLevelsList();
    // A level needs only one of its two single-player flags to be listed: Tiny has the Axis one
    // and Outpost the Allied one. Plain and Other have neither and are left out, and the rows keep
    // the catalogue's order.
    ASSERT_EQ(list.getNumberOfRows(), 2);
    EXPECT_EQ(list.getCellData(3, 0), "TINY");
    EXPECT_EQ(list.getCellData(3, 1), "OUTPOST");
    EXPECT_EQ(list.getWCellData(1, 1), u"OUTPOST");  // the lexicon has no such key
    EXPECT_EQ(list.getCellData(2, 0), "");
    ASSERT_TRUE(list.isPicture(0, 0));
    EXPECT_EQ(std::vector<float>({list.getPictureWidth(0, 0), list.getPictureHeight(0, 0), list.getPictureXoffset(0, 0),
                                  list.getPictureYoffset(0, 0)}),
              std::vector<float>({16, 16, -5, 14}));
    EXPECT_FALSE(list.isPicture(0, 1));
    EXPECT_EQ(list.getCellData(0, 1), "");
    float r = 0, g = 0, b = 0, a = 0;
    list.getColor(0, 1, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<float>({r, g, b, a}), std::vector<float>({1, 1, 1, 1}));
    // With no skirmish level chosen yet, the first row takes the focus and becomes both the
    // skirmish level and the current level, in place of Plain.
    EXPECT_EQ(catalogue->mSkirmishLevel, tiny);
    EXPECT_EQ(catalogue->mCurrentLevel, tiny);
    EXPECT_EQ(list.getActiveCellData(3), "TINY");
    EXPECT_EQ(itemText("Skirmish/SkirmishMap"), tiny->mThumbnail);
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: initSkirmish\nSTREAM_DEBUG: m_skirmishMap: " + tiny->mThumbnail);

    // The player picks row 1 (its key in another case): the next fill focuses it.
    skirmish().getLevelsList().replaceCellData(3, 1, "outpost", 1, 1, 1, 1);
    skirmish().getLevelsList().setFocusIndex(1);
    EXPECT_TRUE(call("Skirmish/SelectSkirmishLevel"));
    EXPECT_EQ(catalogue->mSkirmishLevel, outpost);
    EXPECT_EQ(catalogue->mCurrentLevel, outpost);
    EXPECT_EQ(skirmish().getSkirmishMap(), outpost->mThumbnail);
    EXPECT_EQ(itemText("Skirmish/SkirmishMap"), outpost->mThumbnail);
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: Setting currentlevel to: OUTPOST");
    // The current level is moved away by hand to show that the next fill goes by the skirmish
    // level. It also writes the cell afresh, so the lower-case "outpost" becomes the catalogue's
    // "OUTPOST" again.
    catalogue->mCurrentLevel = plain;
    menu->goToInterface(0);
    EXPECT_EQ(skirmish().getLevelsList().getActiveCellData(3), "OUTPOST");
    EXPECT_EQ(catalogue->mCurrentLevel, outpost);

    // A key no level has changes nothing.
    skirmish().getLevelsList().replaceCellData(3, 1, "NOWHERE", 1, 1, 1, 1);
    EXPECT_TRUE(skirmish().selectSkirmishLevel());
    EXPECT_EQ(catalogue->mSkirmishLevel, outpost);
    EXPECT_EQ(taken().find("Setting currentlevel"), std::string::npos);
}

TEST_F(SinglePlayer, AStartAsksFirstWhileAGameRunsThenStartsTheSavedLevel) {
    // The start gives up before saving, so no settings file appears.
    EXPECT_FALSE(skirmish().startSkirmish());  // no current level
    EXPECT_FALSE(fs::exists(settingsFile()));
    catalogue->mCurrentLevel = addLevel("Tiny", true, false);

    // With these two values the first start only raises the question: it returns true and sets the
    // confirmation to 1, but neither saves nor starts anything.
    menu->setStartingGame(0);
    menu->setLoadState(1);
    EXPECT_TRUE(call("Skirmish/StartSkirmish"));
    EXPECT_EQ(skirmish().getShowSkirmishDisconnectConfirm(), 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(fs::exists(settingsFile()));

    // Value 2 lets the same start go through, and the start sets it back to 0, so a later start
    // would have to ask again.
    skirmish().setShowSkirmishDisconnectConfirm(2);
    taken();
    EXPECT_TRUE(skirmish().startSkirmish());
    EXPECT_EQ(skirmish().getShowSkirmishDisconnectConfirm(), 0);
    const std::string file = fileText(settingsFile());
    // The three lines are searched for as one string that must begin at the team line, which fixes
    // their order: the map has to stand between team and difficulty, with nothing else in between.
    EXPECT_EQ(file.find("Game.setSkirmishTeam 2\nGame.setSavedSkirmishMap Tiny\nGame.setSkirmishDifficulty 1\n"),
              file.find("Game.setSkirmishTeam"));
    // Team 2 with the default bot ratio (3, 4): the Axis share first.
    EXPECT_EQ(calls(), (std::vector<std::string>{"levelPath Korrin/Levels/Tiny/", "start 2 1 4 3 5 0.50", "resume",
                                                 "menuReturn 0"}));
    const std::string lines = taken();
    EXPECT_NE(lines.find("\nSTREAM_DEBUG: startSkirmish: TINY"), std::string::npos) << lines;
    EXPECT_EQ(menu->getStartingGame(), 0);
    EXPECT_EQ(menu->getCurrentMap(), "TINY");
    EXPECT_EQ(menu->getLevelNameText(), u"BRIEFING_LOADING TINY");
    EXPECT_EQ(itemText("Load/LevelName"), "BRIEFING_LOADING TINY");
    EXPECT_EQ(itemText("Load/LoadPicture"), "Tiny_load.tga");
    EXPECT_EQ(menu->getEscapeToCancel(), u"LOADING_PRESS_ESCAPE_TO_CANCEL");
    EXPECT_EQ(itemText("Briefing/EscapeToCancel"), "LOADING_PRESS_ESCAPE_TO_CANCEL");
    // The info menu was asked for.
    EXPECT_EQ(menu->getLoadState(), 5);
    EXPECT_EQ(menu->getMenuState(), 3);

    // While a game exists the program restarts instead.
    korrin_test::MenuGame running;
    vosk::qv::game = &running;
    menu->setLoadState(0);
    EXPECT_TRUE(skirmish().startSkirmish());
    EXPECT_EQ(calls(), (std::vector<std::string>{"restart +continueSkirmish 1 []"}));
}

TEST_F(SinglePlayer, TheSkirmishStartsWithTheConvertedSettingsAndTheServedGamesData) {
    pg::Level* tiny = addLevel("Tiny", true, false);
    // Same key as "Tiny" but another folder. A saved map is looked up by folder, so "Tiny" must
    // find the first level and "tiny" the second.
    addLevel("tiny", true, false);
    korrin_test::MenuGame running;
    // Unlike startSkirmish, which asks for a program restart while a game exists,
    // restartStartSkirmish goes on to start the level.
    vosk::qv::game = &running;
    host.served = true;
    host.settings.ticketRatio = 1.0f;
    // Ratios become whole percentages by cutting, not rounding: 0.379 is shown as 37, and the
    // ticket ratio 1.0 as 100.
    host.settings.soldierFFRatio = 0.379f;
    host.settings.scoreLimit = 12;
    host.settings.timeLimit = 900;
    host.settings.allowNoseCam = false;
    // After team and mode come the two shares, team 1's always first. Bot ratio 3 is own 1 to
    // enemy 2, so team 1 gives "1 2" and team 2 gives "2 1"; ratio 2 with team 1 gives "3 4". The
    // 5 is lives grade 2 and 0.50 is AI skill grade 2.
    const struct {
        int team, botRatio;
        const char* start;
    } cases[] = {{1, 3, "start 1 1 1 2 5 0.50"}, {2, 3, "start 2 1 2 1 5 0.50"}, {1, 2, "start 1 1 3 4 5 0.50"}};
    for (const auto& c : cases) {
        page().setTeam(c.team);
        page().setSkirmishBotRatio(c.botRatio);
        skirmish().setSavedSkirmishMap("Tiny");
        skirmish().restartStartSkirmish();
        EXPECT_EQ(catalogue->mCurrentLevel, tiny);
        const std::vector<std::string> made = calls();
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(made[1], c.start);
    }
    EXPECT_EQ(menu->getTicketRatio(), 100);
    EXPECT_EQ(itemText("Host/Create/Tickets"), "100");
    EXPECT_EQ(menu->getFriendlyFire(), 37);
    EXPECT_EQ(menu->getScoreLimit(), 12);
    EXPECT_EQ(menu->getGameTime(), 900);
    // The welcome lines: friendly fire, the nose camera off, the lives of the grade.
    EXPECT_EQ(itemText("InfoMenu/InfoMenuGeneralInfo1"), "37%");
    EXPECT_EQ(itemText("InfoMenu/InfoMenuGeneralInfo2"), "INFO_MENU_OFF");
    EXPECT_EQ(itemText("InfoMenu/InfoMenuGeneralInfo3"), "5");

    // The saved map is compared exactly: "TINY" names no folder, and nothing is started; the
    // general options are read again before the level is looked for.
    std::ofstream(folders.root + "/Settings/Profiles/Custom/GeneralOptions.con", std::ios::binary)
        << "PlayerName=Ann\n";
    pg::GeneralOptions::current().setPlayerName("Before");
    skirmish().setSavedSkirmishMap("TINY");
    catalogue->mCurrentLevel = nullptr;
    menu->setStartingGame(-1);
    skirmish().restartStartSkirmish();
    EXPECT_EQ(pg::GeneralOptions::current().getPlayerName(), "Ann");
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(menu->getStartingGame(), -1);
    EXPECT_EQ(catalogue->mCurrentLevel, nullptr);

    // A restarted program fills the page first, which reads the settings file.
    writeSettings("Game.setSavedSkirmishMap tiny\n");
    host.restarted = true;
    taken();
    skirmish().restartStartSkirmish();
    EXPECT_NE(taken().find("STREAM_DEBUG: initSkirmish"), std::string::npos);
    EXPECT_EQ(catalogue->mCurrentLevel, catalogue->mLevels.back());
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(SinglePlayer, TheInGameButtonsReplayOrRestartIntoTheSkirmishPage) {
    catalogue->mCurrentLevel = addLevel("Tiny", true, false);
    menu->outputGameInfoMessage(u"a line", 0);
    pg::SpawnInterface& spawn = *pg::hudManager->getSpawnInterface();
    // Closed first, so the check below shows that the replay opens the spawn menu, and does so
    // even without a game.
    spawn.activateSpawnMenu(false);
    EXPECT_TRUE(call("ReplaySkirmish"));
    EXPECT_TRUE(calls().empty());  // no game: no map to restart
    EXPECT_TRUE(spawn.getActive());
    korrin_test::MenuGame running;
    vosk::qv::game = &running;
    EXPECT_TRUE(skirmish().replaySkirmish());
    EXPECT_EQ(calls(), (std::vector<std::string>{"restartMap"}));

    EXPECT_TRUE(call("DoneSkirmish"));
    EXPECT_TRUE(call("NextSkirmish"));
    // Both buttons lead to the same restart, with interface 0 as the target: the one whose opening
    // fills the skirmish list.
    EXPECT_EQ(calls(), (std::vector<std::string>{"restart +goToInterface 0 []", "restart +goToInterface 0 []"}));
}

TEST_F(SinglePlayer, TheLoadingStepShowsTheLevelAndCancellingReturnsToTheMenus) {
    pg::Level* tiny = addLevel("Tiny", true, false);
    catalogue->mCurrentLevel = tiny;
    for (int starting : {0, 1, 4}) {
        // Cleared in every round, so that a value left over from the previous one can't pass for a
        // new one. Only starting value 0 leaves it clear; 1 and 4 both set it.
        menu->setStartCampaignPending(false);
        menu->setStartingGame(starting);
        menu->setLoadState(0);
        EXPECT_TRUE(call("LoadSinglePlayer"));
        EXPECT_EQ(menu->getLoadState(), 1);
        EXPECT_EQ(menu->getLevelNameText(), u"BRIEFING_LOADING TINY");
        EXPECT_EQ(menu->getStartCampaignPending(), starting != 0) << starting;
    }
    // The debug line names the level by its folder, "Tiny", while the loading text on screen uses
    // the key, "TINY".
    EXPECT_NE(taken().find("STREAM_DEBUG: getLoadText: Tiny"), std::string::npos);

    // Both values are moved away from what cancelling should leave, so the zeros below prove that
    // it reset them.
    menu->setShowDisconnect(1);
    menu->setMenuState(3);
    EXPECT_TRUE(call("CancelSinglePlayer"));
    EXPECT_EQ(menu->getShowDisconnect(), 0);
    EXPECT_EQ(menu->getStartingGame(), -1);
    EXPECT_EQ(menu->getMenuState(), 0);
    EXPECT_EQ(menu->getMainMenuDelay(), 2.0f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"menuReturn 1"}));
    EXPECT_TRUE(call("StartSinglePlayer"));
}

}  // namespace singleplayer
