// The settings scripts on real files: the server settings save and load, the map list, the ban
// list, and values that a script could not give back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/BanListGame.h"
#include "support/NullGameServer.h"
#include "support/TestGame.h"
#include "RERiruVodOrez/Base/Game.h"
#include "Engine/Core/Debug.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using korrin::test::readFile;
using vosk::qv::ServerSettings;

namespace {

// Missing parent folders are made first, so a test can name a path deep in an empty folder. Binary
// mode keeps line ends and zero bytes as given. The stream is a temporary, closed at the end of
// the statement, so the text is on disk before the caller goes on. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file manager over a fresh temporary folder that is the working directory, the game commands
// registered, and one Setup object.
class SettingsFiles : public ::testing::Test {
protected:
    // Registered once for the whole suite, before the first test: the scripts the tests run are
    // made of these commands.
    static void SetUpTestSuite() { vosk::qv::registerGameLayerCommands(); }
    // The folder is entered before the Setup object is made, so relative paths such as
    // "mods/KORRIN/Settings" lead into it. The Settings folder is made here because some tests
    // save before they write any file. When the folder cannot be made, the assertion ends the
    // set-up, the test body is skipped and TearDown still runs, with mSetup null.
    void SetUp() override {
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-settings-XXXXXX"));
        mDir = mFolder.dir();
        fs::create_directories(mDir / "mods/KORRIN/Settings");
        mSetup = std::make_unique<vosk::qv::Setup>();
        vosk::zarn::setChannelStream(&mChannels);
    }
    // The channel stream is taken back first because mChannels dies with the fixture. The Setup
    // object goes while the temporary folder is still the working directory.
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        mSetup.reset();
        mFolder.leave();
    }
    // Flushes first, so that text still held in the channel stream reaches mChannels. The result
    // is everything written since SetUp and is never emptied: a test that wants only new output
    // must remember the earlier length and search from there.
    std::string channels() {
        vosk::zarn::channelStream().flush();
        return mChannels.str();
    }
    // The same file that scripts name by the relative path "mods/KORRIN/Settings/<name>".
    fs::path settings(const char* name) const { return mDir / "mods/KORRIN/Settings" / name; }

    // Declared first and so destroyed last, after the Setup object and the streams.
    korrin::test::WorkingFolder mFolder;
    fs::path mDir;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
};

const char* const kSavedScript =
    "game.serverName \"Two_Words\"\n"
    "game.serverDedicated 1\n"
    "game.serverGamePlayMode GPM_CQ\n"
    "game.serverGameTime 15\n"
    "game.serverMaxPlayers 24\n"
    "game.serverScoreLimit 0\n"
    "game.serverInternet 0\n"
    "game.serverNumberOfRounds -1\n"
    "game.serverSpawnTime 20\n"
    "game.serverSpawnDelay 3\n"
    "game.serverGameStartDelay 20\n"
    "game.serverGameRoundStartDelay 10\n"
    "game.serverSoldierFriendlyFire 100\n"
    "game.serverVehicleFriendlyFire 100\n"
    "game.serverTicketRatio 100\n"
    "game.serverAlliedTeamRatio 1\n"
    "game.serverAxisTeamRatio 1\n"
    "game.serverCoopAiSkill 75\n"
    "game.serverCoopCpu 20\n"
    "game.serverPassword \"pw\"\n"
    "game.setServerWelcomeMessage 0 \"Hello_there\"\n"
    "game.setServerWelcomeMessage 1 \"Be_nice\"\n"
    "game.setServerWelcomeMessage 2 \"Bye\"\n"
    "game.ServerBandwidthChokeLimit 0\n"
    "game.ServerMaxAllowedConnectionType CTModem56Kbps\n"
    "game.ServerAllowNoseCam 1\n"
    "game.ServerFreeCamera 0\n"
    "game.ServerExternalViews 1\n"
    "game.ServerAutoBalanceTeams 0\n"
    "game.ServerNameTagDistance 50\n"
    "game.ServerNameTagDistanceScope 300\n"
    "game.ServerKickBack 0.250000\n"
    "game.ServerKickBackOnSplash 0.000000\n"
    "game.setServerSoldierFriendlyFireOnSplash 100\n"
    "game.setServerVehicleFriendlyFireOnSplash 100\n"
    "game.setServerIP \n"
    "game.setServerPort 14567\n"
    "game.setGamespyPort 0\n"
    "game.setASEPort 0\n"
    "game.useTosLowDelay 0\n"
    "game.setServerHitIndication 1\n"
    "game.setServerTKPunishMode 0\n";

