// A client's join as the server's event dispatch takes it: the content test and what acceptance
// queues, the level check settled at the database acknowledgement, the client's player with its
// own render view, and the event types no row handles.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "CreationFixture.h"
#include "support/TextCount.h"
#include "Engine/RendMisc/RenderView.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "support/RecordingMenu.h"

namespace {

ClientCheckSumsEvent challengeResponse() { return ClientCheckSumsEvent(1, 2, 3, -1); }

CreatePlayerEvent createRequest(const std::string& name, int team) {
    CreatePlayerEvent e;
    e.team = static_cast<uint8_t>(team);
    std::strncpy(e.Name, name.c_str(), sizeof e.Name - 1);
    return e;
}

CreatePlayerAckEvent playerAck(int id) {
    CreatePlayerAckEvent e;
    e.playerId = static_cast<uint8_t>(id);
    return e;
}

class Acceptance : public Creation {
protected:
    void handle(int id, GameEvent&& event) { server.handleGameEventManagerEvent(id, &event); }
    bool pendingWith(int id, int reason) const {
        for (const auto& [client, why] : const_cast<GameServer&>(server).getPendingDisconnects())
            if (client == id && why == reason) return true;
        return false;
    }
};

// The level event carries its values in their widths (distances truncated, counts cut to their low
// bits), the session id is the session string and "_ClientID_<id>", then the maps, the database,
// the welcome lines and the rules, whose fourth value is the ticket ratio in conquest and
// cooperative play and the score limit otherwise.
TEST_F(Acceptance, AcceptanceQueuesLevelSessionMapsDatabaseWelcomeLinesAndRules) {
    host.welcome = {"Welcome to Korrin", "Play fair"};
    server.setGameLevelPath("korrin/levels/Tiny/");
    server.setGameStartup("conquest.con");
    server.setUniqueSessionString("host_20261217_1400");
    server.setTimeAllowedOutSideWorld(7);
    server.setMaxNameTagDistance(50.9f, 70000.7f);
    server.setNumberOfTickets(1, 65537);
    server.setNumberOfTickets(2, 300);
    server.setMinNrOfPlayers(258);
    server.setTimeLimit(1800);
    server.setTicketRatio(1.5f);
    server.setScoreLimit(25);
    struct Case {
        GamePlayMode mode;
        float fourth;
    };
    for (const Case& k : {Case{GPM_CQ, 1.5f}, Case{GPM_COOP, 1.5f}, Case{GPM_TDM, 25.0f}, Case{GPM_CTF, 25.0f}}) {
        server.setGamePlayMode(k.mode);
        server.authentificationOk(0, 1);
        const Events sent = queued(1);
        const std::vector<int> expected = {GESetLevel,   GESessionId,  GEMap,        GEMap,      GEDatabaseComplete,
                                           GEGameStatus, GEWelcomeMsg, GEWelcomeMsg, GEGameRules};
        ASSERT_EQ(types(sent), expected) << k.mode;
        const auto& level = as<SetLevelEvent>(sent, 0);
        EXPECT_EQ(level.getLevelPath(), "korrin/levels/Tiny/");
        EXPECT_EQ(level.getStartup(), "conquest.con");
        EXPECT_EQ(level.timeAllowedOutSideWorld, 7);
        EXPECT_EQ(level.maxNameTagDistance, 50);
        EXPECT_EQ(level.maxNameTagDistanceScoop, 70000 & 0xFFFF);
        EXPECT_EQ(level.ticketsTeam1, 1);
        EXPECT_EQ(level.ticketsTeam2, 300);
        EXPECT_EQ(level.minNrOfPlayers, 2);
        EXPECT_EQ(level.GamePlayMode, k.mode);
        EXPECT_EQ(level.timeLimit, 1800u);
        EXPECT_EQ(as<SessionIdEvent>(sent, 1).getSessionId(), "host_20261217_1400_ClientID_1");
        EXPECT_EQ(as<WelcomeMsgEvent>(sent, 6).getText(), "Welcome to Korrin");
        EXPECT_EQ(as<WelcomeMsgEvent>(sent, 7).line, 1);
        const auto& rules = as<GameRulesEvent>(sent, 8);
        EXPECT_EQ(rules.ticketRatio, k.fourth) << k.mode;
        EXPECT_EQ(rules.timeLimit, 1800u);
        EXPECT_TRUE(server.getClient(1)->getDatabaseSent());
        EXPECT_EQ(server.getClient(1)->getLevelCheckMask(),
                  GameServer::levelCheckMaskOf("host_20261217_1400_ClientID_1"));
    }
    EXPECT_EQ(server.sessionIdOf(12), "host_20261217_1400_ClientID_12");
    world.takeChannel();
    server.authentificationOk(0, 9);
    EXPECT_NE(world.takeChannel().find("Client not found.9"), std::string::npos);
}

// The content test compares nothing and passes; only the first passing response accepts the
// client: a second one is refused with a warning and queues nothing.
TEST_F(Acceptance, TheContentTestPassesAndASecondChallengeResponseChangesNothing) {
    for (auto sums : {std::vector<uint32_t>{0, 0, 0}, std::vector<uint32_t>{0xFFFFFFFF, 7, 0x12345678}}) {
        EXPECT_TRUE(server.checkClientCheckSums(nullptr, sums[0], sums[1], sums[2], true));
        EXPECT_NE(world.takeChannel().find("SKIPPING CHECKSUMTEST"), std::string::npos);
    }
    handle(0, challengeResponse());
    EXPECT_EQ(types(queued(0)).front(), GESetLevel);
    EXPECT_TRUE(server.getPendingDisconnects().empty());
    world.takeChannel();
    handle(0, challengeResponse());
    EXPECT_TRUE(queued(0).empty());
    const std::string text = world.takeChannel();
    EXPECT_NE(text.find("ClientCheckSumsEvent from client 0 ignored: the client is accepted already"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("SKIPPING CHECKSUMTEST"), std::string::npos);
}

// A client whose transport has connected but which never reads what it is sent (it does not echo
// the transport's probes) is never handed to the game: no client of its id comes within a second.
// One that echoes them is, and its passing challenge response and player request are acted on at
// once: the level and the rest queued, its player made.
TEST_F(Acceptance, AClientIsAcceptedOnlyOnceItsConnectionProvedItReads) {
    int before = -1;  // the first case's client, whose leave the server holds a moment
    for (const bool echoes : {true, false}) {
        SCOPED_TRACE(echoes);
        NetClient reader;
        reader.setVersion(GameServer::kProtocolVersion);
        ASSERT_EQ(reader.init(false), PROk);
        PResult r = PRConnecting;
        for (int i = 0; i < 400 && r == PRConnecting; ++i) {
            r = reader.connect("127.0.0.1", static_cast<uint32_t>(mPort), false, "", 3000, "");
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, PROk);
        int id = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (id < 0 && std::chrono::steady_clock::now() < end) {
            server.serverSingleThreadedTick(0.01f);
            if (echoes)
                while (reader.update() != PRNoPacket) {
                }
            server.processReceivedPackets();
            for (int c = 2; c < 16 && id < 0; ++c)
                if (c != before && server.getClient(c) != nullptr) id = c;
        }
        before = id;
        if (!echoes) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 2);
        queued(id);
        handle(id, challengeResponse());
        handle(id, createRequest("Ghost", 1));
        const std::vector<int> sent = types(queued(id));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), GESetLevel);
        EXPECT_NE(server.getClient(id)->getPlayer(), nullptr);
        reader.closeConnection(PRDisconnect);
        for (int i = 0; i < 5; ++i) {
            server.serverSingleThreadedTick(0.005f);
            server.processReceivedPackets();
        }
    }
}

