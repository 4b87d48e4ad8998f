// The campaign page and the debriefing on the start-up object with its menu, in a working folder of
// their own: the campaign's map list and progress scripts run through the game layer's commands, a
// fixture catalogue of three maps, the players' real records, vehicle templates, a game server
// that keeps the campaign's values and a start-up that records its restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "support/ConsoleLine.h"
#include "NamedTemplates.h"
#include "support/NullGameServer.h"
#include "QVScoreSystem/ScoreManager.h"
#include "QvMenu/CampaignGame.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"
#include "support/TestGame.h"
#include "support/TestPlayerRecord.h"
#include "support/TestServerHost.h"
#include "support/TextCount.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "engine/console/OldConsole.h"
#include "menuframework/Function.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
namespace pg = vosk::qv::menu;
namespace world = vosk::zarn::world;
using vosk::qv::QvMenu;

namespace {

// The start-up's own answers, except that its restarts and the game's pause and map restart are
// only recorded.
struct RecordingStart final : korrin_test::ServerHost {
    // The start-up's host, which the forwarding methods below dereference without a check. SetUp
    // fills it before this object becomes the current host, and TearDown puts it back.
    vosk::qv::IGameServerHost* real = nullptr;
    // What was asked of the start-up, in order of arrival. CampaignServer can write its saves into
    // the same list, which is how a test sees that a save came before a restart.
    std::vector<std::string> calls;
    // The answer of wasRestarted. A test sets it to take the path of a program that was started
    // again by its own restart.
    bool restarted = false;
    std::string getValidLoadSettingsDir(const std::string& n) const override {
        return real->getValidLoadSettingsDir(n);
    }
    std::string getValidSaveSettingsDir(const std::string& n) const override {
        return real->getValidSaveSettingsDir(n);
    }
    std::vector<std::string> getMapList() const override { return real->getMapList(); }
    size_t getMapListSize() const override { return real->getMapListSize(); }
    void clearMapList() override { real->clearMapList(); }
    std::string getCurrentLevel() const override { return real->getCurrentLevel(); }
    void setCurrentLevel(const std::string& level) override { real->setCurrentLevel(level); }
    std::string nextLevelInMaplist(bool wrap) const override { return real->nextLevelInMaplist(wrap); }
    QvMenu* getMenu() const override { return real->getMenu(); }
    bool wasRestarted() const override { return restarted; }
    void setMenuReturn(bool on) override { calls.push_back(on ? "menuReturn 1" : "menuReturn 0"); }
    // Kept as text: the options, then the mod in brackets. A restart without a mod therefore ends
    // in "[]", which the expected strings below include.
    void restart(const std::string& options, const std::string& mod) override {
        calls.push_back("restart " + options + " [" + mod + "]");
    }
    void restartMap() override { calls.push_back("restartMap"); }
    void toggleGamePause(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
};

// A game server that keeps the campaign's score, progress and end and records its saves.
class CampaignServer final : public korrin_test::TestGame, public vosk::qv::NullGameServer {
public:
    // The tests keep this server on the stack, so its reference count is a constant: a release
    // must not lead to a delete.
    int addRef() override { return 1; }
    int release() override { return 1; }
    // The object has two bases, so each id needs the cast to its own base; a plain pointer to the
    // whole object would point at the wrong part for one of them. The base id is answered through
    // the IGame side, giving the same pointer as IGame itself. No reference is added, which fits
    // the constant count above, and an unknown id gives null.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<CampaignServer*>(this);
        if (iid == vosk::qv::IID_IGameServer) return static_cast<vosk::qv::IGameServer*>(self);
        if (iid == vosk::qv::IID_IGame || iid == vosk::zarn::IID_IBase) return static_cast<vosk::qv::IGame*>(self);
        return nullptr;
    }
    void addScopableGhost(io::NetworkableDescriptor*) override {}
    void removeGhost(io::NetworkableDescriptor*) override {}
    void addStaticGhost(io::NetworkableDescriptor*) override {}
    std::string getGameLevelPath() const override { return std::string(); }
    int getCampaignScores() override { return score; }
    float getCampaignProgress() override { return progress; }
    bool getEndCampaign() override { return ended; }
    // Nothing is written to disk. The profile goes into saves, and into the shared log as well
    // once a test has attached one.
    void saveCampaign(const std::string& profile) override {
        saves.push_back(profile);
        if (log != nullptr) log->push_back("saveCampaign " + profile);
    }
    // Where the saves are noted beside the start-up's calls, in the order they came.
    std::vector<std::string>* log = nullptr;
    // The three values below are what the getters hand to the debriefing; a test sets them before
    // it calls menu().debriefing.
    int score = 0;
    // A fraction of the whole campaign: 0.756 here is shown by the menu as 75 of 100.
    float progress = 0.0f;
    bool ended = false;
    std::vector<std::string> saves;
};

// Player-control templates with their vehicle type and category, beside the plain named kind.
class VehicleKind final : public vosk::zarn::ModuleBase {
public:
    // Ties the class id to its create function. Debriefing::vehicle asks for templates by this id,
    // so the module has to be registered with the class manager before the first vehicle is made.
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({world::CID_PlayerControlObjectTemplate, "test.PlayerControlObjectTemplate",
                           &world::PlayerControlObjectTemplate::create});
    }
};

// Directory names in campaign order, the same order as the map list script that SetUp writes. Row
// numbers, the expected lists and "the last map" in the tests depend on both orders agreeing.
const char* const kMaps[3] = {"El_Alamein", "Tobruk", "Gazala_Line"};