// The search moves on by one character after each hit, so overlapping hits count: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Follows one record round the circle: filled here, written as a script, and read back into the
// live record by the load that ends the save.
TEST_F(SettingsFiles, SaveWritesTheScriptLineByLineAndTheLoadReadsItBack) {
    // Starting from the defaults fixes every line of the expected script that the assignments
    // below do not touch, such as port 14567 and spawn time 20.
    ServerSettings s = vosk::qv::Setup::initServerSettings(ServerSettings());
    s.serverName = "Two Words";
    s.serverDedicated = true;
    s.serverGamePlayMode = static_cast<vosk::qv::GamePlayMode>(7);  // no mode: written as GPM_CQ
    s.serverGameTime = 15;
    s.serverMaxPlayers = 24;
    s.serverInternet = false;
    s.serverNumberOfRounds = -1;
    s.serverPassword = "pw";
    s.welcomeLines[0] = "Hello there";
    s.welcomeLines[1] = "Be nice";
    s.welcomeLines[2] = "Bye";
    s.welcomeLineCount = 3;
    s.serverMaxAllowedConnectionType = vosk::qv::CTModem56Kbps;
    s.serverKickBack = 0.25f;
    s.gamespyLanPort = 5;  // no line for it
    mSetup->saveServerSettings(s);

    EXPECT_EQ(readFile(settings("ServerSettings.con")), kSavedScript);
    // Three welcome lines give the message three times, with the same 3 in each.
    EXPECT_EQ(count(channels(), "\nSTREAM_DEBUG: Saving welcome message: 3"), 3u);
    std::string script;
    ASSERT_TRUE(vosk::qv::serverSettingsScript(s, script));
    EXPECT_EQ(script, kSavedScript);  // what saving writes
    // The save ends with a load: the live record is what the file says.
    ServerSettings expected = s;
    // The two fields that do not survive the trip: mode 7 was written as GPM_CQ, and the 5 in
    // gamespyLanPort has no line in the file, so the load leaves its default 0.
    expected.serverGamePlayMode = vosk::qv::GPM_CQ;
    expected.gamespyLanPort = 0;
    EXPECT_TRUE(mSetup->mServerSettings == expected);
    EXPECT_EQ(mSetup->mServerSettings.serverName, "Two Words");
    EXPECT_EQ(mSetup->mServerSettings.welcomeLines[0], "Hello there");
    EXPECT_EQ(mSetup->mGamePlayMode, vosk::qv::GPM_CQ);
}

TEST_F(SettingsFiles, LoadStartsFromTheDefaultsAndCutsLongValues) {
    // Two values planted to tell apart what a load resets and what it carries over: the file names
    // no port, so 1 must give way to 14567, while the welcome text in slot 4 must stay.
    mSetup->mServerSettings.serverPort = 1;
    mSetup->mServerSettings.welcomeLines[4] = "kept";
    writeFile(settings("ServerSettings.con"),
              "game.serverName \"" + std::string(40, 'n') +
                  "\"\n"
                  "game.serverPassword \"" +
                  std::string(35, 'p') +
                  "\"\n"
                  "game.serverMaxPlayers 100\n"
                  "game.setServerWelcomeMessage 1 \"skipped\"\n"  // not the next free index
                  "game.setServerWelcomeMessage 0 \"first\"\n"
                  "game.setServerWelcomeMessage 0 \"again\"\n"
                  "game.serverMaxAllowedConnectionType CTNone\n");  // no such type: kept
    ServerSettings s = mSetup->loadServerSettings();
    // The 40 characters of the name are cut to 31 and the 35 of the password to 30; the 100
    // players come down to 64.
    EXPECT_EQ(s.serverName, std::string(31, 'n'));
    EXPECT_EQ(s.serverPassword, std::string(30, 'p'));
    EXPECT_EQ(s.serverMaxPlayers, 64);
    // The count starts at 0, so index 1 is passed over and index 0 stores "first". The next free
    // index is then 1, so the second line for index 0 is passed over too.
    EXPECT_EQ(s.welcomeLineCount, 1);
    EXPECT_EQ(s.welcomeLines[0], "first");
    EXPECT_EQ(s.welcomeLines[4], "kept");
    EXPECT_EQ(s.serverPort, 14567);
    EXPECT_EQ(s.serverMaxAllowedConnectionType, vosk::qv::CTLanT1);

    // An empty name becomes the host's official name.
    writeFile(settings("ServerSettings.con"), "game.serverName \"\"\n");
    // The record still holds the 31 letters of the first load; clearing it makes sure that name is
    // not what the check below sees.
    mSetup->mServerSettings.serverName.clear();
    std::string host = korrin::test::lookUpHostName();
    EXPECT_EQ(mSetup->loadServerSettings().serverName, host.empty() ? "" : host);
}