// The level check: a level that sets none lets every client pass; otherwise the last report
// before the database acknowledgement decides, unmasked with the CRC-32 of the session id.
TEST_F(Acceptance, TheLevelCheckIsSettledAtTheDatabaseAcknowledgement) {
    constexpr uint32_t kCheck = 305419896;
    struct Case {
        const char* what;
        bool levelSetsCheck;
        std::vector<uint32_t> reports;  // unmasked values
        bool maskReports;
        bool stays;
    };
    const Case cases[] = {
        {"no check, no report", false, {}, true, true},
        {"no check, a wrong report", false, {1}, true, true},
        {"right report", true, {kCheck}, true, true},
        {"wrong report", true, {kCheck + 1}, true, false},
        {"no report", true, {}, true, false},
        {"wrong then right", true, {3, kCheck}, true, true},
        {"right then wrong", true, {kCheck, 3}, true, false},
        {"right value unmasked", true, {kCheck}, false, false},
    };
    for (const Case& k : cases) {
        if (k.levelSetsCheck)
            server.setLevelCheck(kCheck);
        else
            server.setLevelCheck(kLevelCheckUnset);
        server.getPendingDisconnects().clear();
        ClientConnection* connection = server.getClient(0);
        connection->setLevelCheckOk(false);
        connection->setReady(false);
        server.authentificationOk(0, 0);
        const uint32_t mask = GameServer::levelCheckMaskOf(server.sessionIdOf(0));
        world.takeChannel();
        for (uint32_t value : k.reports) handle(0, AckEvent(k.maskReports ? value ^ mask : value));
        const std::string reports = world.takeChannel();
        if (!k.reports.empty() && k.maskReports) {
            EXPECT_NE(reports.find("Got TexAck from client " + std::to_string(k.reports.back()) + " server " +
                                   std::to_string(server.getLevelCheck())),
                      std::string::npos)
                << k.what << reports;
        }
        queued(0);
        handle(0, DatabaseCompleteAckEvent());
        EXPECT_TRUE(connection->getReady()) << k.what;
        EXPECT_EQ(types(queued(0)), std::vector<int>{GESimulation}) << k.what;
        const std::string text = world.takeChannel();
        EXPECT_NE(text.find("conn:0 connection ready"), std::string::npos) << k.what;
        EXPECT_EQ(pendingWith(0, 27), !k.stays) << k.what;
        EXPECT_EQ(text.find("Client Checksum differs from servers. Disconnecting") == std::string::npos, k.stays)
            << k.what;
    }
}

