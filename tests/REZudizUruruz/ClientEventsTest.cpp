// A game server on the loopback address and a transport client that sends it game events written
// from the wire format: what the server takes from each event, and the end of a client whose
// block cannot be read.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "ClientEnd.h"
#include "support/TestServerHost.h"
#include "GhostParts.h"
#include "LoopbackPort.h"
#include "ProbeWorld.h"
#include "TestEvents.h"
#include "TestPlayer.h"
#include "support/TextCount.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace vosk::qv;
using korrintest::Capture;

namespace {

using SteadyClock = std::chrono::steady_clock;
using Event = std::function<void(BitStream&)>;

// The host's map list and remote admin, as far as the server asks for them.
class Host final : public korrin_test::ServerHost {
public:
    size_t maps = 3;
    size_t getMapListSize() const override { return maps; }
    std::vector<std::string> getMapList() const override { return std::vector<std::string>(maps, "map"); }
    bool setRemoteAdmin(bool, const std::string&) override { return true; }
};

// The lines the remote admin ran: "remoteTest.note <word>" keeps the word.
std::list<ConsoleObject*> gRemoteTestList;
std::vector<std::string> gNotes;
SetConsoleClassDefaults sRemoteTestDefaults("remoteTest", c_fullAccess);
ConsoleMethod<void(const std::string&)> sNote(gRemoteTestList, "note",
                                              [](const std::string& w) { gNotes.push_back(w); });
void registerRemoteTestCommands() {
    static bool done = mainConsoleObjects.registerConsoleObjects(gRemoteTestList);
    (void)done;
}

// A game server serving on the loopback address with the transport classes registered, and one
// client connected to it.
class Served : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedClasses = classManager;
        classManager = new ClassManager();
        auto* module = new ProtocolModule();
        classManager->registerServer(module);
        module->release();
        if (socketManager == nullptr) setSocketManager();
        gameServerHost = &host;
        mPort = korrintest::freeLoopbackPort();
        ASSERT_TRUE(server.init());
        ASSERT_TRUE(server.startServer("127.0.0.1", mPort, "", 0));
        connect(client);
        ASSERT_NE(server.getClient(0), nullptr);
    }
    void connect(NetClient& c) {
        c.setVersion(GameServer::kProtocolVersion);
        ASSERT_TRUE(c.init(false) == PROk);
        PResult r = PRConnecting;
        for (auto end = SteadyClock::now() + std::chrono::seconds(10); r == PRConnecting && SteadyClock::now() < end;) {
            r = c.connect("127.0.0.1", static_cast<uint32_t>(mPort), false, "", 3000, "");
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, PROk);
        // The server takes it in once it has echoed its probes, a few tenths of a second on.
        for (auto end = SteadyClock::now() + std::chrono::seconds(5);
             server.getClient(c.getConnectionId()) == nullptr && SteadyClock::now() < end;) {
            server.serverSingleThreadedTick(0.01f);
            server.update(0, 0.0f);
            while (c.update() != PRNoPacket) {
            }
        }
        tick();
    }
    // The client of the id has joined with the player: its events count.
    template <typename Player>
    void join(int id, Player& player) {
        server.getClient(id)->setPlayer(&player);
        ASSERT_TRUE(server.acceptClient(id));
    }
    void TearDown() override {
        client.closeConnection(PRDisconnect);
        server.close();
        gameServerHost = nullptr;
        classManager->release();
        classManager = mSavedClasses;
    }
    // One block of the events behind the game-event mask bit; the server takes it in.
    void send(const std::vector<Event>& events) {
        BitStream s(1400);
        s.writeUInt(0x02, 6);
        s.writeUInt(static_cast<uint32_t>(events.size()), 8);
        s.writeUInt(mNextBlock++ % 32, 5);
        s.writeBool(false);
        for (const Event& e : events) e(s);
        ASSERT_EQ(client.bufferPacket(&s, 0), PROk);
        client.send();
        tick();
    }
    void tick() {
        for (int i = 0; i < 10; ++i) {
            server.serverSingleThreadedTick(0.01f);
            server.update(0, 0.0f);
            while (client.update() != PRNoPacket) {
            }
            unsigned char buffer[kMaxPacketSize];
            uint32_t length = sizeof buffer;
            for (PResult r; (r = client.receive(buffer, length)) != PRNoPacket; length = sizeof buffer) {
                if (r == PRDisconnect) disconnected = true;
                if (r == PROk && length > 0) clientEnd.take(buffer, length);
            }
        }
    }

    Host host;
    GameServer server;
    NetClient client;
    korrintest::ClientEnd clientEnd;  // what the server sent the client
    Capture capture;
    bool disconnected = false;  // the server said goodbye
    int mPort = 0;