// The shared ground of both suites. SetUp replaces several process-wide pointers (console, host,
// channel stream) with members of this object, so TearDown has to put them back before the members
// are destroyed; a test that sets game itself relies on TearDown to clear it.
class CampaignPage : public ::testing::Test {
protected:
    // Debriefing inherits this function and googletest runs it once per suite, so the commands are
    // registered again when the second suite starts in the same process.
    static void SetUpTestSuite() { vosk::qv::registerGameLayerCommands(); }
    void SetUp() override {
        // The folders, scripts and saves below are relative paths, so the working folder has to be
        // entered before the first of them is created.
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-campaign-XXXXXX"));
        fs::create_directories("mods/KORRIN/Settings");
        fs::create_directories("Korrin/Game");
        // The campaign's order of maps as a console script. The menu reads it through the
        // game.addLevel command, so this test runs the real reading rather than filling the list
        // by hand.
        std::ofstream("Korrin/Game/CampaignMapList.con")
            << "game.addLevel El_Alamein\ngame.addLevel Tobruk\ngame.addLevel Gazala_Line\n";
        // The console is swapped before the module's init, and TearDown closes the module before
        // swapping back, so the module meets the same console at both ends of its life.
        mSavedConsole = io::mainConsole;
        io::mainConsole = &mConsole;
        mModule->init();
        mSetup = std::make_unique<vosk::qv::Setup>();
        mSetup->mMenu = std::make_unique<QvMenu>();
        // Read before start takes its place: taken afterwards, start would forward to itself
        // without end.
        start.real = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &start;
        vosk::zarn::setChannelStream(&mChannels);
        catalogue = std::make_unique<pg::LevelManager>();
        for (const char* map : kMaps) {
            std::string key = map;
            // The display key is the directory in capitals with blanks: "El_Alamein" becomes "EL
            // ALAMEIN". The cast to unsigned char is needed because toupper is undefined for
            // negative char values.
            for (char& c : key) c = c == '_' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
            // Handed to the catalogue's list below; the fixture itself deletes no level.
            auto* level =
                new pg::Level(key, map, "Korrin/Levels/", std::string("../../Korrin/Levels/") + map + "/t.tga");
            // The sides get different words in each slot, so a test that finds "AXIS_CAMPAIGN"
            // knows that the right team's text was taken and not just some text.
            level->mAlliedBriefing = {"ALLIED_CAMPAIGN", "", "ALLIED_OBJECTIVES", "ALLIED_HINTS"};
            level->mAxisBriefing = {"AXIS_CAMPAIGN", "", "AXIS_OBJECTIVES", "AXIS_HINTS"};
            level->mBriefingPicture = std::string(map) + "_briefing.tga";
            // Four slots in the order major victory, minor victory, major defeat, minor defeat.
            // The round-end test relies on this: a total result (type 3) takes a major text, types
            // 2 and 1 take a minor one.
            level->mAlliedDebriefing = {"ALLIED_MAJOR_V", "ALLIED_MINOR_V", "ALLIED_MAJOR_D", "ALLIED_MINOR_D"};
            level->mAxisDebriefing = {"AXIS_MAJOR_V", "AXIS_MINOR_V", "AXIS_MAJOR_D", "AXIS_MINOR_D"};
            catalogue->mLevels.push_back(level);
        }
    }
    // Undoes SetUp. The global pointers are cleared first because a test may have aimed game at a
    // server on its own stack, which is already gone by now.
    void TearDown() override {
        vosk::qv::game = nullptr;
        vosk::zarn::world::playerManager = nullptr;
        vosk::zarn::world::scoreManager = nullptr;
        catalogue.reset();
        // The stream is detached while mChannels still exists; left in place, later output would
        // be written to a destroyed object.
        vosk::zarn::setChannelStream(nullptr);
        // The host goes back before the Setup is destroyed, so that the pointer no longer names a
        // member of this fixture.
        vosk::qv::gameServerHost = start.real;
        mSetup.reset();
        // The module was made with new but is given up through its reference count: closed first,
        // then released, not deleted.
        mModule->close();
        mModule->release();
        io::mainConsole = mSavedConsole;
        mFolder.leave();
    }

    // Dereferences the menu without a check, and single() and page() go through it. After a test
    // resets mSetup->mMenu none of the three may be called.
    QvMenu& menu() { return *mSetup->mMenu; }
    pg::SingleplayerMenu& single() { return menu().getSingleplayerMenu(); }
    pg::CampaignMenu& page() { return *single().getCampaignMenu(); }
    // The save folder of the profile "Custom" and team 2.
    static fs::path saveFolder() { return "mods/KORRIN/save/Custom/2"; }
    // Replaces a file of the same name completely, so a later case starts without the lines of an
    // earlier one.
    void writeSave(const std::string& name, const std::string& text) {
        fs::create_directories(saveFolder());
        std::ofstream(saveFolder() / name) << text;
    }
    // A progress script that holds nothing but the next map. An empty name stands for a finished
    // campaign: the page then shows the whole map list as played.
    void writeProgress(const std::string& next) {
        writeSave("campaign.con", "game.setCurrentLevel \"" + next + "\"\n");
    }
    // Returns what was printed since the last call and empties the buffer. A test calls it once
    // with the result ignored to drop old output, so that a later search cannot match an earlier
    // message.
    std::string channels() {
        vosk::zarn::channelStream().flush();
        std::string text = mChannels.str();
        mChannels.str(std::string());
        return text;
    }
    // Played rows differ from the next map's row by their alpha, so the other three colour parts
    // are dropped.
    static float alphaOf(vosk::mosk::QvListBoxData& list, int column, int row) {
        float r = 0, g = 0, b = 0, a = 0;
        list.getColor(column, row, &r, &g, &b, &a);
        return a;
    }
    static std::string narrow(const std::u16string& text) { return QvMenu::wideStringToString(text); }
    // One string per row, "label|value". A row of "|" is either a spacer or, in the first row of
    // the statistics, a missing heading.
    static std::vector<std::string> rows(vosk::mosk::QvListBoxData& list) {
        std::vector<std::string> out;
        for (int row = 0; row < list.getNumberOfRows(); ++row)
            out.push_back(narrow(list.getWCellData(0, row)) + "|" + list.getCellData(1, row));
        return out;
    }
    // Hands over the recorded calls and clears them, so each check sees just what happened since
    // the one before. A check for an empty list is therefore also a reset.
    std::vector<std::string> calls() {
        std::vector<std::string> c = start.calls;
        start.calls.clear();
        return c;
    }

    korrin::test::WorkingFolder mFolder;
    io::OldConsole mConsole;
    io::Console* mSavedConsole = nullptr;
    // The menu's "Game" commands, which the settings file's lines use.
    pg::MenuModule* mModule = new pg::MenuModule();
    // Owns the menu, and is the object whose map list, current level and campaign difficulty the
    // tests look into.
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
    RecordingStart start;
    // Never passed to the menu by the tests; they still see the page change its current level, so
    // exactly this object has to be alive while a page is used.
    std::unique_ptr<pg::LevelManager> catalogue;
};

// ---- The campaign page ----

