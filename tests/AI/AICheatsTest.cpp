// The developer's codes of "aiCheats.code": when the command exists, what each code word does and
// answers, and what it costs the local player's team: tickets cut by the code's factor and one team
// kill of the local player for every ticket lost.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/BotManager.h"
#include "BotWorld.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleObject.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "QVScoreSystem/ScoreManager.h"
#include "REZudizUruruz/GameServer.h"
#include "support/TestPlayerRecord.h"
#include "support/TestServerHost.h"

using namespace vosk;
using korrin_test::runLine;

namespace {

// The host's one setting the codes read.
class StatsHost final : public korrin_test::ServerHost {
public:
    bool getShowAIStats() const override { return showAIStats; }
    bool showAIStats = false;
};

// An AI level of team play on a game server, with a local player on team 1 and a score manager.
struct AICheats : ::testing::Test {
    AICheats() {
        zarn::setChannelStream(&channels);
        module->init();
        zarn::world::playerManager = players;
        zarn::world::scoreManager = scores;
        qv::game = &server;
        server.setGamePlayMode(qv::GPM_TDM);
        server.setGameStatus(qv::GSPlaying);
        local.setTeam(1);
        players->addPlayer(&local);
    }
    ~AICheats() override {
        qv::gameServerHost = nullptr;
        module->close();
        module->release();
        qv::ai::Module::kill();
        qv::game = nullptr;
        players->removePlayer(&local);
        zarn::world::playerManager = nullptr;
        players->release();
        zarn::world::scoreManager = nullptr;
        scores->release();
        zarn::setChannelStream(nullptr);
    }
    std::string run(const std::string& line) { return runLine(line) + korrin_test::takeChannelText(channels); }
    zarn::world::TeamScore& team() { return *scores->getTeamScore(1); }
    void playLocally() {
        server.setIsAiLevel(true);
        players->setLocalHumanPlayer(&local);
    }
    // Starts the AI as the sample's settings do.
    void initAI() {
        for (const char* line : {"aiSettings.setNVehiclesTypes 2", "aiSettings.setNBehaviours 4",
                                 "aiSettings.setNSides 2", "aiSettings.setWorldMapSize 4096 4096", "AI.init 0"})
            run(line);
        ASSERT_NE(qv::ai::AIConsole::getActiveAIMain(), nullptr);
    }