private:
    ClassManager* mSavedClasses = nullptr;
    uint32_t mNextBlock = 0;
};

Event connectionType(uint32_t type) {
    return [=](BitStream& s) {
        s.writeUInt(15, 7);
        s.writeUInt(type, 3);
    };
}

Event vote(uint32_t item, uint32_t type) {
    return [=](BitStream& s) {
        s.writeUInt(18, 7);
        s.writeUInt(item, 8);
        s.writeUInt(type, 3);
    };
}

Event remoteCommand(const std::string& password, const std::string& command) {
    return [=](BitStream& s) {
        s.writeUInt(61, 7);
        for (size_t i = 0; i < 9 + 64; ++i) {
            const std::string& text = i < 9 ? password : command;
            size_t at = i < 9 ? i : i - 9;
            s.writeUInt(at < text.size() ? static_cast<unsigned char>(text[at]) : 0, 8);
        }
    };
}

// A player of a team, bound to a connection by the test.
class TeamPlayer : public korrintest::TestPlayer {
public:
    TeamPlayer(int id, int team) : TestPlayer(id) { m_team = team; }
};

Event idEvent(uint32_t type, uint32_t id) {
    return [=](BitStream& s) {
        s.writeUInt(type, 7);
        s.writeUInt(id, 8);
    };
}

Event createPlayer(uint32_t team) {
    return [=](BitStream& s) {
        s.writeUInt(8, 7);
        s.writeUInt(team, 3);
        for (int i = 0; i < 4 + 1 + 8 + 64 + 1; ++i) s.writeBool(false);
        for (int i = 0; i < 32; ++i) s.writeUInt(i < 4 ? 'R' : 0, 8);
    };
}

Event radio(uint32_t player, uint32_t message, bool broadcast) {
    return [=](BitStream& s) {
        s.writeUInt(58, 7);
        s.writeUInt(message, 16);
        s.writeBool(broadcast);
        s.writeUInt(player, 8);
    };
}

Event debugNumber(int32_t number) {
    return [=](BitStream& s) {
        s.writeUInt(3, 7);
        s.writeSInt(number, 32);
    };
}

}  // namespace

TEST_F(Served, ASecondStartWarnsAndTheFirstTransportStaysUp) {
    capture.clear();
    EXPECT_FALSE(server.startServer("127.0.0.1", korrintest::freeLoopbackPort(), "", 0));
    EXPECT_EQ(capture.text(), "\nFORMAT_DEBUG: StartServer\nFORMAT_WARNING: Server is already up and running.");
    EXPECT_EQ(server.getPort(), mPort);
    EXPECT_TRUE(server.isServing());
    send({connectionType(3)});
    ASSERT_NE(server.getClient(0), nullptr);
    EXPECT_EQ(server.getClient(0)->getConnectionType(), 3);
    EXPECT_FALSE(disconnected);
}

TEST_F(Served, ConnectionTypesAreLoweredToTheFastestAllowedAndSixChangesNothing) {
    server.setMaxAllowedConnectionType(4);
    struct Step {
        uint32_t sent;
        int held;
    };
    for (Step step : {Step{3, 3}, Step{6, 3}, Step{7, 4}, Step{5, 4}, Step{1, 1}, Step{0, 0}}) {
        send({connectionType(step.sent)});
        EXPECT_EQ(server.getClient(0)->getConnectionType(), step.held) << step.sent;
    }
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: SetConnectionType for client 0 type CTNumTypes"),
              std::string::npos);
}