TEST_F(SettingsFiles, ValuesThatAScriptCouldNotGiveBackAreRefused) {
    struct Case {
        // The flags are the expected answers for the value written between quotes and written
        // bare. A blank needs quotes; a line feed, a tab, a quote or the character 0x7f is refused
        // either way.
        const char* value;
        bool quoted, unquoted;
    };
    const Case cases[] = {
        {"plain", true, true},
        {"two words", true, false},
        {"line\nfeed", false, false},
        {"quo\"te", false, false},
        {"tab\there", false, false},
        {"del\x7f", false, false},
        {"", true, true},
        // Unquoted, these would be read back as a variable or a constant.
        {"v_arg1", true, false},
        {"C_PINone", true, false},
        {"V_", true, false},
        {"cv_x", true, true},
        {"v", true, true},
        {"value_x", true, true},
    };
    // The variable and constant prefixes count in either case and only at the start: "V_" is
    // refused bare, "cv_x" and the lone "v" are not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vosk::qv::isScriptSafeValue(c.value, true), c.quoted);
        EXPECT_EQ(vosk::qv::isScriptSafeValue(c.value, false), c.unquoted);
    }

    // Set through the commands and the setup's setters: refused with a warning, nothing stored.
    mSetup->mServerSettings.serverName = "Good";
    // The name has a quote in its middle and the first address ends in one. "v_arg1" is quoted
    // here, but the saved script writes the address without quotes, where it would be read back as
    // a variable, so it is refused as well.
    writeFile(settings("bad.con"), "game.serverName Bad\"Name\ngame.serverIP 1.2.3.4\"\ngame.serverIP \"v_arg1\"\n");
    vosk::qv::runScript("mods/KORRIN/Settings/bad.con");
    EXPECT_EQ(mSetup->mServerSettings.serverName, "Good");
    EXPECT_EQ(mSetup->mServerSettings.serverIP, "");
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Refused serverName"), std::string::npos) << channels();
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Refused serverIP"), std::string::npos) << channels();
    // One copy is kept so that both searches run over the same text and firstIP stays a valid
    // position in it. The second hit belongs to the third line of the script.
    const std::string warned = channels();
    const size_t firstIP = warned.find("Refused serverIP");
    EXPECT_NE(warned.find("Refused serverIP", firstIP + 1), std::string::npos);  // the quoted v_arg1 too
    // The setters called directly check as the commands do. Level names are written without quotes
    // in the map list, so "x y" is refused for its blank alone.
    mSetup->setServerWelcomeMessage(0, "two\nlines");
    EXPECT_EQ(mSetup->mServerSettings.welcomeLineCount, 0);
    mSetup->addLevel("a\nb");
    mSetup->setCurrentLevel("x y");
    EXPECT_TRUE(mSetup->mMapList.empty());
    EXPECT_TRUE(mSetup->mCurrentLevel.empty());

    // A record that holds such a value anyway is not saved: the file keeps what it held.
    writeFile(settings("ServerSettings.con"), kSavedScript);
    ServerSettings s = mSetup->mServerSettings;
    // Assigned straight to the field, which goes round the check in the commands; the save has to
    // find the bad value itself.
    s.serverPassword = "line\nfeed";
    std::string script;
    EXPECT_FALSE(vosk::qv::serverSettingsScript(s, script));
    // The file must still be whole afterwards, so the refusal has to come before the old text is
    // touched.
    mSetup->saveServerSettings(s);
    EXPECT_EQ(readFile(settings("ServerSettings.con")), kSavedScript);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Refused serverPassword"), std::string::npos);
}