    std::ostringstream channels;
    qv::ai::Module* module = new qv::ai::Module();
    zarn::world::PlayerManager* players = new zarn::world::PlayerManager();
    zarn::world::IScoreManager* scores = static_cast<zarn::world::IScoreManager*>(
        zarn::world::ScoreManager::create(zarn::world::IID_IScoreManager, nullptr));
    qv::GameServer server;
    korrin_test::PlayerRecord local{7};
};

// The command exists on an AI level out of co-operative play, at access 1; without a local
// player every word is answered the same and costs nothing.
TEST_F(AICheats, OnlyOnASinglePlayerAILevelAndOnlyWithALocalPlayer) {
    EXPECT_EQ(run("aiCheats.code ZOKIT"), "Unknown object or method!");
    server.setIsAiLevel(true);
    team().setTickets(100);
    for (const char* word : {"ZOKIT", "Merel.Vandquist", "nonsense"})
        EXPECT_EQ(run(std::string("aiCheats.code ") + word), "Error, could not find local player.") << word;
    EXPECT_EQ(team().tickets, 100);
    EXPECT_FALSE(server.getGodMode());
    server.setGamePlayMode(qv::GPM_COOP);
    EXPECT_EQ(run("aiCheats.code ZOKIT"), "Unknown object or method!");
    server.setGamePlayMode(qv::GPM_TDM);
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    EXPECT_EQ(run("aiCheats.code ZOKIT"), "Unknown object or method!");
    for (zarn::ConsoleObject* record : qv::ai::aiCheatsCommands()) EXPECT_EQ(record->getAccess(), 1u);
}

// Each working code's answer and cost with the old count, in the order entered: ASCII letters in
// any case, other bytes exact; the counts are truncated after a single-precision cut.
TEST_F(AICheats, CodesCutTheTicketsAndBookATeamKillPerTicketLost) {
    playLocally();
    initAI();
    const struct {
        const char* word;
        int ticketsBefore;
        const char* answer;
        int ticketsAfter, teamKills;
    } cases[] = {
        {"Merel.Vandquist", 100, "Turning GOD MODE 1", 25, 75},
        {"mEREL.vANDQUIST", 25, "Turning GOD MODE 0", 6, 19},
        {"Wilbur.Engstrander", 100, "Turning SAI 1", 33, 67},
        {"WILBUR.ENGSTR\xE4NDER", 100, "Turning SAI 0", 33, 67},
        {"RunningFeelsSoVeryGrand", 100,
         "SPAWNING AT CAMERA position is enabled. Let's have a nice gathering - right HERE!", 80, 20},
        {"runningfeelssoverygrand", 100, "SPAWNING AT CAMERA position is disabled.", 80, 20},
        {"WhisperingOwlsAtTheNorthernMoors", 9, "AI STATS are turned off.", 4, 5},
        {"zokit", 100, "MNBLOX!", 100, 0},
        // Not code words: a letter missing, and the Latin-1 letter in its other case.
        {"Merel.Vandquis", 3, "Trying to cheat? \nShame on you! \n Feel my Wrath.", 1, 2},
        {"Wilbur.Engstr\xC4nder", 100, "Trying to cheat? \nShame on you! \n Feel my Wrath.", 1, 99},
        {"ZOKIT ", 1, "Trying to cheat? \nShame on you! \n Feel my Wrath.", 1, 0},
        {"", 0, "Trying to cheat? \nShame on you! \n Feel my Wrath.", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        team().setTickets(c.ticketsBefore);
        const int teamKillsBefore = team().TKs;
        const int playerKillsBefore = local.getTKs();
        EXPECT_EQ(qv::ai::AIConsole::getSinglePlayerInstance()->code(c.word), c.answer);
        EXPECT_EQ(team().tickets, c.ticketsAfter);
        EXPECT_EQ(team().TKs - teamKillsBefore, c.teamKills);
        EXPECT_EQ(local.getTKs() - playerKillsBefore, c.teamKills);
    }
    qv::ai::AIMain& main = *qv::ai::AIConsole::getActiveAIMain();
    EXPECT_FALSE(server.getGodMode());
    EXPECT_FALSE(main.getSAIEnable());
    EXPECT_FALSE(server.getSpawnAtCameraPosition());
    EXPECT_TRUE(main.getShowStrategicAreas());
    EXPECT_TRUE(main.getShowStrategies());
    // The statistics answer follows the host's setting and leaves it as it is.
    StatsHost host;
    host.showAIStats = true;
    qv::gameServerHost = &host;
    team().setTickets(100);
    EXPECT_EQ(runLine("aiCheats.code WhisperingOwlsAtTheNorthernMoors"),
              "AI STATS are turned on. Behold the inner workings of the AI.");
    EXPECT_TRUE(host.showAIStats);
    EXPECT_EQ(team().tickets, 50);
}

// Codes whose object is missing, or whose game is not running, answer so and cost nothing; the
// level-of-detail codes act once the manager exists.
TEST_F(AICheats, RefusalsCostNothing) {
    playLocally();
    team().setTickets(100);
    const struct {
        const char* word;
        const char* answer;
    } refusals[] = {
        {"Wilbur.Engstrander", "Error, no active AI."},
        {"WhisperingOwlsAtTheNorthernMoors", "Error, no active AI."},
        {"FrogsMayDanceUp", "Error, no active LODManager."},
        {"BreakfastOnTheMoons", "Error, no active LODManager."},
        {"Ferdinad.Lubomirsky", "Error, no active BotManager found."},
    };
    for (const auto& r : refusals) EXPECT_EQ(run(std::string("aiCheats.code ") + r.word), r.answer) << r.word;
    server.setGameStatus(qv::GSPreGame);
    EXPECT_EQ(run("aiCheats.code ferdinad.lubomirsky"), "Error, game must be running for this command.");
    EXPECT_EQ(team().tickets, 100);
    EXPECT_EQ(team().TKs, 0);

    server.setGameStatus(qv::GSPlaying);
    run("aiSettings.createLODManager 40 2");
    // The manager outlives the AI's reset and kill: the test takes it away.
    const std::unique_ptr<qv::ai::AILODManager> lod(qv::ai::AILODManager::getInstance());
    ASSERT_NE(lod, nullptr);
    const bool enabled = lod->lodEnable();
    EXPECT_EQ(run("aiCheats.code FrogsMayDanceUp"), "The bots are CHEATING now, be aware.");
    EXPECT_EQ(lod->getBasicLODDistance(), 0.5f);
    EXPECT_EQ(run("aiCheats.code BREAKFASTONTHEMOONS"), "There goes the FRAME RATE.");
    EXPECT_EQ(lod->lodEnable(), !enabled);
    EXPECT_EQ(team().tickets, 56);  // 100 * 0.75 = 75, then 75 * 0.75 = 56.25
    EXPECT_EQ(team().TKs, 44);
}

// The enemy-bots code kills the players of the bots of every other side than the local player's
// team, through the game, and halves the tickets.
TEST_F(AICheats, TheEnemyBotsCodeKillsOnlyTheOtherSidesBots) {
    playLocally();
    run("aiSettings.setNBehaviours 2");
    run("aiSettings.setMaxNBots 4");
    korrin_test::SoldierWorld world;
    std::list<korrin_test::BotPlayer> bots;
    auto manager = std::make_unique<qv::ai::BotManager>();
    for (const auto& [id, side] : {std::pair{21, 1}, {22, 2}, {23, 2}, {24, 0}}) {
        korrin_test::BotPlayer& bot = bots.emplace_back(id);
        bot.setTeam(side > 0 ? side : 2);
        bot.setIsAlive(true);
        players->addPlayer(&bot);
        ASSERT_TRUE(manager->addUnspawnedBot(&bot, side, nullptr, nullptr));
    }
    team().setTickets(100);
    korrin_test::takeChannelText(channels);
    EXPECT_EQ(runLine("aiCheats.code Ferdinad.Lubomirsky"), "All ENEMY BOTS KILLED. Have a nice day.");
    std::string killed;
    const std::string printed = korrin_test::takeChannelText(channels);
    const std::string kill = "console killPlayer ";
    for (size_t at = printed.find(kill); at != std::string::npos; at = printed.find(kill, at + 1))
        killed += printed.substr(at + kill.size(), 2) + " ";
    EXPECT_EQ(killed, "22 23 24 ");
    std::string alive;
    for (korrin_test::BotPlayer& bot : bots) alive += bot.getIsAlive() ? '1' : '0';
    EXPECT_EQ(alive, "1000");  // a bot of side 0 is on no side of the local player's
    EXPECT_EQ(team().tickets, 50);
    EXPECT_EQ(team().TKs, 50);
    for (korrin_test::BotPlayer& bot : bots) players->removePlayer(&bot);
    manager.reset();
}

}  // namespace