TEST_F(Served, VotesAreCheckedAgainstTheMapListAndUnknownTypesIgnored) {
    TeamPlayer voter(0, 1);
    join(0, voter);
    send({vote(2, 0), vote(3, 0), vote(5, 3), vote(5, 7), vote(9, 1), vote(255, 2)});
    const std::string text = capture.text();
    EXPECT_EQ(text.find("no map 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nSTREAM_WARNING: VoteEvent from client 0 refused: no map 3 in a map list of 3"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("no player 9"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSTREAM_WARNING: VoteEvent from client 0 refused: no player 255"), std::string::npos) << text;
    EXPECT_EQ(text.find("no player 5"), std::string::npos) << text;
}

// Lines about a client, however the server comes to write them, share the one line budget of the
// client's connection; lines about no client (the console's own votes) are not limited.
TEST_F(Served, LinesAboutAClientStayWithinItsConnectionsBudget) {
    TeamPlayer voter(0, 1);
    join(0, voter);
    capture.clear();
    for (int i = 0; i < 100; ++i) {
        server.setConnectionType(0, 3);
        server.voteKickPlayer(0, 1);
        server.voteKickTeamPlayer(0, 1);
    }
    const std::string text = capture.text();
    const int lines = korrin_test::occurrences(text, "SetConnectionType for client 0 ") +
                      korrin_test::occurrences(text, "voteKickPlayer(0, ") +
                      korrin_test::occurrences(text, "voteKickTeamPlayer(0, ");
    EXPECT_GT(lines, 0) << text;
    EXPECT_LE(lines, StreamLogLimit::kLinesPerSecond) << text;
    capture.clear();
    for (int i = 0; i < 100; ++i) server.voteKickPlayer(-1, 1);
    EXPECT_EQ(korrin_test::occurrences(capture.text(), "voteKickPlayer(-1, 1);"), 100);
}

TEST_F(Served, FiveWrongPasswordsAMinuteFromAnAddressThenCommandsAreRefusedUnread) {
    registerRemoteTestCommands();
    gNotes.clear();
    // The clock of the wrong-password limit, moved by the test (it outlives the fixture's server).
    static const vosk::zarn::ManualClock requestClock(3600LL * 1000000000);
    server.setClock(requestClock);
    TeamPlayer admin(0, 1), other(1, 1);
    join(0, admin);
    send({remoteCommand("right", "remoteTest.note_off")});
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: remoteconsole is not active"), std::string::npos);
    ASSERT_TRUE(server.enableRemoteAdmin("right"));
    send({remoteCommand("right", "remoteTest.note_first"), remoteCommand("guess1", "x"), remoteCommand("guess2", "x"),
          remoteCommand("guess3", "x"), remoteCommand("guess4", "x"), remoteCommand("guess5", "x"),
          remoteCommand("right", "remoteTest.note_second")});
    EXPECT_EQ(gNotes, std::vector<std::string>{"first"});
    EXPECT_EQ(korrin_test::occurrences(capture.text(),
                                       "\nSTREAM_WARNING: remote command refused: the password did not match"),
              5);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: remote command from client 0 refused: too many wrong passwords "
                                  "from its address"),
              std::string::npos);
    // Another connection from the same address fares no better until the minute is over.
    NetClient second;
    connect(second);
    ASSERT_NE(server.getClient(1), nullptr);
    join(1, other);
    requestClock.advanceSeconds(59);
    BitStream s(1400);
    s.writeUInt(0x02, 6);
    s.writeUInt(1, 8);
    s.writeUInt(0, 5);
    s.writeBool(false);
    remoteCommand("right", "remoteTest.note_third")(s);
    ASSERT_EQ(second.bufferPacket(&s, 0), PROk);
    second.send();
    tick();
    EXPECT_EQ(gNotes, std::vector<std::string>{"first"});
    EXPECT_NE(capture.text().find("remote command from client 1 refused: too many wrong passwords"), std::string::npos);
    requestClock.advanceSeconds(1);
    send({remoteCommand("right", "remoteTest.note_fourth")});
    EXPECT_EQ(gNotes, (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(capture.text().find("right"), std::string::npos) << capture.text();
    EXPECT_EQ(capture.text().find("guess"), std::string::npos);
    second.closeConnection(PRDisconnect);
    server.setClock(vosk::zarn::monotonicClock());
}

// A counted text longer than its field fails the block: nothing of it is handled and the server
// ends the connection (reason 29).
TEST_F(Served, AnUnreadableBlockEndsTheConnection) {
    send({vote(9, 1), [](BitStream& s) {
              s.writeUInt(13, 7);  // a player name of 255 bytes
              s.writeUInt(255, 8);
              for (int i = 0; i < 255; ++i) s.writeUInt('n', 8);
              s.writeUInt(0, 8);
          }});
    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_EQ(capture.text().find("no player 9"), std::string::npos);
    EXPECT_NE(capture.text().find("Failed to deSerialize event13"), std::string::npos);
    for (int i = 0; i < 50 && !disconnected; ++i) tick();
    EXPECT_TRUE(disconnected);
}

TEST_F(Served, PlayerAcknowledgementsAndRequestsAreCheckedAgainstTheSendersOwnPlayer) {
    send({idEvent(17, 1), createPlayer(3)});
    std::string text = capture.text();
    EXPECT_NE(text.find("\nSTREAM_WARNING: CreatePlayerAckEvent from client 0 refused: player 1 is not its own"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nSTREAM_WARNING: CreatePlayerEvent from client 0 refused: no team 3"), std::string::npos);

    TeamPlayer own(1, 2);
    server.getClient(0)->setPlayer(&own);
    capture.clear();
    send({idEvent(17, 2), idEvent(17, 1), idEvent(17, 1), createPlayer(2)});
    text = capture.text();
    EXPECT_NE(text.find("refused: player 2 is not its own"), std::string::npos) << text;
    // A client with a player asks for none again, whatever the team.
    EXPECT_EQ(text.find("no team 2"), std::string::npos);
    EXPECT_NE(text.find("CreatePlayerEvent from client 0 ignored: the client has player 1 already"), std::string::npos)
        << text;
    EXPECT_EQ(server.getClient(0)->getPlayer(), &own);
    const size_t first = text.find("\nFORMAT_INFO: Player 1 Connected Ok.");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("Connected Ok.", first + 30), std::string::npos);  // once
}

TEST_F(Served, RadioMessagesGoOnInTheSendersNameOnly) {
    NetClient second, third;
    connect(second);
    connect(third);
    ASSERT_NE(server.getClient(2), nullptr);
    TeamPlayer speaker(0, 1), mate(1, 1), enemy(2, 2);
    join(0, speaker);
    join(1, mate);
    join(2, enemy);
    for (int id : {0, 1, 2}) server.getClient(id)->setDatabaseSent(true);
    for (TeamPlayer* p : {&speaker, &mate, &enemy}) p->setIsAlive(true);
    korrintest::ClientEnd secondEnd, thirdEnd;
    // Another's id; near nobody (no one controls an object); a broadcast to the team.
    send({radio(1, 12, true), radio(0, 13, false), radio(0, 14, true)});
    const std::string text = capture.text();
    EXPECT_NE(text.find("\nSTREAM_WARNING: GameServer: RadioMessage: 12"), std::string::npos) << text;
    EXPECT_NE(text.find("GameServer: RadioMessage: 14"), std::string::npos);
    // The relayed messages arrive with the clients' next packets (4 a second while connecting).
    for (auto end = SteadyClock::now() + std::chrono::seconds(5);
         secondEnd.count(GERadioMessage) < 1 && SteadyClock::now() < end;) {
        tick();
        secondEnd.pump(second);
        thirdEnd.pump(third);
    }
    for (int i = 0; i < 5; ++i) {
        tick();
        secondEnd.pump(second);
        thirdEnd.pump(third);
    }
    EXPECT_EQ(clientEnd.count(GERadioMessage), 0);
    EXPECT_EQ(secondEnd.count(GERadioMessage), 1);  // the team's broadcast
    EXPECT_EQ(thirdEnd.count(GERadioMessage), 0);
    const auto* first = static_cast<const RadioMessageEvent*>(secondEnd.first(GERadioMessage));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MessageType, 14);
    EXPECT_TRUE(first->broadcast);
    EXPECT_EQ(first->PlayerID, 0);
    second.closeConnection(PRDisconnect);
    third.closeConnection(PRDisconnect);
}

TEST_F(Served, DebugNumbersReportAGapAndKeepTheLast) {
    send({debugNumber(0), debugNumber(1), debugNumber(2), debugNumber(5), debugNumber(-5), debugNumber(-4)});
    const std::string text = capture.text();
    const size_t first = text.find("\nSTREAM_ERROR: Debug Number for client 0 out of range!!!!!");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("out of range", first + 60), std::string::npos) << text;
}

TEST_F(Served, ConfirmedObjectsAndResetsAreKeptPerClient) {
    // Objects 100 to 103 exist; the client's ghosting waits for it to confirm a map reset.
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    probe_world::ProbeWorld objects;  // its world's game gives way to the server here
    IGame* saved = vosk::qv::game;
    vosk::qv::game = &server;
    NetworkManager network;
    NetworkManager* savedNetwork = networkManager;
    networkManager = &network;
    for (uint16_t id = 100; id <= 103; ++id) {
        probe_world::Probe* object = objects.make("object" + std::to_string(id));
        korrintest::registerParts(network, id, parts, 1, object);
        object->setComponent(IID_INetworkable, static_cast<INetworkable*>(parts.back().get()));
    }
    server.getClient(0)->setGhostingEnabled(false);
    GameEventManager* events = server.getClient(0)->getGameEventManager();
    ASSERT_TRUE(events->createMultipleObjects(1, 100, 3));
    auto* reset = new ResetMapEvent();
    ASSERT_TRUE(events->addEventToSendQueue(reset));
    // The block goes out with the client's next packet; the client's next payload carries the
    // transport's acknowledgement, and the delivery report confirms what the block held.
    EXPECT_FALSE(server.isGhostConfirmed(0, 100));
    for (auto end = SteadyClock::now() + std::chrono::seconds(5);
         !server.isResetConfirmed(0) && SteadyClock::now() < end;) {
        BitStream empty(8);
        empty.writeUInt(0, 6);
        ASSERT_EQ(client.bufferPacket(&empty, 0), PROk);
        client.send();
        tick();
    }
    vosk::qv::game = saved;
    EXPECT_TRUE(server.isGhostConfirmed(0, 100));
    EXPECT_TRUE(server.isGhostConfirmed(0, 102));
    EXPECT_FALSE(server.isGhostConfirmed(0, 103));
    EXPECT_TRUE(server.isResetConfirmed(0));
    networkManager = savedNetwork;
}

namespace {

// A client that sends a download section (a file named x.txt of 5 bytes) is disconnected with the
// stream's failure, the server says which connection it refused, and nothing is written anywhere.
TEST_F(Served, ADownloadSectionFromAClientEndsItsConnectionAndWritesNothing) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "Downloads";
    fs::remove_all(folder);
    BitStream s(1400);
    s.writeUInt(1u << SMDownloads, 6);
    s.writeUInt(1, 8);  // one record
    s.writeUInt(0, 5);  // block index 0
    s.writeBool(true);  // the first record of a transfer
    s.writeUInt(1, 3);
    s.writeUInt(5, 32);
    const std::string record = std::string("x.txt") + '\0' + "hello";
    s.writeUInt(static_cast<uint32_t>(record.size()), 8);
    for (char c : record) s.writeUInt(static_cast<unsigned char>(c), 8);
    ASSERT_EQ(client.bufferPacket(&s, 0), PROk);
    client.send();
    tick();
    for (int i = 0; i < 50 && !disconnected; ++i) tick();
    EXPECT_TRUE(disconnected);
    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_NE(capture.text().find("Conn 0: a payload with a ghost or download section (mask 16) refused"),
              std::string::npos)
        << capture.text();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(fs::current_path() / "x.txt"));
}

}  // namespace