// The welcome texts stay but their count returns to 0, which makes index 0 the next free one again
// for the script that is loaded afterwards. Address, port and game mode fall back to the defaults.
TEST_F(SettingsFiles, InitKeepsNamePasswordAndWelcomeTextsOnly) {
    ServerSettings s;
    s.serverName = "n";
    s.serverPassword = "p";
    for (int i = 0; i < 5; ++i) s.welcomeLines[i] = "w" + std::to_string(i);
    s.welcomeLineCount = 5;
    s.serverIP = "10.0.0.1";
    s.serverPort = 1;
    s.serverGamePlayMode = vosk::qv::GPM_TDM;
    ServerSettings d = vosk::qv::Setup::initServerSettings(s);
    EXPECT_EQ(d.serverName, "n");
    EXPECT_EQ(d.serverPassword, "p");
    EXPECT_EQ(d.welcomeLines[4], "w4");
    EXPECT_EQ(d.welcomeLineCount, 0);
    EXPECT_EQ(d.serverIP, "");
    EXPECT_EQ(d.serverPort, 14567);
    EXPECT_EQ(d.serverGamePlayMode, vosk::qv::GPM_CQ);
    EXPECT_TRUE(d.serverHitIndication && d.serverInternet && d.serverAllowNoseCam && d.serverExternalViews);
}

