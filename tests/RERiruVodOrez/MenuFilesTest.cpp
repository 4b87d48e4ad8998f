// The menu's files: a player's statistics script, as the player record writes it, read back into
// the menu's statistics record through the PlayerStats commands, and a profile's server-browser
// filter file, written from the filters and run again to the same filters. Names that could lead
// either file elsewhere, and filter texts that would not read back, are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Matchmaking/ChatKit.h"
#include "NamedTemplates.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"
#include "engine/console/OldConsole.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using vosk::qv::PlayerStats;
using vosk::qv::QvMenu;

namespace {

// A fresh working folder with the settings folder, a main console of its own, Setup with its
// menu, the commands registered and the debug channels captured.
class MenuFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vosk::qv::registerGameLayerCommands(); }
    void SetUp() override {
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-menufiles-XXXXXX"));
        fs::create_directories("mods/KORRIN/Settings");
        mSavedConsole = io::mainConsole;
        io::mainConsole = &mConsole;
        mSetup = std::make_unique<vosk::qv::Setup>();
        mSetup->mMenu = std::make_unique<QvMenu>();
        vosk::zarn::setChannelStream(&mChannels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        mSetup.reset();
        io::mainConsole = mSavedConsole;
        mFolder.leave();
    }
    QvMenu& menu() { return *mSetup->mMenu; }
    // The channels' text since the last call.
    std::string channels() {
        vosk::zarn::channelStream().flush();
        std::string text = mChannels.str();
        mChannels.str(std::string());
        return text;
    }
    std::string consoleLines() const {
        std::vector<std::string> lines;
        mConsole.getLines(200, lines);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    std::string run(const std::string& line) {
        std::string out;
        vosk::qv::executeConsoleLine(line + "\n", out);
        return out;
    }

    korrin::test::WorkingFolder mFolder;
    io::OldConsole mConsole;
    io::Console* mSavedConsole = nullptr;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// A game server's player statistics, written by the player record, fill the record's battle
// values; the round's first three lines have no command here and are reported, the run goes on.
TEST_F(MenuFiles, StatisticsWrittenByThePlayerReadBackIntoTheRecord) {
    korrin_test::Templates templates;
    const auto* jeep = templates.manager->createTemplate(992, "Jeep");
    const auto* rifle = templates.manager->createTemplate(992, "Rifle");
    const auto* tank = templates.manager->createTemplate(992, "Tank");
    ASSERT_TRUE(jeep && rifle && tank);
    vosk::qv::GameServer server;
    vosk::qv::IGame* const savedGame = vosk::qv::game;
    vosk::qv::game = &server;
    auto* player = static_cast<vosk::qv::QVPlayer*>(
        static_cast<vosk::zarn::world::IPlayer*>(vosk::qv::QVPlayer::create(vosk::zarn::world::IID_IPlayer, nullptr)));
    ASSERT_NE(player, nullptr);
    player->setDeaths(3);
    player->setKills(11);
    player->setCaptures(2);
    player->setDefences(4);
    player->setAttacks(5);
    player->setTKs(1);
    player->setScore(-7);
    player->setVehicleDestroyed(jeep->getId(), 2);
    player->setVehicleDestroyed(tank->getId(), 1);
    player->setBulletsFired(rifle->getId(), 65535);
    player->setBulletsFired(jeep->getId(), 40);
    player->setBulletsGivingDamage(rifle->getId(), 300);
    player->saveStats("camp", 2, "Ann");
    vosk::qv::game = savedGame;
    channels();

    PlayerStats& stats = menu().getPlayerStats();
    stats.kills = 99;
    stats.winner = 5;
    PlayerStats::addCount(stats.bulletsFired, "Old", 1);
    stats.totKills = 40;
    stats.secondPlace = 2;
    PlayerStats::addCount(stats.totBulletsFired, "Rifle", 9);
    EXPECT_TRUE(menu().loadPlayerStats("camp", 2, "Ann"));
    const std::string reported = channels() + consoleLines();
    player->release();

    EXPECT_EQ(stats.deaths, 3);
    EXPECT_EQ(stats.kills, 11);
    EXPECT_EQ(stats.captures, 2);
    EXPECT_EQ(stats.defences, 4);
    EXPECT_EQ(stats.attacks, 5);
    EXPECT_EQ(stats.teamKills, 1);
    EXPECT_EQ(stats.score, -7);
    EXPECT_EQ(stats.vehicleDestroyed, (PlayerStats::CountMap{{"Jeep", 2}, {"Tank", 1}}));
    EXPECT_EQ(stats.bulletsFired, (PlayerStats::CountMap{{"Jeep", 40}, {"Rifle", 65535}}));
    EXPECT_EQ(stats.bulletsGivingDamage, (PlayerStats::CountMap{{"Rifle", 300}}));
    // Without a score manager the server writes 0 for both.
    EXPECT_EQ(stats.victoryType, 0);
    EXPECT_EQ(stats.winner, 0);
    // The campaign's values stay.
    EXPECT_EQ(stats.totKills, 40);
    EXPECT_EQ(stats.secondPlace, 2);
    EXPECT_EQ(stats.totBulletsFired, (PlayerStats::CountMap{{"Rifle", 9}}));
    // Lines 0 to 2 (the level, the campaign's score and mission) are reported as unknown, no other.
    for (int line = 0; line < 4; ++line) {
        const std::string error = "STREAM_WARNING: Error mods/KORRIN/save/camp/2/Ann.con (" + std::to_string(line) +
                                  "): Unknown object or method!";
        EXPECT_EQ(reported.find(error) != std::string::npos, line < 3) << line << " in:\n" << reported;
    }
}

// Lines of a hand-made file: counts modulo 65536, the first count of a name stays, no winner line
// leaves -1; names that could lead the file elsewhere are refused and change nothing.
TEST_F(MenuFiles, StatisticsLinesAndRefusedNames) {
    fs::create_directories("mods/KORRIN/save/camp/0");
    std::ofstream("mods/KORRIN/save/camp/0/Bo.con")
        << "playerStats.setBulletsFired Rifle 70000\nplayerStats.setBulletsFired Rifle 5\n"
           "playerStats.setVehicleDestroyed Jeep -1\nplayerStats.setKills 4\nplayerStats.setTotScore 12\n";
    PlayerStats& stats = menu().getPlayerStats();
    stats.winner = 2;
    EXPECT_TRUE(menu().loadPlayerStats("camp", 0, "Bo"));
    EXPECT_EQ(stats.bulletsFired, (PlayerStats::CountMap{{"Rifle", 4464}}));
    EXPECT_EQ(stats.vehicleDestroyed, (PlayerStats::CountMap{{"Jeep", 65535}}));
    EXPECT_EQ(stats.kills, 4);
    EXPECT_EQ(stats.totScore, 12);
    EXPECT_EQ(stats.winner, -1);
    EXPECT_EQ(stats.victoryType, -1);
    EXPECT_FALSE(menu().loadPlayerStats("camp", 0, "Nobody")) << "no such file";
    channels();

    stats.kills = 8;
    for (auto [save, name] : {std::pair{"camp", "../Bo"},
                              {"camp", "a/b"},
                              {"..", "Bo"},
                              {"ca\"mp", "Bo"},
                              {"camp", "B\no"},
                              {"", "Bo"},
                              {"camp", ""}}) {
        EXPECT_FALSE(menu().loadPlayerStats(save, 0, name)) << save << " " << name;
        EXPECT_NE(channels().find("Player statistics not loaded"), std::string::npos) << save << " " << name;
    }
    EXPECT_FALSE(menu().loadPlayerStats(std::string(65, 'c'), 0, "Bo"));
    EXPECT_EQ(stats.kills, 8) << "a refused name clears nothing";
}

// The eight filters as the file holds them, byte for byte; running the file gives the same state,
// twice; a key of no custom game leaves the filter and the selection alone.
TEST_F(MenuFiles, FilterFileWritesAndRunsTheEightFilters) {
    auto installCustomGames = [this](std::initializer_list<std::pair<const char*, const char*>> games) {
        mSetup->mCustomGames.clear();
        for (auto [id, name] : games)
            mSetup->mCustomGames.push_back(vosk::qv::CustomGame{id, name, "", "", "", "", {}});
        menu().fillCustomGameFilterList();
    };
    installCustomGames({{"KORRIN", "Korrin"}, {"Desert", "Desert"}, {"Desert2", "Desert"}});
    EXPECT_EQ(run("game.setServerFilter Alpha"), "");
    EXPECT_EQ(run("game.setPlayersFilter 8"), "");
    EXPECT_EQ(run("game.setPingFilter \"<=120\""), "");
    EXPECT_EQ(run("game.setGameTypeFilter conquest"), "");
    EXPECT_EQ(run("game.setMapFilter Out*"), "");
    EXPECT_EQ(run("game.setNonPasswordOnlyFilter 1"), "");
    EXPECT_EQ(run("game.setCustomGameFilter Desert"), "");
    EXPECT_EQ(menu().getCustomGameFilterList()->getActiveRow(), 2) << "the first row with the key, after \"all\"";
    EXPECT_EQ(menu().getCustomGameField(), u"Desert");
    EXPECT_EQ(run("game.setCustomGameFilter Nothing"), "");
    EXPECT_EQ(menu().getCustomGameFilter(), "Desert");
    EXPECT_EQ(menu().getCustomGameFilterList()->getActiveRow(), 2);

    const std::string file =
        "rem *** Saved Filters ***\ngame.setServerFilter \"Alpha\"\ngame.setPlayersFilter \"8\"\n"
        "game.setPingFilter \"<=120\"\ngame.setGameTypeFilter \"conquest\"\ngame.setMapFilter \"Out*\"\n"
        "game.setNonPasswordOnlyFilter 1\ngame.setDedicatedOnlyFilter 0\ngame.setCustomGameFilter \"Desert\"\n";
    ASSERT_TRUE(menu().saveFilter("Default"));
    const fs::path path = "mods/KORRIN/Settings/Profiles/Default/Filter.con";
    EXPECT_EQ(readText(path), file);

    // A second menu, with the same custom games, runs the file to the same filters, twice.
    mSetup->mMenu = std::make_unique<QvMenu>();
    installCustomGames({{"KORRIN", "Korrin"}, {"Desert", "Desert"}});
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(menu().loadFilter("Default")) << round;
        EXPECT_EQ(menu().getFilterText(QvMenu::FTServer), "Alpha");
        EXPECT_EQ(menu().getFilterText(QvMenu::FTPlayers), "8");
        EXPECT_EQ(menu().getFilterText(QvMenu::FTPing), "<=120");
        EXPECT_EQ(menu().getFilterText(QvMenu::FTGameType), "conquest");
        EXPECT_EQ(menu().getFilterText(QvMenu::FTMap), "Out*");
        EXPECT_TRUE(menu().getNonPasswordOnlyFilter());
        EXPECT_FALSE(menu().getDedicatedOnlyFilter());
        EXPECT_EQ(menu().getCustomGameFilter(), "Desert");
        EXPECT_EQ(menu().getCustomGameFilterList()->getActiveRow(), 2);
        ASSERT_TRUE(menu().saveFilter("Default"));
        EXPECT_EQ(readText(path), file) << round;
    }
    EXPECT_EQ(channels().find("WARNING"), std::string::npos);
}

// Texts that would not read back keep the old filter; profile names that could lead the file
// elsewhere write and run nothing.
TEST_F(MenuFiles, FilterRefusals) {
    menu().setServerFilter("Alpha");
    for (const std::string& text :
         {std::string("a\"b"), std::string("a\nb"), std::string("a\tb"), std::string("\x7f")}) {
        menu().setServerFilter(text);
        EXPECT_EQ(menu().getFilterText(QvMenu::FTServer), "Alpha");
        EXPECT_NE(channels().find("game.setServerFilter refused"), std::string::npos);
    }
    menu().setMapFilter("");
    EXPECT_EQ(channels().find("refused"), std::string::npos) << "the empty text is a filter";

    for (const std::string& profile : {std::string("../x"), std::string("a/b"), std::string("a\\b"), std::string(".."),
                                       std::string(""), std::string("a\"b"), std::string(65, 'p')}) {
        EXPECT_FALSE(menu().saveFilter(profile)) << profile;
        EXPECT_NE(channels().find("Filters not saved"), std::string::npos) << profile;
        EXPECT_FALSE(menu().loadFilter(profile)) << profile;
        EXPECT_NE(channels().find("Filters not loaded"), std::string::npos) << profile;
    }
    EXPECT_FALSE(fs::exists("mods/KORRIN/Settings/Profiles"));
    EXPECT_FALSE(fs::exists("mods/KORRIN/x"));
    EXPECT_FALSE(menu().loadFilter("Missing")) << "no file";
}

// The lobby's chat takes the clock start-up handed down while the menu lives; the production clock
// again once it is gone.
TEST(MenuClock, TheLobbysChatReadsTheClockStartUpHandsDown) {
    const vosk::zarn::ManualClock clock(5000000000LL);
    io::System::setClock(clock);
    {
        QvMenu menu;
        EXPECT_EQ(&vosk::matchmaking::chat::chatGetClock(), &clock);
        clock.advanceSeconds(2.0);
        EXPECT_DOUBLE_EQ(vosk::matchmaking::chat::chatGetClock().seconds(), 7.0);
    }
    EXPECT_EQ(&vosk::matchmaking::chat::chatGetClock(), &vosk::zarn::monotonicClock());
    io::System::setClock(vosk::zarn::monotonicClock());
}