TEST_F(Served, AStatusChangeIsQueuedForEveryClient) {
    NetClient second;
    connect(second);
    ASSERT_NE(server.getClient(1), nullptr);
    // Counted from here: the greeting has gone out already.
    int before[2] = {};
    auto queued = [&](int id) {
        GameEventManager* m = server.getClient(id)->getGameEventManager();
        return m->getEventsWritten() + m->getSendQueueSize() - before[id];
    };
    before[0] = queued(0);
    before[1] = queued(1);
    server.setGameStatus(1);
    EXPECT_EQ(server.getGameStatus(), 1);
    EXPECT_EQ(queued(0), 1);
    EXPECT_EQ(queued(1), 1);
    BitStream out(1400);
    PacketStatus status;
    ASSERT_GT(server.getClient(1)->getGameEventManager()->transmit(out, status, 250), 0);
    out.setMode(BitStream::ReadMode);
    out.readUInt(14);
    EXPECT_EQ(out.readUInt(7), 36u);  // the game status event
    EXPECT_EQ(out.readUInt(8), 1u);
    // Only to the clients that have the object database.
    server.getClient(0)->setDatabaseSent(true);
    server.sendGameEventToAll(vosk::qv::GameStatusEvent(3), true);
    EXPECT_EQ(queued(0), 2);
    EXPECT_EQ(queued(1), 1);
    second.closeConnection(PRDisconnect);
}