TEST_F(CampaignPage, TheListShowsThePlayedMapsAtHalfAlphaAndTheNextOne) {
    // One state of the save folder and the page it must give. The last row's key is the
    // catalogue's, in capitals, while the rows before it show the directory with blanks for
    // underscores.
    struct Case {
        const char* name;
        bool progress;
        const char* next;  // the progress script's next map
        std::vector<std::string> keys;
        std::vector<float> alphas;
        bool newCampaign, disabled, finished;
        const char* current;  // the catalogue's current level, "" for none
    };
    // With Gazala_Line next, the two maps before it are played (0.5) and it stands last at full
    // alpha. The finished campaign has the same three rows with the last at 0.5 too, and
    // Gazala_Line stays the current level. An unknown next map gives an empty list and no current
    // level, and is neither new nor finished.
    const Case cases[] = {
        {"no progress", false, "", {"EL ALAMEIN"}, {1.0f}, true, true, false, "El_Alamein"},
        {"third map next",
         true,
         "Gazala_Line",
         {"El Alamein", "Tobruk", "GAZALA LINE"},
         {0.5f, 0.5f, 1.0f},
         false,
         false,
         false,
         "Gazala_Line"},
        {"finished",
         true,
         "",
         {"El Alamein", "Tobruk", "GAZALA LINE"},
         {0.5f, 0.5f, 0.5f},
         false,
         false,
         true,
         "Gazala_Line"},
        {"a map the catalogue lacks", true, "Kursk", {}, {}, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one page and one folder. Without this, a case that wants no progress
        // would find the file of the case before it if the table were reordered.
        fs::remove_all("mods/KORRIN/save");
        if (c.progress) writeProgress(c.next);
        page().initCampaign();
        pg::CampaignMenu& p = page();
        vosk::mosk::QvListBoxData& list = p.getLevelsList();
        std::vector<std::string> keys;
        std::vector<float> alphas;
        // Column 2 holds the key; the alpha is read from column 0 of the same row.
        for (int row = 0; row < list.getNumberOfRows(); ++row) {
            keys.push_back(list.getCellData(2, row));
            alphas.push_back(alphaOf(list, 0, row));
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(p.getNewCampaign(), c.newCampaign);
        EXPECT_EQ(p.getDisableContinueCampaign(), c.disabled);
        EXPECT_EQ(p.getFinishedCampaign(), c.finished);
        EXPECT_EQ(p.getStatisticsList().getNumberOfRows(), 0);
        // May be null, as in the case with the unknown map, so it is turned into an empty name
        // before the comparison.
        const pg::Level* current = catalogue->mCurrentLevel;
        EXPECT_EQ(current != nullptr ? current->mDirectory : std::string(), c.current);
        // An empty list has no row to focus and no map picture to show, so these two checks apply
        // to filled lists. Otherwise the focus is on the last row: index 2 of three.
        if (!c.keys.empty()) {
            EXPECT_EQ(list.getFocusIndex(), int(c.keys.size()) - 1);
            EXPECT_EQ(p.getCampaignMap(), std::string("../../Korrin/Levels/") + c.current + "/t.tga");
        }
    }
    // The output is not emptied inside the loop, so this finds the message if it came in one or
    // more of the cases.
    EXPECT_NE(channels().find("STREAM_DEBUG: loading campaign: save/Custom/2/campaign.con"), std::string::npos);
}

// The statistics of a played map come from a script named after its directory, run when the row is
// selected. With Gazala_Line next, row 1 is the played Tobruk and row 2 the next map.
TEST_F(CampaignPage, APlayedLevelShowsItsSavedStatisticsAndTheNextMapNone) {
    writeProgress("Gazala_Line");
    page().initCampaign();
    struct Case {
        const char* lines;
        std::vector<std::string> rows;
    };
    // In the first case the shots add up over the weapons, 2 + 1 = 3, and one hit gives 100 / 3 =
    // 33%, cut and not rounded. The winner is compared with the campaign's team, 2: winner 2 with
    // type 2 is a major victory, winner 1 with type 3 a total defeat. Without a victory type the
    // heading stays empty.
    const Case cases[] = {
        {"playerStats.setBulletsFired Rifle 2\nplayerStats.setBulletsFired Pistol 1\n"
         "playerStats.setBulletsGivingDamage Rifle 1\nplayerStats.setScore 12\nplayerStats.setKills 4\n"
         "playerStats.setDeaths 2\nplayerStats.setVehicleDestroyed Jeep 3\nplayerStats.setVictoryType 2\n"
         "playerStats.setWinner 2\n",
         {"DEBRIEFING_MAJOR_VICTORY|", "STATISTICS_SCORE|12", "STATISTICS_KILLS|4", "STATISTICS_DEATHS|2",
          "STATISTICS_SHOTS_FIRD|3", "STATISTICS_HITS|1", "STATISTICS_HITRATIO|33%",
          "STATISTICS_VEHICLES_DESTROYED|3"}},
        {"playerStats.setVictoryType 3\nplayerStats.setWinner 1\n",
         {"DEBRIEFING_TOTAL_DEFEAT|", "STATISTICS_SCORE|0", "STATISTICS_KILLS|0", "STATISTICS_DEATHS|0",
          "STATISTICS_SHOTS_FIRD|0", "STATISTICS_HITS|0", "STATISTICS_HITRATIO|0%", "STATISTICS_VEHICLES_DESTROYED|0"}},
        {"playerStats.setKills 1\n",
         {"|", "STATISTICS_SCORE|0", "STATISTICS_KILLS|1", "STATISTICS_DEATHS|0", "STATISTICS_SHOTS_FIRD|0",
          "STATISTICS_HITS|0", "STATISTICS_HITRATIO|0%", "STATISTICS_VEHICLES_DESTROYED|0"}},
    };
    pg::CampaignMenu& p = page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The later scripts set fewer values on purpose: score 12 of the first case has to read 0
        // in the second, so a value left over from the last selection would fail here.
        writeSave("Tobruk.con", c.lines);
        // selectCampaignLevel works on the focused row, so the focus is moved first.
        p.getLevelsList().setFocusIndex(1);
        EXPECT_TRUE(p.selectCampaignLevel());
        EXPECT_EQ(rows(p.getStatisticsList()), c.rows);
        EXPECT_EQ(catalogue->mCurrentLevel->mDirectory, "Tobruk");
    }
    // The next map's row: the statistics cleared, none added, even with a file of its own.
    writeSave("Gazala_Line.con", "playerStats.setKills 9\n");
    p.getLevelsList().setFocusIndex(2);
    p.selectCampaignLevel();
    EXPECT_EQ(p.getStatisticsList().getNumberOfRows(), 0);
    EXPECT_EQ(catalogue->mCurrentLevel->mDirectory, "Gazala_Line");
}

// Deleting a campaign takes two calls, a question and a confirmation, with the page's confirm flag
// between them. The test follows both and checks what survives: folders, links and whatever a link
// points to.
TEST_F(CampaignPage, ANewCampaignAsksFirstThenDeletesOnlyThePlainFilesOfItsFolder) {
    writeProgress("Tobruk");
    writeSave("El_Alamein.con", "playerStats.setKills 1\n");
    // Three things that must outlive the deletion: a subfolder, a link that is named like a save,
    // and the file outside that the link leads to.
    fs::create_directories(saveFolder() / "kept");
    std::ofstream("outside.txt") << "mine";
    fs::create_symlink(fs::absolute("outside.txt"), saveFolder() / "link.con");
    page().initCampaign();
    // The progress file makes this a running campaign; without that, the flag checked after the
    // deletion would prove nothing.
    ASSERT_FALSE(page().getNewCampaign());

    EXPECT_TRUE(page().newCampaign());
    EXPECT_EQ(page().getShowCampaignConfirm(), 1);
    EXPECT_TRUE(fs::exists(saveFolder() / "campaign.con")) << "the first call only asks";
    EXPECT_NE(channels().find("m_showCampaignConfirm = 1"), std::string::npos);

    // The flag is 1 from the first call, so this one acts and sets the flag back to 0, ready for
    // another question.
    EXPECT_TRUE(page().newCampaign());
    EXPECT_EQ(page().getShowCampaignConfirm(), 0);
    EXPECT_FALSE(fs::exists(saveFolder() / "campaign.con"));
    EXPECT_FALSE(fs::exists(saveFolder() / "El_Alamein.con"));
    EXPECT_TRUE(fs::is_directory(saveFolder() / "kept"));
    EXPECT_TRUE(fs::is_symlink(saveFolder() / "link.con"));
    EXPECT_TRUE(fs::exists("outside.txt"));
    // The campaign starts anew on the first map.
    EXPECT_TRUE(page().getNewCampaign());
    // The progress is gone, so the list falls back from two rows (El Alamein played, Tobruk next)
    // to the first map alone.
    EXPECT_EQ(page().getLevelsList().getNumberOfRows(), 1);

    // A finished campaign begun anew starts at once on its first map, for the team it was played
    // for.
    writeProgress("");
    page().initCampaign();
    ASSERT_TRUE(page().getFinishedCampaign());
    // Only raises the question. The settings file is written after it, so that the confirming call
    // is the one that reads team 1 from it.
    page().newCampaign();
    // The settings read on the way name the other team; the campaign's own comes back.
    fs::create_directories("mods/KORRIN/Settings/Profiles/Custom");
    std::ofstream("mods/KORRIN/Settings/Profiles/Custom/SinglePlayerSettings.con") << "Game.setSkirmishTeam 1\n";
    page().newCampaign();
    // Team 1 was just read from the settings, so a 2 here means that the campaign's team was put
    // back afterwards. The starting game 1 below belongs to team 2 as well; team 1 would give 4.
    EXPECT_EQ(single().getTeam(), 2);
    EXPECT_EQ(menu().getStartingGame(), 1);
    EXPECT_EQ(menu().getCurrentMap(), "EL ALAMEIN");
    EXPECT_FALSE(page().getFinishedCampaign());

    // A save folder that is a link out of the settings folder loses nothing.
    fs::create_directories("elsewhere");
    std::ofstream("elsewhere/campaign.con") << "game.setCurrentLevel \"Tobruk\"\n";
    fs::create_directories("mods/KORRIN/save/Linked");
    fs::create_directory_symlink(fs::absolute("elsewhere"), "mods/KORRIN/save/Linked/2");
    fs::create_directories("mods/KORRIN/Settings/Profiles/Linked");
    pg::menuManager->setProfile("Linked");
    // A guard: had the profile not been taken, the two calls below would work on Custom's folder
    // and the link would not be tried at all.
    ASSERT_EQ(pg::menuManager->getProfile(), "Linked");
    // Again the question, then the confirmation. The linked folder must stop the second call from
    // deleting, and the page says so on the channels.
    page().newCampaign();
    page().newCampaign();
    EXPECT_TRUE(fs::exists("elsewhere/campaign.con"));
    EXPECT_NE(channels().find("Campaign files not deleted"), std::string::npos);
    // saveFolder() is fixed to Custom, so the profile has to match it again before the next part
    // writes progress.
    pg::menuManager->setProfile("Custom");

    // A profile that is not one plain name never becomes current: the campaign stays Custom's.
    writeProgress("Tobruk");
    // Drops the output so far, so the message looked for below can only come from the next
    // setProfile.
    channels();
    pg::menuManager->setProfile("../Custom");
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    EXPECT_NE(channels().find("game.setProfile: the profile \"../Custom\" is not one plain name"), std::string::npos);
    EXPECT_TRUE(fs::exists(saveFolder() / "campaign.con"));
}

// The page's smaller pieces: the values it starts with, the offset shared by its two lists, and
// the names under which the menu system finds its data and functions.
TEST_F(CampaignPage, DataFunctionsDifficultyAndTextOffset) {
    pg::CampaignMenu& p = page();
    p.update();
    EXPECT_EQ(p.getCampaignOverallDifficulty(), 41);
    p.setYTextOffset(5);
    // One call moves both lists; setting it on just one would leave the two columns of text out of
    // line.
    EXPECT_FLOAT_EQ(p.getLevelsList().getYTextOffset(), 5.0f);
    EXPECT_FLOAT_EQ(p.getStatisticsList().getYTextOffset(), 5.0f);
    vosk::mosk::System& system = *menu().getMenuSystem();
    // The names are plain strings looked up in the menu system, so renaming one on the page
    // compiles and is first noticed by a null here.
    for (const char* path :
         {"Campaign/CampaignMap", "Campaign/CampaignOverallDifficulty", "Campaign/CampaignLevelsList",
          "Campaign/ShowCampaignConfirm", "Campaign/CampaignStatisticsList", "CampaignVictory",
          "Campaign/StartCampaign", "ReplayCampaign", "DoneCampaign", "NextCampaign", "Campaign/ContinueCampaign"})
        EXPECT_NE(system.findNamedObject(path), nullptr) << path;
    // Constructed: the unset values start at 0 or false, the new-campaign flag true.
    EXPECT_EQ(p.getCampaignTeam(), 0);
    EXPECT_EQ(p.getCampaignVictory(), 0);
    EXPECT_FALSE(p.getDisableContinueCampaign());
    EXPECT_TRUE(p.getNewCampaign());
    // The controller's way to the campaign page fills it.
    menu().goToInterface(1);
    // There is no progress file, so a page filled by the controller shows one row, the first map.
    EXPECT_EQ(p.getLevelsList().getNumberOfRows(), 1);
}

// Both files that write the campaign difficulty read back through the one command of that name:
// the single-player settings and the campaign's progress file give the campaign page its level
// and the start-up its number; a number that is no whole level is warned of once; without the
// page the start-up still keeps the number.
TEST_F(CampaignPage, TheCampaignDifficultyOfBothFilesReadsBackIntoThePageAndTheStartUp) {
    // The recording host does not forward the difficulty, so with it in place the number would
    // never reach mSetup. The real host stands in for this test.
    vosk::qv::gameServerHost = start.real;
    fs::create_directories("mods/KORRIN/Settings/Profiles/Custom");
    std::ofstream("mods/KORRIN/Settings/Profiles/Custom/SinglePlayerSettings.con") << "Game.setCampaignDifficulty 3\n";
    single().loadSinglePlayerSettings();
    // The value is kept twice: as a whole level on the page and as a float in the start-up. The
    // two can differ, as the 2.5 below shows.
    EXPECT_EQ(single().getCampaignDifficultyLevel(), 3);
    EXPECT_EQ(mSetup->mCampaignDifficulty, 3.0f);

    // 2 fits both places. 2.5 is cut to level 2 for the page, kept as 2.5 by the start-up, and
    // reported with one warning.
    const struct {
        const char* written;
        int level;
        float number;
        const char* warning;
    } progress[] = {
        {"2", 2, 2.0f, nullptr},
        {"2.5", 2, 2.5f,
         "\nSTREAM_WARNING: Game.setCampaignDifficulty: 2.5 is no whole level; the campaign page takes 2"},
    };
    for (const auto& c : progress) {
        writeSave("campaign.con",
                  std::string("game.setCurrentLevel \"Tobruk\"\ngame.setCampaignDifficulty ") + c.written + "\n");
        // Empties the output so that the count below covers this run of the progress file and
        // nothing before it.
        channels();
        page().restartStartCampaign("Custom", 2, false);
        EXPECT_EQ(single().getCampaignDifficultyLevel(), c.level) << c.written;
        EXPECT_EQ(mSetup->mCampaignDifficulty, c.number) << c.written;
        const std::string printed = channels();
        // Counted instead of searched for, so a warning printed twice for one line fails too.
        EXPECT_EQ(korrin_test::occurrences(printed, "STREAM_WARNING"), c.warning != nullptr ? 1 : 0) << printed;
        if (c.warning != nullptr) {
            EXPECT_NE(printed.find(c.warning), std::string::npos) << printed;
        }
    }

    // Takes the page away from the command. From here to the end of the test menu(), page() and
    // single() would dereference null.
    mSetup->mMenu.reset();
    // An empty result means the command printed nothing, and the number still has to arrive in the
    // start-up.
    EXPECT_EQ(korrin_test::runLine("Game.setCampaignDifficulty 4"), "");
    EXPECT_EQ(mSetup->mCampaignDifficulty, 4.0f);
    EXPECT_EQ(channels().find("STREAM_WARNING"), std::string::npos);
    vosk::qv::gameServerHost = &start;
}

// ---- The level start ----

TEST_F(CampaignPage, AStartPreparesTheLevelForItsTeamOrRestartsTheProgram) {
    // One start function with several outcomes: prepare the level in this program, ask first,
    // restart the program, or do nothing. Which one it is depends on the load state, the game
    // pointer, the finished flag and the current level, so the test changes these one after
    // another.
    writeProgress("Tobruk");
    struct Case {
        int team;
        int startingGame;
        const char* briefing;
    };
    // Team 2 gives starting game 1 and the allied briefing, team 1 gives 4 and the axis one. The
    // loop ends with team 1, which the restart options further down still show as campaignId 1.
    for (const Case& c : {Case{2, 1, "ALLIED_CAMPAIGN"}, Case{1, 4, "AXIS_CAMPAIGN"}}) {
        SCOPED_TRACE(c.team);
        fs::create_directories("mods/KORRIN/save/Custom/1");
        // writeProgress serves team 2 only, so team 1 gets a copy. The second pass finds the file
        // already there, and copy_file would report an error without the overwrite option.
        fs::copy_file(saveFolder() / "campaign.con", "mods/KORRIN/save/Custom/1/campaign.con",
                      fs::copy_options::overwrite_existing);
        // The page is opened (its settings file read), then the team chosen.
        page().initCampaign();
        single().setTeam(c.team);
        // Cleared so that the value checked below must come from this start and not from the pass
        // before.
        menu().setStartingGame(-1);
        EXPECT_TRUE(page().startCampaign());
        EXPECT_EQ(menu().getStartingGame(), c.startingGame);
        EXPECT_EQ(narrow(menu().getBriefingText()), c.briefing);
        EXPECT_EQ(menu().getBriefingPicture(), "Tobruk_briefing.tga");
        EXPECT_EQ(narrow(menu().getLevelNameText()), "TOBRUK");
        EXPECT_EQ(narrow(menu().getEscapeToCancel()), "LOADING_PRESS_ESCAPE_TO_CANCEL");
        EXPECT_EQ(menu().getLoadState(), 0);
        EXPECT_EQ(menu().getTransitionEffect(), 3);
        EXPECT_EQ(menu().getNavigate(), 1);
        EXPECT_EQ(page().getCampaignTeam(), c.team);
        // No game is running, so the level is prepared here: the return to the menu is switched
        // off and no restart is asked for.
        EXPECT_EQ(calls(), (std::vector<std::string>{"menuReturn 0"}));
    }
    EXPECT_NE(channels().find("tempStartCampaign: 1 new: 0"), std::string::npos);
    EXPECT_TRUE(fs::exists("mods/KORRIN/Settings/Profiles/Custom/SinglePlayerSettings.con"));

    // While a level is loading the player is asked first; agreed, the start goes on.
    menu().setLoadState(1);
    EXPECT_TRUE(page().startCampaign());
    EXPECT_EQ(page().getShowCampaignDisconnectConfirm(), 1);
    EXPECT_TRUE(calls().empty());
    // 2 is the player's agreement to the question that 1 stands for. The start below uses it up
    // and sets it back to 0.
    page().setShowCampaignDisconnectConfirm(2);
    // With a game the program restarts, always as a new campaign.
    CampaignServer server;
    vosk::qv::game = &server;
    // Set to false to show that it does not matter here: the restart options still say newCampaign
    // 1.
    page().setNewCampaign(false);
    EXPECT_TRUE(page().startCampaign());
    EXPECT_EQ(page().getShowCampaignDisconnectConfirm(), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "restart +continueCampaign 1 +campaignProfile Custom +campaignId 1 +newCampaign 1 []"}));
    // A profile name with a blank never becomes current (a folder name keeps underscores), and a
    // running program does not fall back for one without a folder: nothing is saved or restarted.
    menu().setLoadState(0);
    pg::menuManager->getProfilePage()->setProfileLoaded(true);
    pg::menuManager->setProfile("Two words");
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    fs::remove("mods/KORRIN/Settings/Profiles/Custom/SinglePlayerSettings.con");
    EXPECT_TRUE(calls().empty());
    // A finished campaign only asks for a new one.
    pg::menuManager->setProfile("Custom");
    vosk::qv::game = nullptr;
    writeProgress("");
    // The progress was written to team 2's folder while the team is still 1 from the loop. The
    // page reads the folder of the current team, so the team has to change before initCampaign.
    single().setTeam(2);
    page().initCampaign();
    ASSERT_TRUE(page().getFinishedCampaign());
    // A value that no start gives; finding it unchanged below shows that the page asked and did
    // nothing more.
    menu().setStartingGame(-1);
    EXPECT_TRUE(page().startCampaign());
    EXPECT_EQ(page().getShowCampaignConfirm(), 1);
    EXPECT_EQ(menu().getStartingGame(), -1);
    // Without a current level nothing starts.
    catalogue->mCurrentLevel = nullptr;
    EXPECT_FALSE(page().startCampaign());

    // A program started by its own restart rebuilds the campaign before it prepares the level.
    writeProgress("Tobruk");
    start.restarted = true;
    // A freshly started program has no map list yet. It is emptied so that the three maps counted
    // below must have been read again from the map list script.
    mSetup->mMapList.clear();
    page().restartStartCampaign("Custom", 2, false);
    // The recording host forwards this question, so the answer is the length of mSetup's own list.
    EXPECT_EQ(start.getMapListSize(), 3u);
    EXPECT_EQ(menu().getCurrentMap(), "TOBRUK");
    EXPECT_EQ(menu().getStartingGame(), 1);
}