// The client's player: its connection's id, a render view of its own (aspect 0.75, the level's
// view distance, the global view's field of view and near plane, the whole viewport), remote,
// bound to the connection; connected by whichever comes second of player and readiness. A second
// request is refused and changes nothing.
TEST_F(Acceptance, TheClientsPlayerHasItsOwnViewAndIsConnectedOnceReady) {
    host.viewDistance = 420.0f;
    auto* global = new rend::RenderView();
    global->setFieldOfView(1.2f);
    global->setNearPlane(0.5f);
    rend::renderView = global;
    handle(1, createRequest("Rook", 2));
    rend::renderView = nullptr;
    global->release();
    QVPlayer* player = server.getClient(1)->getPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getId(), 1);
    EXPECT_EQ(player->getName(), "Rook");
    EXPECT_EQ(player->getTeam(), 2);
    EXPECT_TRUE(player->getIsRemote());
    EXPECT_FALSE(player->getIsConnected());
    rend::IRenderView* view = player->getRenderView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getAspect(), 0.75f);
    EXPECT_EQ(view->getViewDistance(), 420.0f);
    EXPECT_EQ(view->getFieldOfView(), 1.2f);
    EXPECT_EQ(view->getNearPlane(), 0.5f);
    EXPECT_EQ(view->getViewPort(), Vec4(0, 0, 1, 1));

    world.takeChannel();
    handle(1, createRequest("Other", 1));
    EXPECT_EQ(server.getClient(1)->getPlayer(), player);
    EXPECT_EQ(players->getPlayerFromName("Other"), nullptr);
    EXPECT_TRUE(server.getPendingDisconnects().empty());
    EXPECT_NE(world.takeChannel().find("CreatePlayerEvent from client 1 ignored: the client has player 1 already"),
              std::string::npos);

    handle(1, DatabaseCompleteAckEvent());
    EXPECT_TRUE(player->getIsConnected());
    EXPECT_NE(world.takeChannel().find("conn:1 player is connected"), std::string::npos);
    // Ready first, then the player.
    handle(0, DatabaseCompleteAckEvent());
    handle(0, createRequest("Late", 1));
    ASSERT_NE(server.getClient(0)->getPlayer(), nullptr);
    EXPECT_TRUE(server.getClient(0)->getPlayer()->getIsConnected());
    EXPECT_NE(world.takeChannel().find("conn:0 is connected2"), std::string::npos);
}