// Objects travel from the server only: a client's packet with a ghost section that would update and
// remove a server object ends its connection (reason 29), and the object is left as it was.
TEST_F(Served, AGhostSectionFromAClientEndsTheConnectionAndChangesNoObject) {
    NetworkManager objects;
    korrintest::GhostPart part;
    part.value = 5;
    part.setGhosted(true);
    auto* d = new NetworkableDescriptor();
    d->mProperties.push_back(UniqueNetProperty{{&part}});
    objects.addDescriptor(d, 600);
    NetworkManager* saved = networkManager;
    networkManager = &objects;

    BitStream s(256);
    s.writeUInt(1u << SMGhosts, 6);
    s.writeUInt(1, 32);  // tick
    s.writeUInt(2, 8);   // records
    s.writeBool(false);
    s.writeUInt(GAUpdate, 2);
    s.writeUInt(600, 16);
    s.writeBool(true);
    s.writeUInt(17, 11);
    s.writeBool(true);
    s.writeUInt(0xDEAD, 16);
    s.writeUInt(GARemove, 2);
    s.writeUInt(600, 16);
    ASSERT_EQ(client.bufferPacket(&s, 0), PROk);
    client.send();
    tick();
    networkManager = saved;

    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_NE(
        capture.text().find("\nSTREAM_WARNING: Conn 0: a payload with a ghost or download section (mask 4) refused"),
        std::string::npos)
        << capture.text();
    EXPECT_EQ(part.value, 5u);
    EXPECT_EQ(part.reads, 0);
    EXPECT_TRUE(part.getGhosted());
    for (int i = 0; i < 50 && !disconnected; ++i) tick();
    EXPECT_TRUE(disconnected);
}