// ---- The debriefing and the round end ----

class Debriefing : public CampaignPage {
protected:
    // Adds players, scores and vehicle templates to the base fixture. The base comes first because
    // the current level is taken from the catalogue that it fills.
    void SetUp() override {
        CampaignPage::SetUp();
        vosk::zarn::classManager->registerServer(vehicles);
        world::playerManager = players;
        world::scoreManager = scoreObject;
        local.setName("Me");
        local.setTeam(2);
        players->addPlayer(&local);
        // The debriefing is told from this player's side: his team decides between victory and
        // defeat. Without a local human player it changes nothing.
        players->setLocalHumanPlayer(&local);
        // The debriefing texts come from the current level, which no page has chosen in these
        // tests yet.
        catalogue->mCurrentLevel = catalogue->mLevels.front();
        menu().setTicketFlags("axis_flag.tga", "allied_flag.tga");
    }
    // The player manager holds plain pointers to local and others, so they are taken out before
    // anything is released. The base then clears the global pointers, and only after that are the
    // managers given up; the other order would leave the globals pointing at released objects.
    void TearDown() override {
        players->removePlayer(&local);
        for (auto& p : others) players->removePlayer(p.get());
        CampaignPage::TearDown();
        players->release();
        scoreObject->release();
        vosk::zarn::classManager->unregisterServer(vehicles);
        vehicles->release();
    }
    // Makes a player-control template with the two numbers that the tally sorts by, and returns
    // its id, the key of the count maps. The type and category are cast unchecked, so a test can
    // use a type that no vehicle class counts.
    uint32_t vehicle(const std::string& name, int type, int category) {
        const auto* t = templates.manager->createTemplate(world::CID_PlayerControlObjectTemplate, name);
        // Goes through the interface because type and category are set there. The result is used
        // without a check, so the class has to be registered, as SetUp does.
        auto* pco = static_cast<world::IPlayerControlObjectTemplate*>(
            t->queryInterface(world::IID_IPlayerControlObjectTemplate));
        pco->setVehicleType(world::VehicleType(type));
        pco->setVehicleCategory(world::VehicleCategory(category));
        return t->getId();
    }
    // A template without vehicle type or category. It serves for weapons and also for a vehicle
    // that the tally must leave out.
    uint32_t weapon(const std::string& name) { return templates.manager->createTemplate(992, name)->getId(); }
    // The ids start at 10 (10, 11, 12 and so on) to stay clear of the local player's 1. Holding
    // the records through unique_ptr keeps their addresses fixed when the vector grows, which
    // matters because the manager keeps the pointer.
    korrin_test::PlayerRecord& other(const std::string& name, int team, int score) {
        others.push_back(std::make_unique<korrin_test::PlayerRecord>(int(others.size()) + 10));
        korrin_test::PlayerRecord& p = *others.back();
        p.setName(name);
        p.setTeam(team);
        p.setScore(score);
        players->addPlayer(&p);
        return p;
    }

