// The game server's round cycle without clients: the countdown, a conquest round that both teams'
// end drain decides, the map restarts and, after the last round or a requested restart, the
// restart of the process with its reconnect password; the ticket and match settings it runs on.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/WorldObject/PlayerManager.h"
#include "QVScoreSystem/ScoreManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "TestEvents.h"
#include "support/TestPlayerRecord.h"

using vosk::qv::GameServer;
namespace world = vosk::zarn::world;

namespace {

// The restart does not return: the host throws what it was given instead.
struct Restarted {
    std::string options;
};

class RestartHost final : public vosk::qv::IGameServerHost {
public:
    void loadAdminSettings() override {}
    std::string getServerName() const override { return "test"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return name; }
    bool isHostingNetworkGame() const override { return hosting; }
    bool runScript(const std::string&) override { return true; }
    void storeBanList() override {}
    size_t getMapListSize() const override { return 0; }
    std::vector<std::string> getMapList() const override { return {}; }
    bool setRemoteAdmin(bool, const std::string&) override { return false; }
    bool isDedicatedServer() const override { return dedicated; }
    [[noreturn]] void saveSettingsAndRestart(const std::string& options) override { throw Restarted{options}; }
    bool hosting = true;
    bool dedicated = false;
};

struct Round : ::testing::Test {
    Round() {
        vosk::qv::gameServerHost = &host;
        world::scoreManager =
            static_cast<world::IScoreManager*>(world::ScoreManager::create(world::IID_IScoreManager, nullptr));
        server.init();
        server.setGamePlayMode(vosk::qv::GPM_CQ);
        server.setMaxNrOfPlayers(16);
        server.setNumberOfTickets(1, 100);
        server.setNumberOfTickets(2, 80);
        server.setDelayBeforeStartingGame(0.05f);
        server.setTimeBeforeRestartMap(1.0f);
    }
    ~Round() override {
        world::scoreManager->release();
        world::scoreManager = nullptr;
        vosk::qv::gameServerHost = nullptr;
    }
    int tickets(unsigned team) { return world::scoreManager->getTeamScore(team)->tickets; }
    // Steps of 0.1 s until the status is reached; false after `limit` steps.
    bool stepUntil(int status, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (server.getGameStatus() == status) return true;
            server.updateGameLogic(0.1f);
        }
        return server.getGameStatus() == status;
    }
    RestartHost host;
    GameServer server;
};

TEST_F(Round, RunsCountdownPlayEndAndMapRestartsThenRestartsTheProcess) {
    server.setNrOfRounds(3);
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSPreGame);
    server.updateGameLogic(0.1f);  // the countdown runs out in the first step
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSPlaying);
    EXPECT_EQ(tickets(1), 100);
    EXPECT_EQ(tickets(2), 80);
    // Nobody alive, no spawn groups: both teams drain at 1000 a minute; team 2 runs out first.
    server.updateGameLogic(1.0f);
    EXPECT_LT(tickets(1), 100);
    EXPECT_LT(tickets(2), 80);
    ASSERT_TRUE(stepUntil(vosk::qv::GSEndGame));
    EXPECT_EQ(tickets(2), 0);
    EXPECT_GT(tickets(1), 0);
    EXPECT_EQ(world::scoreManager->getWinner(), 1);
    EXPECT_EQ(world::scoreManager->getVictoryType(), 1);  // kept 0.2 against 0: a margin below 0.4
    EXPECT_EQ(world::scoreManager->getTeamScore(1)->wins, 1);

    // The end countdown, then the map restart: a new pre-game phase with full tickets.
    ASSERT_TRUE(stepUntil(vosk::qv::GSPreGame, 20));
    EXPECT_EQ(server.getRoundsLeft(), 2);
    EXPECT_EQ(tickets(1), 100);
    EXPECT_EQ(tickets(2), 80);
    EXPECT_EQ(world::scoreManager->getWinner(), 0);
    EXPECT_EQ(world::scoreManager->getVictoryType(), 4);
    ASSERT_TRUE(stepUntil(vosk::qv::GSEndGame));
    ASSERT_TRUE(stepUntil(vosk::qv::GSPreGame, 20));
    EXPECT_EQ(server.getRoundsLeft(), 1);
    EXPECT_EQ(world::scoreManager->getTeamScore(1)->wins, 2);

    // The last round: the password is made at its end, the log does not show it, and the process
    // restarts with it on its command line.
    korrintest::Capture out;
    ASSERT_TRUE(stepUntil(vosk::qv::GSEndGame));
    server.updateGameLogic(0.1f);
    const std::string password = server.getReconnectPassword();
    ASSERT_EQ(password.size(), 4u);
    for (char c : password) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    std::string options;
    try {
        for (int i = 0; i < 20; ++i) server.updateGameLogic(0.1f);
    } catch (const Restarted& restarted) {
        options = restarted.options;
    }
    EXPECT_EQ(options, "+hostServer 1 +reconnectPassword " + password + " +reconnectSlots 0");
    EXPECT_NE(out.text().find("Reconnect password"), std::string::npos) << out.text();
    EXPECT_EQ(out.text().find(password), std::string::npos) << out.text();
}

TEST_F(Round, RestartRequestEndsTheRoundAndADedicatedServerRestartsWithoutHosting) {
    host.dedicated = true;
    server.setNrOfRounds(-1);  // no limit: only the request restarts the process
    server.updateGameLogic(0.1f);
    ASSERT_EQ(server.getGameStatus(), vosk::qv::GSPlaying);
    server.restartServer();
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSEndGame);
    EXPECT_EQ(world::scoreManager->getWinner(), 0);
    std::string options;
    try {
        for (int i = 0; i < 30; ++i) server.updateGameLogic(0.1f);
    } catch (const Restarted& restarted) {
        options = restarted.options;
    }
    EXPECT_EQ(options, "+reconnectPassword " + server.getReconnectPassword() + " +reconnectSlots 0");
}