// Clients that come back from one address again and again, each sending sixty connection types
// (eight are taken, the others refused with a line), never joining: the lines about them stay
// within one connection's budget of a second however often they reconnect (their lives' own lines
// share it, as lines about strangers), the quota of their connections logged at once is logged
// (the others write nothing), and no leave is said twice.
TEST_F(Served, AnAddressKeepsItsLineBudgetAcrossReconnects) {
    // The budgets' windows start after those of the first client and do not end.
    ManualClock clock(System::clock().nanoseconds() + 3600LL * 1000000000LL);
    server.setClock(clock);
    // The first client leaves for good: a client that went on pinging would prove it reads and be
    // taken in again.
    client.shutDown();
    for (int i = 0; i < 50 && server.getClient(0) != nullptr; ++i) tick();
    ASSERT_EQ(server.getClient(0), nullptr);
    capture.clear();
    const int cycles = GameServer::kLoggedLivesAtOnce + 6;
    int logged = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        NetClient again;
        connect(again);
        ASSERT_NE(server.getClient(0), nullptr) << cycle;
        logged += server.getClient(0)->lifeLogged();
        BitStream s(1400);
        s.writeUInt(0x02, 6);
        s.writeUInt(60, 8);
        s.writeUInt(0, 5);
        s.writeBool(false);
        for (int i = 0; i < 60; ++i) connectionType(3)(s);
        ASSERT_EQ(again.bufferPacket(&s, 0), PROk);
        again.send();
        again.closeConnection(PRDisconnect);
        for (int i = 0; i < 500 && server.getClient(0) != nullptr; ++i) {
            server.serverSingleThreadedTick(0.001f);
            server.update(0, 0.0f);
        }
        ASSERT_EQ(server.getClient(0), nullptr) << cycle;
    }
    const std::string text = capture.text();
    const int lines = korrin_test::occurrences(text, "conn:0 R_GE:") + korrin_test::occurrences(text, "conn:0 S_GE:") +
                      korrin_test::occurrences(text, "SetConnectionType for client 0 ") +
                      korrin_test::occurrences(text, "connection type of client 0 dropped");
    const int lives = korrin_test::occurrences(text, "New Client id 0 has connected");
    EXPECT_GT(lines, 0) << text;
    EXPECT_LE(lines + lives, StreamLogLimit::kLinesPerSecond) << text;
    EXPECT_EQ(logged, GameServer::kLoggedLivesAtOnce);
    EXPECT_LE(korrin_test::occurrences(text, "conn:0 Disconnect!"), lives) << text;
    EXPECT_LE(korrin_test::occurrences(text, "Client 0 disconnected at frame"), lives) << text;
}