    korrin_test::Templates templates;
    // Lives by its reference count: registered in SetUp, then unregistered and released in
    // TearDown.
    VehicleKind* vehicles = new VehicleKind();
    world::PlayerManager* players = new world::PlayerManager();
    // create gives back the interface it was asked for, so the pointer is first cast to that
    // interface and then down to the class. Going straight to the class would be wrong if the
    // interface did not lie at its start.
    world::ScoreManager* scoreObject = static_cast<world::ScoreManager*>(
        static_cast<world::IScoreManager*>(world::ScoreManager::create(world::IID_IScoreManager, nullptr)));
    world::ScoreManager& scores = *scoreObject;
    korrin_test::PlayerRecord local{1};
    std::vector<std::unique_ptr<korrin_test::PlayerRecord>> others;
};

// Tests the counting alone, on count maps filled by hand. The ids are the keys, so the tally has
// to look up each template to learn its name, type and category.
TEST_F(Debriefing, TheTallyLeavesOutKnivesAndUncountedVehicles) {
    const uint32_t rifle = weapon("Rifle"), knife = weapon("KnifeAxis"), allies = weapon("KnifeAllies");
    // The type and category pairs are chosen to disagree: AirTank has a tank's type with the
    // category of the fighter, and ArmouredCar has a type outside the counted ones.
    const uint32_t lightTank = vehicle("LightTank", 1, 0), airTank = vehicle("AirTank", 0, 2);
    const uint32_t armoured = vehicle("ArmouredCar", 17, 0), fighter = vehicle("Fighter", 5, 2);
    const uint32_t carrier = vehicle("Carrier", 12, 1), flak = vehicle("Flak", 8, 0), jeep = weapon("PlainJeep");
    struct Case {
        const char* name;
        pg::PlayerStatistics::CountMap fired, hit, destroyed;
        int bulletsFired, bulletsHit, ratio, total;
        std::vector<int> classes;
    };
    // The ratio is cut: 2 of 3 is 66, not 67. With knives and the unknown id 999 left out, 30
    // shots and 9 hits remain, 30%. Of the vehicles, LightTank and AirTank make 3 tanks, Fighter 1
    // aeroplane, Flak 2 stationary weapons and Carrier 1 carrier, 7 in total; the 5 ArmouredCars,
    // the 4 of the plain template and the unknown 998 add nothing.
    const Case cases[] = {
        {"no shot", {}, {}, {}, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"3 of 4", {{rifle, 4}}, {{rifle, 3}}, {}, 4, 3, 75, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"2 of 3", {{rifle, 3}}, {{rifle, 2}}, {}, 3, 2, 66, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"knives and unknown ids",
         {{rifle, 30}, {knife, 10}, {allies, 5}, {999, 7}},
         {{rifle, 9}, {knife, 4}},
         {},
         30,
         9,
         30,
         0,
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"vehicles by the first rule",
         {},
         {},
         {{lightTank, 2}, {airTank, 1}, {armoured, 5}, {fighter, 1}, {carrier, 1}, {flak, 2}, {jeep, 4}, {998, 1}},
         0,
         0,
         0,
         7,
         {3, 1, 0, 2, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pg::PlayerStatistics statistics;
        statistics.bulletsFired = c.fired;
        statistics.bulletsGivingDamage = c.hit;
        statistics.vehicleDestroyed = c.destroyed;
        const pg::StatisticsTally tally = pg::tallyStatistics(statistics);
        EXPECT_EQ(tally.bulletsFired, c.bulletsFired);
        EXPECT_EQ(tally.bulletsHit, c.bulletsHit);
        EXPECT_EQ(tally.hitRatio, c.ratio);
        EXPECT_EQ(tally.vehiclesTotal, c.total);
        // Compares the whole array, so adding a vehicle class changes the length and fails here
        // until the expected rows are extended.
        EXPECT_EQ(std::vector<int>(tally.vehicles, tally.vehicles + pg::VCCount), c.classes);
    }
    EXPECT_EQ(pg::percentText(66), "66%");
}

TEST_F(Debriefing, ARoundEndGivesItsHeadingTextStatisticsAndPlayers) {
    const uint32_t rifle = weapon("Rifle");
    local.setBulletsFired(rifle, 4);
    local.setBulletsGivingDamage(rifle, 3);
    local.setVehicleDestroyed(vehicle("Tank", 0, 0), 2);
    local.setScore(5);
    local.setKills(3);
    local.setDeaths(1);
    // The three scores, 50, 40 and 30, lie above the local player's 5, which puts him fourth:
    // outside the three best and without a place medal.
    other("Best", 1, 50);
    other("Second", 1, 40);
    other("Third", 2, 30);
    menu().setStartingGame(0);
    struct Case {
        int victoryType, winner;
        const char* heading;
        const char* text;
    };
    // The local team is 2, so winner 2 reads as victory and winner 1 as defeat. The heading
    // follows the type exactly, the text has just two steps: 3 takes the major one, 2 and 1 the
    // minor. The draw leaves the text as it was, so its expected text depends on the row before it
    // and it has to stay last.
    const Case cases[] = {
        {3, 2, "DEBRIEFING_TOTAL_VICTORY", "ALLIED_MAJOR_V"}, {2, 2, "DEBRIEFING_MAJOR_VICTORY", "ALLIED_MINOR_V"},
        {1, 2, "DEBRIEFING_MINOR_VICTORY", "ALLIED_MINOR_V"}, {3, 1, "DEBRIEFING_TOTAL_DEFEAT", "ALLIED_MAJOR_D"},
        {2, 1, "DEBRIEFING_MAJOR_DEFEAT", "ALLIED_MINOR_D"},  {1, 1, "DEBRIEFING_MINOR_DEFEAT", "ALLIED_MINOR_D"},
        {0, 1, "DEBRIEFING_DRAW", "ALLIED_MINOR_D"},  // a draw keeps the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The debriefing gets the winner as its argument but reads the victory type from the score
        // manager, so the type is set first.
        scores.setVictoryType(uint8_t(c.victoryType));
        menu().debriefing(c.winner);
        EXPECT_EQ(narrow(menu().getDebriefingHeading()), c.heading);
        EXPECT_EQ(narrow(menu().getDebriefingText()), c.text);
    }
    // 1 is the debriefing of a single round. The campaign's outcome uses 2 and its end statistics
    // 3, and the page's buttons act by this number.
    EXPECT_EQ(menu().getShowDebriefing(), 1);
    EXPECT_EQ(menu().getMenuState(), 3);
    EXPECT_FALSE(menu().getShowMap());
    EXPECT_EQ(
        rows(menu().getDebriefingStatisticsList()),
        (std::vector<std::string>{"DEBRIEFING_BULLETS_FIRED|4", "DEBRIEFING_BULLETS_HIT|3", "DEBRIEFING_HIT_RATIO|75%",
                                  "|", "DEBRIEFING_OVERALL_VEHICLES_DESTROYED|2", "|", "DEBRIEFING_TANKS_DESTROYED|2",
                                  "DEBRIEFING_AIRPLANES_DESTROYED|0", "DEBRIEFING_SUPPORT_VEHICLES_DESTROYED|0",
                                  "DEBRIEFING_STATIONARY_WEAPONS_DESTROYED|0", "DEBRIEFING_CARRIERS_DESTROYED|0",
                                  "DEBRIEFING_DESTROYERS_DESTROYED|0", "DEBRIEFING_BATTLESHIPS_DESTROYED|0",
                                  "DEBRIEFING_SUBMARINES_DESTROYED|0"}));

    // The players list: the local player's place (4 for any place below the third), then the
    // three best of a multiplayer game with their pings.
    menu().handleDebriefing(0.1f, 1.0f);
    vosk::mosk::QvListBoxData& list = menu().getDebriefingList();
    ASSERT_EQ(list.getNumberOfRows(), 1);
    EXPECT_EQ(list.getCellData(2, 0), "Me");
    EXPECT_EQ(list.getCellData(3, 0), "5");
    // No ping outside a multiplayer game; the cell is filled once the starting game is 3 below.
    EXPECT_EQ(list.getCellData(6, 0), "");
    EXPECT_FLOAT_EQ(list.getPictureXoffset(7, 0), 420.0f);
    menu().setStartingGame(3);
    others[0]->setPing(70);
    menu().handleDebriefing(0.1f, 1.0f);
    // Best, Second and Third. The local player is fourth and no longer listed, although he was the
    // only row a moment ago.
    ASSERT_EQ(list.getNumberOfRows(), 3);
    EXPECT_EQ(list.getCellData(2, 0), "Best");
    EXPECT_EQ(list.getCellData(6, 0), "70");
    EXPECT_EQ(list.getCellData(2, 2), "Third");
    // After six seconds a multiplayer round turns to the score board, unless toggled back.
    menu().handleDebriefing(7.0f, 1.0f);
    menu().handleDebriefing(0.1f, 1.0f);
    EXPECT_TRUE(menu().getScoreBoardSwitch());
    EXPECT_EQ(menu().getMenuState(), 1);
    EXPECT_TRUE(menu().getScoreBoardShown());
    // Goes back to the debriefing and starts its time at 0 again. The toggled flag stays on, which
    // is what keeps the round from turning to the score board a second time.
    menu().toggleDebriefing();
    EXPECT_FALSE(menu().getScoreBoardSwitch());
    EXPECT_FLOAT_EQ(menu().getDebriefingTimer(), 0.0f);
    EXPECT_TRUE(menu().getDebriefingToggled());

    // Without a local player (the dedicated server) nothing changes.
    players->setLocalHumanPlayer(nullptr);
    // Cleared so that a change would show. Type 3 with winner 1 would give a total defeat; the
    // draw heading of the last case proves that nothing was written.
    menu().setShowDebriefing(0);
    scores.setVictoryType(3);
    menu().debriefing(1);
    EXPECT_EQ(menu().getShowDebriefing(), 0);
    EXPECT_EQ(narrow(menu().getDebriefingHeading()), "DEBRIEFING_DRAW");
}

TEST_F(Debriefing, ACampaignsLastRoundGivesTheOutcomeOfItsScore) {
    CampaignServer server;
    vosk::qv::game = &server;
    writeProgress("Gazala_Line");
    page().initCampaign();  // the map list: El_Alamein, Tobruk, Gazala_Line
    scores.setVictoryType(2);
    struct Case {
        int score, team, code;
        const char* key;
    };
    // The scores sit on the edges of the steps: up to -4 total defeat, -3 to 3 major defeat, 4 to
    // 9 minor defeat, 10 to 18 minor victory, 19 to 23 major victory, from 24 total victory. An
    // axis code is the allied one plus 3: a minor defeat is 9 for team 2 and 12 for team 1.
    const Case cases[] = {
        {-4, 2, 7, "DEBRIEFING_ALLIED_TOTAL_DEFEAT"}, {-3, 2, 8, "DEBRIEFING_ALLIED_MAJOR_DEFEAT"},
        {3, 2, 8, "DEBRIEFING_ALLIED_MAJOR_DEFEAT"},  {4, 2, 9, "DEBRIEFING_ALLIED_MINOR_DEFEAT"},
        {9, 1, 12, "DEBRIEFING_AXIS_MINOR_DEFEAT"},   {10, 2, 3, "DEBRIEFING_ALLIED_MINOR_VICTORY"},
        {18, 1, 6, "DEBRIEFING_AXIS_MINOR_VICTORY"},  {19, 2, 2, "DEBRIEFING_ALLIED_MAJOR_VICTORY"},
        {23, 1, 5, "DEBRIEFING_AXIS_MAJOR_VICTORY"},  {24, 2, 1, "DEBRIEFING_ALLIED_TOTAL_VICTORY"},
    };
    mSetup->setCurrentLevel("Gazala_Line");  // the last map was played
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        server.score = c.score;
        // Shown as a whole percentage that is cut, not rounded: 0.756 gives 75, not 76.
        server.progress = 0.756f;
        local.setTeam(c.team);
        menu().setStartingGame(c.team == 2 ? 1 : 4);
        menu().setShowDebriefing(0);
        // The round is won by the player's own team in each case, yet half the cases are defeats:
        // on the last map the campaign's score decides and the round's winner does not.
        menu().debriefing(c.team);
        EXPECT_EQ(page().getCampaignVictory(), c.code);
        EXPECT_EQ(narrow(menu().getDebriefingText()), c.key);
        EXPECT_EQ(menu().getShowDebriefing(), 2);
        EXPECT_EQ(menu().getCampaignScore(), 75);
        EXPECT_EQ(menu().getMaxCampaignScore(), 100);
    }
    // A lost campaign ends before its last map; a campaign going on keeps the round's texts.
    mSetup->setCurrentLevel("Tobruk");
    // The score is still 24 from the last case, which would be a total victory. The ended flag
    // outweighs it and gives code 10, the total defeat of the axis.
    server.ended = true;
    local.setTeam(1);
    menu().setShowDebriefing(0);
    menu().debriefing(1);
    EXPECT_EQ(page().getCampaignVictory(), 10);
    EXPECT_EQ(narrow(menu().getDebriefingText()), "DEBRIEFING_AXIS_TOTAL_DEFEAT");
    server.ended = false;
    // Cleared so that the 0 below means that no outcome was set, and the debriefing falls back to
    // the round's own kind, 1.
    page().setCampaignVictory(0);
    menu().setShowDebriefing(0);
    menu().debriefing(1);
    EXPECT_EQ(page().getCampaignVictory(), 0);
    EXPECT_EQ(menu().getShowDebriefing(), 1);
}

TEST_F(Debriefing, PicturesOfPlacesKitsAndMedals) {
    // Kits from 12 to 21 take a numbered picture, the kit less 11: 12 gives 1 and 21 gives 10. The
    // values on either side of the known range, 22 and -1, get the empty picture and do not lead
    // to a missing file.
    const std::pair<int, const char*> kits[] = {{0, "Debriefing/classes/class_scout_16x16.tga"},
                                                {11, "Debriefing/classes/bot_dead_16x16.tga"},
                                                {12, "ToolTip/1_16x16.tga"},
                                                {21, "ToolTip/10_16x16.tga"},
                                                {22, "Debriefing/medals/empty_8x8.tga"},
                                                {-1, "Debriefing/medals/empty_8x8.tga"}};
    for (const auto& [kit, picture] : kits) EXPECT_EQ(QvMenu::getKitPicture(kit), picture) << kit;
    // The second argument picks the side of the picture, 1 for axis and 2 for allied.
    EXPECT_EQ(QvMenu::getMedalPicture(5, 1, 2, 2, 1), "Debriefing/medals/axis_bronze_8x8.tga");
    EXPECT_EQ(QvMenu::getMedalPicture(5, 2, 5, 0, 0), "Debriefing/medals/allied_gold_8x8.tga");
    EXPECT_EQ(QvMenu::getMedalPicture(5, 3, 9, 9, 9), "Debriefing/medals/empty_8x8.tga");
    EXPECT_EQ(QvMenu::getMedalPicture(5, 1, 2, 3, 0), "Debriefing/medals/axis_silver_8x8.tga");
    EXPECT_EQ(QvMenu::getPlacePicture(2, 2), "Debriefing/medals/allied_XL_silver_32x32.tga");
    EXPECT_EQ(QvMenu::getPlacePicture(4, 1), "Debriefing/medals/empty_8x8.tga");
}

// The buttons act by the debriefing's number: Done on 2 shows the outcome and moves on to 3, Done
// on 3 leaves by a restart. The test goes through these steps in order, and later parts use the
// state left by earlier ones.
TEST_F(Debriefing, TheRoundEndsButtonsShowTheOutcomeSaveAndRestart) {
    CampaignServer server;
    vosk::qv::game = &server;
    struct Outcome {
        int code;
        const char* text;
        const char* heading;
    };
    // 0 and 13 lie outside the codes 1 to 12 and still get a text: 0 that of the allied minor
    // victory, 13 that of the axis minor defeat. The heading is coarser and names just the side
    // and victory or defeat.
    for (const Outcome& o : {Outcome{5, "DEBRIEFING_AXIS_MAJOR_VICTORY", "DEBRIEFING_AXIS_VICTORY"},
                             Outcome{0, "DEBRIEFING_ALLIED_MINOR_VICTORY", "DEBRIEFING_ALLIED_VICTORY"},
                             Outcome{13, "DEBRIEFING_AXIS_MINOR_DEFEAT", "DEBRIEFING_AXIS_DEFEAT"},
                             Outcome{8, "DEBRIEFING_ALLIED_MAJOR_DEFEAT", "DEBRIEFING_ALLIED_DEFEAT"}}) {
        page().setCampaignVictory(o.code);
        menu().setShowDebriefing(2);
        EXPECT_TRUE(page().doneCampaign());
        EXPECT_EQ(narrow(menu().getDebriefingText()), o.text);
        EXPECT_EQ(narrow(menu().getDebriefingHeading()), o.heading);
        EXPECT_EQ(menu().getShowDebriefing(), 3);
    }
    EXPECT_FALSE(menu().getEndMusic()) << "the end music plays once";
    // Showing the outcome neither saves nor restarts; that is left to the next press.
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(server.saves.empty());
    // On the end-statistics screen a shown defeat restarts without a save, a victory saves first.
    page().setCampaignVictory(8);
    // The loop left the debriefing at 3, so this press is the one that leaves. It goes back to the
    // campaign page by its interface number, 1.
    page().doneCampaign();
    EXPECT_TRUE(server.saves.empty());
    EXPECT_EQ(calls(), (std::vector<std::string>{"restart +goToInterface 1 []"}));
    // From here the saves land in the same list as the restarts, which makes their order visible:
    // a restart before the save would lose the progress.
    server.log = &start.calls;
    page().setCampaignVictory(2);
    page().doneCampaign();
    EXPECT_EQ(calls(), (std::vector<std::string>{"saveCampaign Custom", "restart +goToInterface 1 []"}));
    // Next, without a debriefing under way: saved and restarted onto the next map.
    page().setCampaignTeam(2);
    menu().setShowDebriefing(0);
    EXPECT_TRUE(page().nextCampaign());
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "saveCampaign Custom",
                           "restart +continueCampaign 1 +campaignProfile Custom +campaignId 2 +newCampaign 0 []"}));
    // Without a game server nothing is saved; the restart still happens.
    vosk::qv::game = nullptr;
    page().nextCampaign();
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "restart +continueCampaign 1 +campaignProfile Custom +campaignId 2 +newCampaign 0 []"}));
    // Put back for the rest of the test, which again runs with a game.
    vosk::qv::game = &server;
    // Next on the end-statistics screen: back on the campaign page in this run, its progress read
    // again.
    page().initCampaign();
    writeProgress("Tobruk");
    menu().setShowDebriefing(3);
    menu().setStartingGame(1);
    EXPECT_TRUE(page().nextCampaign());
    EXPECT_EQ(menu().getStartingGame(), -1);
    EXPECT_TRUE(page().getDoneCampaign());
    EXPECT_EQ(menu().getMenuState(), 0);
    // This way stays in the running program: the pause is lifted and the return to the menu
    // switched on, with no restart and no save in the list.
    EXPECT_EQ(calls(), (std::vector<std::string>{"resume", "menuReturn 1"}));
    EXPECT_EQ(page().getLevelsList().getNumberOfRows(), 2);
    // The replay: the debriefing over, the map restarted.
    EXPECT_TRUE(page().replayCampaign());
    EXPECT_EQ(menu().getShowDebriefing(), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"restartMap"}));
}