TEST_F(SettingsFiles, MapListAdvancesWrapsAndIsWrittenBack) {
    struct Case {
        std::vector<std::string> list;
        const char* current;
        const char* wrapped;
        const char* unwrapped;
    };
    // A current level that is not in the list acts like the last one: "X" wraps to L1 and gives
    // nothing without wrapping. With L1 listed twice the first place counts, so the next is L2;
    // counting from the last place would wrap to L1.
    const Case cases[] = {
        {{"L1", "L2", "L3"}, "L1", "L2", "L2"},
        {{"L1", "L2", "L3"}, "L3", "L1", ""},
        {{"L1", "L2", "L3"}, "X", "L1", ""},
        {{"L1", "L2", "L1"}, "L1", "L2", "L2"},
        {{}, "L1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        mSetup->mMapList.assign(c.list.begin(), c.list.end());
        mSetup->setCurrentLevel(c.current);
        EXPECT_EQ(mSetup->nextLevelInMaplist(true), c.wrapped);
        EXPECT_EQ(mSetup->nextLevelInMaplist(false), c.unwrapped);
        // The file gets the whole list and, as its current level, the wrapped next one rather than
        // the running one: with L3 current it ends in "game.setCurrentLevel L1".
        mSetup->storeMaplist("");
        std::string expected;
        for (const std::string& name : c.list) expected += "game.addLevel " + name + "\n";
        EXPECT_EQ(readFile(settings("maplist.con")), expected + "game.setCurrentLevel " + c.wrapped + "\n");
    }
    // The last case left L1 as the current level, and setting it also built the path from its
    // name.
    EXPECT_EQ(mSetup->mLevelPath, "korrin/levels/L1/");
    mSetup->mMapList = {"L1", "L2"};
    EXPECT_EQ(mSetup->getLevelNameFromId(0), "L1");
    // Ids count from 0, so 2 is one past the end of a list of two and gives an empty name.
    EXPECT_EQ(mSetup->getLevelNameFromId(2), "");
    mSetup->setCurrentLevel("");
    EXPECT_EQ(mSetup->mLevelPath, "korrin/levels//");

    // The map list script rebuilds the list; a repeated name stays repeated.
    mSetup->mMapList.clear();
    // The list is emptied beforehand because game.addLevel appends to it.
    writeFile(settings("maplist.con"), "game.addLevel A\ngame.addLevel A\ngame.setCurrentLevel A\n");
    vosk::qv::runScript("mods/KORRIN/Settings/maplist.con");
    EXPECT_EQ(mSetup->mMapList, (std::list<std::string>{"A", "A"}));
    EXPECT_EQ(mSetup->mCurrentLevel, "A");
}

// A next level needs its archive under some mod path and its Init.con; a refusal changes no file.
TEST_F(SettingsFiles, NextLevelNeedsTheLevelArchiveUnderSomeModPath) {
    // Hill has its archive under the second path only, so the search must go past the first. Bare
    // has an archive but no Init.con, and Cove has neither. The archives are empty files: their
    // presence is enough here.
    mSetup->mModPaths = {"mods/First/", "mods/Second/"};
    writeFile(mDir / "mods/Second/Archives/Korrin/Levels/Hill.zpk", "");
    writeFile(mDir / "korrin/levels/Hill/Init.con", "");
    writeFile(mDir / "mods/First/Archives/Korrin/Levels/Bare.zpk", "");
    mSetup->mMapList = {"Tiny", "Hill"};
    mSetup->setCurrentLevel("Tiny");
    const std::string before = "game.addLevel Tiny\ngame.setCurrentLevel Tiny\n";
    writeFile(settings("maplist.con"), before);

    for (const char* refused : {"Cove", "Bare"}) {
        SCOPED_TRACE(refused);
        // The warning of the first refusal stays in the collected text, so the second one is
        // looked for only behind this length.
        const size_t said = channels().size();
        EXPECT_FALSE(mSetup->setNextLevel(refused));
        EXPECT_NE(channels().find("\nSTREAM_WARNING: Invalid Mapname", said), std::string::npos);
        EXPECT_EQ(readFile(settings("maplist.con")), before);
    }

    EXPECT_TRUE(mSetup->setNextLevel("Hill"));
    // Both levels of mMapList are written, although the file held only Tiny before.
    EXPECT_EQ(readFile(settings("maplist.con")), "game.addLevel Tiny\ngame.addLevel Hill\ngame.setCurrentLevel Hill\n");
    EXPECT_EQ(mSetup->mCurrentLevel, "Tiny");  // the running level stays
}

using BanListServer = korrin_test::BanListGame;

TEST_F(SettingsFiles, BanListFileMirrorsTheGameServersList) {
    writeFile(settings("banlist.con"), "old\n");
    mSetup->storeBanList();  // no game
    EXPECT_EQ(readFile(settings("banlist.con")), "old\n");

    BanListServer server;
    // The global points at a local object, so it must be set back to null before the test ends.
    // The checks in between do not stop the test, so that line is reached even when one fails.
    vosk::qv::game = &server;
    server.serving = false;  // no transport server
    mSetup->storeBanList();
    EXPECT_EQ(readFile(settings("banlist.con")), "old\n");
    server.serving = true;
    server.banned = {"10.0.0.2", "10.0.0.3"};
    mSetup->storeBanList();
    EXPECT_EQ(readFile(settings("banlist.con")),
              "admin.addAddressToBanList 10.0.0.2\nadmin.addAddressToBanList 10.0.0.3\n");
    // An empty list still rewrites the file, to nothing; otherwise lifted bans would come back
    // with the next load.
    server.banned.clear();
    mSetup->storeBanList();
    EXPECT_EQ(readFile(settings("banlist.con")), "");
    vosk::qv::game = nullptr;
}

// One ban list read by the console (the whole file runs as a script) and line by line (a line
// with a zero byte stops the script): each line bans what it bans on the other path, a quoted
// address without its quotes (the first word of a quoted text), and a line the console does not
// take as one ban (two words, an open quote, a comment, an unknown constant) bans nothing; the
// game server then takes only the dotted addresses of what reaches it (not "1" or "v_kept").
TEST_F(SettingsFiles, ABanListLoadsTheSameWholeAndAfterADamagedLine) {
    // The third line shows what the reader puts up with: leading blanks, a command in other case,
    // a tab between the words, and a carriage return at the end.
    const std::string lines =
        "admin.addAddressToBanList 10.0.0.1\n"
        "admin.addAddressToBanList \"6.6.6.6\"\n"
        "  ADMIN.addAddressToBanList\t\"7.7.7.7\"  \r\n"
        "admin.addAddressToBanList \"8.8.8.8\" 9.9.9.9\n"
        "admin.addAddressToBanList \"1 2\"\n"
        "admin.addAddressToBanList 4.4.4.4 extra\n"
        "rem admin.addAddressToBanList 3.3.3.3\n"
        "admin.addAddressToBanList c_Address\n"
        "admin.addAddressToBanList \"v_kept\"\n"
        "admin.addAddressToBanList \"5.5.5.5\n";
    BanListServer server;
    vosk::qv::game = &server;
    writeFile(settings("banlist.con"), lines);
    mSetup->loadBanList();
    const std::list<std::string> whole = server.banned;
    // Emptied so that the second load has to find each address itself and cannot pass on what the
    // first one left.
    server.banned.clear();
    // The length 35 takes in the zero byte and the line feed behind it; without it the text would
    // stop at the zero, after 29 characters. The damaged line comes last, and the expected list
    // shows that it bans nothing itself.
    writeFile(settings("banlist.con"), lines + std::string("admin.addAddressToBanList 1.1\0.1.1\n", 35));
    mSetup->loadBanList();
    EXPECT_EQ(server.banned, whole);
    EXPECT_EQ(whole, (std::list<std::string>{"10.0.0.1", "6.6.6.6", "7.7.7.7"}));
    vosk::qv::game = nullptr;
}

TEST_F(SettingsFiles, BeforeSpawnCameraTeamsMapToTwoSlots) {
    const int teams[] = {0, 1, 2, 7};
    const int slots[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // Both slots are cleared in each turn, so a position left by the turn before cannot
        // satisfy the check. Teams 0 and 1 share the first slot, 2 and 7 the second, and reading
        // goes by the same mapping as writing.
        mSetup->mBeforeSpawnCameraPositions[0] = mSetup->mBeforeSpawnCameraPositions[1] = {};
        mSetup->setBeforeSpawnCameraPosition(teams[i], {1, 2, 3});
        EXPECT_EQ(mSetup->mBeforeSpawnCameraPositions[slots[i]].y, 2) << teams[i];
        EXPECT_EQ(mSetup->getBeforeSpawnCameraPosition(teams[i]).z, 3) << teams[i];
    }
}

TEST_F(SettingsFiles, WhateverAScriptSetsIsSavedSoThatItReadsBackTheSame) {
    // Awkward input on purpose: open and inner quotes, a tab, underscores at the edges, mode names
    // in lower case, numbers out of range and nan. No particular outcome is asked for, only that
    // what the first save wrote no longer changes.
    const char* const scripts[] = {
        "game.serverName \"a\n",
        "game.serverName a\"b\ngame.serverPassword \"x\"y\"\n",
        "game.serverIP \"1 2\"\ngame.serverPassword \"with blank\"\n",
        "game.setServerWelcomeMessage 0 \"x\ty\"\ngame.setServerWelcomeMessage 0 ok\n",
        "game.serverName \"_lead_and_trail_\"\ngame.setServerWelcomeMessage 0 __\n",
        "game.serverGamePlayMode gpm_ctf\ngame.serverMaxAllowedConnectionType 3\ngame.ServerKickBack 1e9\n",
        "game.serverMaxPlayers 99999999999\ngame.serverPort -1\ngame.serverKickBackOnSplash nan\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        writeFile(settings("ServerSettings.con"), script);
        // A load carries name, password and welcome texts over from the live record, so without a
        // fresh one the values of one script would leak into the next.
        mSetup->mServerSettings = ServerSettings();
        // The load cuts or refuses what it cannot keep, and the save writes the remainder and
        // loads it again. The file and the live record read below therefore already belong
        // together.
        mSetup->saveServerSettings(mSetup->loadServerSettings());
        const std::string first = readFile(settings("ServerSettings.con"));
        const ServerSettings record = mSetup->mServerSettings;
        std::string again;  // the record read back gives the saved script
        EXPECT_TRUE(vosk::qv::serverSettingsScript(record, again));
        EXPECT_EQ(again, first);
        // The second round must change nothing, neither a byte of the file nor a field of the
        // record.
        mSetup->saveServerSettings(mSetup->loadServerSettings());
        EXPECT_EQ(readFile(settings("ServerSettings.con")), first);
        EXPECT_TRUE(mSetup->mServerSettings == record);
    }
}