// While another client's event queue is long, a request that would reach every client is refused
// to its sender with a line naming the long queue: the slow client's queue does not grow to its
// bound, and the slow client stays.
TEST_F(Served, ARequestForEveryClientIsRefusedToItsSenderWhileAQueueIsLong) {
    NetClient second;
    connect(second);
    ASSERT_NE(server.getClient(1), nullptr);
    TeamPlayer speaker(0, 1), mate(1, 1);
    join(0, speaker);
    join(1, mate);
    for (int id : {0, 1}) server.getClient(id)->setDatabaseSent(true);
    for (TeamPlayer* p : {&speaker, &mate}) p->setIsAlive(true);
    GameEventManager* slow = server.getClient(1)->getGameEventManager();
    while (slow->getSendQueueSize() < GameServer::kRelayQueueLimit) ASSERT_TRUE(slow->addEvent(GameStatusEvent(3)));
    const int queued = slow->getSendQueueSize();
    capture.clear();
    send({radio(0, 14, true)});
    EXPECT_NE(capture.text().find("radio message of client 0 dropped: client 1 has " + std::to_string(queued) +
                                  " events waiting to be sent"),
              std::string::npos)
        << capture.text();
    EXPECT_EQ(capture.text().find("RadioMessage: 14"), std::string::npos) << capture.text();
    EXPECT_LE(slow->getSendQueueSize(), queued);
    EXPECT_FALSE(slow->sendQueueOverflowed());
    EXPECT_NE(server.getClient(1), nullptr);
    second.closeConnection(PRDisconnect);
}