// With a menu the join is a game-info line in the team's colour; teams other than 1
// and 2 are not announced, and teams beyond 2 are refused.
TEST_F(Acceptance, JoinsAreAnnouncedOnTheMenuForTheTwoTeams) {
    korrin_test::RecordingMenu menu;
    host.menu = &menu;
    handle(0, createRequest("Ann", 1));
    handle(1, createRequest("Ned", 0));
    host.menu = nullptr;
    ASSERT_EQ(menu.gameInfoLines.size(), 1u);
    EXPECT_EQ(menu.gameInfoLines[0].text, u"Ann JOINED_THE AXIS_TEAM");
    EXPECT_EQ(menu.gameInfoLines[0].type, 1);
    EXPECT_NE(server.getClient(1)->getPlayer(), nullptr);
}

// Without the camera template the player cannot be made: the connection ends at once (reason 13)
// and nothing stays under its id, so a new client there fails the same way.
TEST_F(Acceptance, APlayerThatCannotBeMadeEndsTheConnectionAndLeavesTheIdFree) {
    world::objectTemplateManager->deleteTemplate("MultiPlayerFreeCamera");
    world.takeChannel();
    handle(0, createRequest("Nope", 1));
    const std::string text = world.takeChannel();
    EXPECT_NE(text.find("MultiPlayerFreeCamera template not found"), std::string::npos) << text;
    EXPECT_NE(text.find("Failed to create player for connection 0"), std::string::npos) << text;
    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_EQ(players->getPlayerFromId(0), nullptr);
    EXPECT_EQ(server.getNrOfPlayers(), 0);
}

// The player confirmation only names the sender's own player and counts only before its database.
TEST_F(Acceptance, APlayerConfirmationAfterTheDatabaseChangesNothing) {
    handle(0, createRequest("Ann", 1));
    server.getClient(0)->setConnectTime(1.0);
    server.getClient(0)->setDatabaseSent(true);
    world.takeChannel();
    handle(0, playerAck(0));
    EXPECT_EQ(server.getClient(0)->getConnectTime(), 1.0);
    EXPECT_EQ(world.takeChannel().find("Connected Ok."), std::string::npos);
    server.getClient(0)->setDatabaseSent(false);
    handle(0, playerAck(0));
    EXPECT_GT(server.getClient(0)->getConnectTime(), 1.0);
    EXPECT_NE(world.takeChannel().find("Player 0 Connected Ok."), std::string::npos);
}

// Types no row handles, the server's own events among them, get the warning once the client has
// joined, and before that one line says they are ignored; the connection stays.
TEST_F(Acceptance, EventsWithoutARowAreUnrecognized) {
    SimulationEvent early;
    world.takeChannel();
    for (int i = 0; i < 2; ++i) server.handleGameEventManagerEvent(0, &early);
    std::string text = world.takeChannel();
    EXPECT_EQ(korrin_test::occurrences(text, "GESimulation from client 0 ignored: the client has not joined"), 1)
        << text;
    EXPECT_EQ(text.find("unrecognized"), std::string::npos) << text;
    handle(0, createRequest("Ann", 1));
    ASSERT_TRUE(server.acceptClient(0));
    std::vector<std::unique_ptr<GameEvent>> events;
    events.emplace_back(new SimulationEvent());
    events.emplace_back(new SessionIdEvent());
    events.emplace_back(new GameRulesEvent());
    events.emplace_back(new WelcomeMsgEvent());
    events.emplace_back(new DataBaseCompleteEvent());
    events.emplace_back(new ServerInfoEvent());
    events.emplace_back(new CheckSumEvent());
    for (auto& e : events) {
        world.takeChannel();
        server.handleGameEventManagerEvent(0, e.get());
        EXPECT_NE(world.takeChannel().find("unrecognized event recvd"), std::string::npos) << e->getType();
        EXPECT_NE(server.getClient(0), nullptr);
    }
    EXPECT_TRUE(queued(0).empty());
    // A server that is not hosting handles nothing.
    GameServer idle;
    idle.handleGameEventManagerEvent(0, events[0].get());
    EXPECT_EQ(world.takeChannel().find("unrecognized"), std::string::npos);
}

// The mask is this code base's CRC-32 (most significant bit first): its published check value.
TEST(LevelCheckMask, IsTheCrc32OfTheSessionId) {
    EXPECT_EQ(GameServer::levelCheckMaskOf("123456789"), 0xFC891918u);
    EXPECT_EQ(GameServer::levelCheckMaskOf(""), 0u);
}

}  // namespace