// A restart asked for in the countdown after a round that left rounds to play: the password is
// made then, and a map restart asked for while it waits neither starts a round nor drops the
// request. Before, the process restarted without a password, and the map restart played the level
// again instead.
TEST_F(Round, ARestartRequestedAfterARoundsEndIsServedWithItsPassword) {
    server.setNrOfRounds(3);
    ASSERT_TRUE(stepUntil(vosk::qv::GSEndGame));
    server.updateGameLogic(0.1f);  // the end's first step: rounds are left, so no password
    EXPECT_EQ(server.getReconnectPassword(), "");
    server.restartServer();
    const std::string password = server.getReconnectPassword();
    EXPECT_EQ(password.size(), 4u);
    server.restartMap();
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSEndGame);
    std::string options;
    try {
        for (int i = 0; i < 30; ++i) server.updateGameLogic(0.1f);
    } catch (const Restarted& restarted) {
        options = restarted.options;
    }
    EXPECT_EQ(options, "+hostServer 1 +reconnectPassword " + password + " +reconnectSlots 0");
}

TEST_F(Round, TimeLimitDecidesAndASingleGameEndsWithoutRestart) {
    host.hosting = false;
    server.setNumberOfTickets(1, 100000);
    server.setNumberOfTickets(2, 100000);
    server.setGameInfo(2, 0, 2, 16);
    server.setAssultTeam(1);
    ASSERT_TRUE(stepUntil(vosk::qv::GSEndGame, 40));
    EXPECT_EQ(world::scoreManager->getWinner(), 2);  // the defenders
    for (int i = 0; i < 100; ++i) server.updateGameLogic(0.1f);
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSEndGame);  // not hosted: the round stays over
}

TEST_F(Round, TicketAndMatchSettings) {
    server.setTeamPercentage(1.0f);
    server.setMaxNrOfPlayers(80);
    EXPECT_EQ(server.getMaxNrOfPlayers(), 64);
    server.setTeamPercentage(0.5f);
    server.setMaxNrOfPlayers(80);
    EXPECT_EQ(server.getMaxNrOfPlayers(), 40);

    server.setSoldierFFRatio(1.7f);
    server.setVehicleFFRatio(-0.2f);
    server.setKickBack(2.0f);
    EXPECT_EQ(server.getSoldierFFRatio(), 1.0f);
    EXPECT_EQ(server.getVehicleFFRatio(), 0.0f);
    EXPECT_EQ(server.getKickBack(), 2.0f);
    server.setAssultTeam(3);
    EXPECT_EQ(server.getAssultTeam(), 0);

    server.setMaxNrOfPlayers(32);  // 16 at 0.5
    server.setTicketLostPerMin(1, 4.0f);
    EXPECT_FLOAT_EQ(server.getTicketCountdown(1), 15.0f);  // 4 a minute at 16 players
    server.setTicketLostPerMin(3, 1.0f);                   // ignored
    server.setNumberOfTickets(3, 5);
    EXPECT_EQ(server.getNumberOfTickets(3), 0);
    server.setTeamRatio(2.0f, 1.0f);
    server.setNumberOfTicketPerPlayer(1, 3);
    EXPECT_EQ(server.getNumberOfTickets(1), 2 * 8 * 3);
    server.setCurrentNumberOfTickets(2, 7);
    EXPECT_EQ(tickets(2), 7);
}

}  // namespace

namespace {

// A hosted round that reaches its minimum of connected human players while it is being played
// starts again from its pre-game phase, once; bots and players not yet connected do not count, and
// medals wait for the minimum.
TEST_F(Round, TheMinimumOfPlayersReachedDuringPlayRestartsTheMapOnce) {
    auto* players = new world::PlayerManager();
    world::playerManager = players;
    std::vector<std::unique_ptr<korrin_test::PlayerRecord>> records;
    auto add = [&](int id, bool ai, bool connected) {
        records.push_back(std::make_unique<korrin_test::PlayerRecord>(id));
        records.back()->setIsAIPlayer(ai);
        records.back()->setIsConnected(connected);
        players->addPlayer(records.back().get());
        return records.back().get();
    };
    server.setNrOfRounds(3);
    server.setMinNrOfPlayers(2);
    server.setNumberOfTickets(1, 100000);
    server.setNumberOfTickets(2, 100000);
    korrin_test::PlayerRecord* first = add(1, false, true);
    add(2, true, true);
    add(3, false, false);
    ASSERT_TRUE(stepUntil(vosk::qv::GSPlaying));
    server.updateGameLogic(0.1f);
    server.giveMedal();
    EXPECT_EQ(first->getFirstPlace(), 0);  // the minimum has not been reached
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSPlaying);

    records.back()->setIsConnected(true);
    server.updateGameLogic(0.1f);
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSPreGame);
    EXPECT_TRUE(server.getMinNrOfPlayersUsed());
    EXPECT_EQ(server.getRoundsLeft(), 3);  // not a round of its own
    ASSERT_TRUE(stepUntil(vosk::qv::GSPlaying));
    for (int i = 0; i < 5; ++i) server.updateGameLogic(0.1f);
    EXPECT_EQ(server.getGameStatus(), vosk::qv::GSPlaying);
    server.giveMedal();
    EXPECT_EQ(first->getFirstPlace() + records[1]->getFirstPlace() + records[2]->getFirstPlace(), 1);

    for (auto& record : records) players->removePlayer(record.get());
    world::playerManager = nullptr;
    players->release();
}

}  // namespace