// The end of a campaign uses the player's totals instead of the round's counts. The first six rows
// are fixed; a vehicle class gets a row when its total is above zero, unlike the round's list,
// which shows its zeros.
TEST_F(Debriefing, TheEndStatisticsListOnlyTheClassesDestroyed) {
    const uint32_t lightTank = vehicle("LightTank", 1, 0);
    page().drawEndCampaignStats();
    EXPECT_EQ(
        rows(menu().getDebriefingStatisticsList()),
        (std::vector<std::string>{"DEBRIEFING_BULLETS_FIRED|0", "DEBRIEFING_BULLETS_HIT|0", "DEBRIEFING_HIT_RATIO|0%",
                                  "|", "DEBRIEFING_OVERALL_VEHICLES_DESTROYED|0", "|"}));
    local.setTotVehicleDestroyed(lightTank, 2);
    local.setTotScore(77);
    // 9 would appear in the list if the round's count were read; the total of 2 is expected.
    local.setVehicleDestroyed(lightTank, 9);  // the round's counts are not the totals
    page().drawEndCampaignStats();
    EXPECT_EQ(rows(menu().getDebriefingStatisticsList()),
              (std::vector<std::string>{"DEBRIEFING_BULLETS_FIRED|0", "DEBRIEFING_BULLETS_HIT|0",
                                        "DEBRIEFING_HIT_RATIO|0%", "|", "DEBRIEFING_OVERALL_VEHICLES_DESTROYED|2", "|",
                                        "DEBRIEFING_TANKS_DESTROYED|2"}));
    vosk::mosk::QvListBoxData& list = menu().getDebriefingList();
    ASSERT_EQ(list.getNumberOfRows(), 1);
    EXPECT_EQ(list.getCellData(2, 0), "Me");
    EXPECT_EQ(list.getCellData(3, 0), "77");
    EXPECT_FLOAT_EQ(list.getPictureXoffset(1, 0), 16.0f);
    EXPECT_FLOAT_EQ(list.getPictureYoffset(1, 0), 11.0f);
}

}  // namespace
