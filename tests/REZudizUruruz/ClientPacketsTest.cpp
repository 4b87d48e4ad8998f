// The game server's receive side with transport clients on the loopback address that send
// payloads written bit by bit from the wire format: the greeting of a new connection, what each
// kind of payload does to the connection, the end of a client that leaves or times out while its
// player lives, the quota of lives written in full, and the local players' input of a frame.
#include "ServedPeers.h"
#include <cstring>
#include <memory>

#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"

using namespace client_packets_test;

// Each payload on a fresh connection: which ones end it with reason 29, which are dropped alone,
// and which reach the game-event handler.
TEST_F(ClientPackets, EachPayloadKeepsOrEndsItsConnection) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool closed;
        const char* line;  // expected in the server's output
        bool eventHandled;
    };
    const std::vector<unsigned char> oversize(1100, 0);
    const std::vector<Case> cases = {
        {"mask 0", payload(0), false, nullptr, false},
        {"game events", payload(0x02, teamSevenBlock), false, nullptr, true},
        {"ghost bit", payload(0x04), true, "Conn 0: a payload with a ghost or download section (mask 4) refused",
         false},
        {"download bit", payload(0x10), true, "(mask 16) refused", false},
        {"game events before a ghost section reach nobody", payload(0x06, teamSevenBlock), true, "(mask 6) refused",
         false},
        {"unreadable game-event section", payload(0x02, [](BitStream& s) { s.writeUInt(3, 8); }), true, nullptr, false},
        {"payload beyond the stream", oversize, false, "\nFORMAT_DEBUG: Failed to write to stream", false},
    };
    for (const Case& c : cases) {
        capture.clear();
        Peer peer;
        connect(peer);
        ASSERT_NE(server.getClient(0), nullptr) << c.name;
        send(peer, c.bytes);
        for (int i = 0; i < 20 && c.closed && !peer.closed; ++i) frames(1, {&peer});
        const std::string text = capture.text();
        EXPECT_EQ(peer.closed, c.closed) << c.name << text;
        EXPECT_EQ(server.getClient(0) == nullptr, c.closed) << c.name;
        if (c.closed) {
            EXPECT_EQ(peer.reason, static_cast<PResult>(29)) << c.name;
            EXPECT_EQ(count(text, "\nFORMAT_WARNING: Client 0 disconnected at frame "), 1) << c.name << text;
            EXPECT_NE(text.find("\nFORMAT_WARNING: Erasing connection 0 from the connectionmap"), std::string::npos);
        }
        if (c.line != nullptr) {
            EXPECT_NE(text.find(c.line), std::string::npos) << c.name << text;
        }
        // The connection has not joined: the handler ignores its team request, saying so.
        EXPECT_EQ(text.find("GESetTeam from client 0 ignored: the client has not joined") != std::string::npos,
                  c.eventHandled)
            << c.name << text;
        peer.net.closeConnection(PRDisconnect);
        frames(3, {});
        EXPECT_EQ(server.getClient(0), nullptr) << c.name;
    }
}

// A client whose reliable events pile up past the bound loses the event that did not fit and is
// closed with reason 15 (a full send buffer), once.
TEST_F(ClientPackets, AFullEventQueueEndsTheConnection) {
    Peer peer;
    connect(peer);
    vosk::qv::GameEventManager* events = server.getClient(0)->getGameEventManager();
    for (int i = events->getSendQueueSize(); i < vosk::qv::GameEventManager::kMaxQueuedEvents; ++i)
        ASSERT_TRUE(events->addEvent(vosk::qv::DebugEvent(i)));
    EXPECT_FALSE(events->sendQueueOverflowed());
    capture.clear();
    EXPECT_FALSE(events->addEvent(vosk::qv::DebugEvent(0)));
    EXPECT_TRUE(events->sendQueueOverflowed());
    for (int i = 0; i < 20 && !peer.closed; ++i) frames(1, {&peer});
    EXPECT_TRUE(peer.closed);
    EXPECT_EQ(peer.reason, static_cast<PResult>(15));
    EXPECT_EQ(server.getClient(0), nullptr);
    const std::string text = capture.text();
    EXPECT_EQ(count(text, "events wait to be sent, further events are refused"), 1) << text;
    EXPECT_EQ(count(text, "Client 0 disconnected at frame "), 1) << text;
}

// A new client is queued the server's ids and the content edition; the edition of the map
// "Elmor1" (in any case) is its own.
TEST_F(ClientPackets, ANewClientIsGreetedWithTheServerInfoAndTheEdition) {
    struct Case {
        const char* map;
        const char* edition;
        int32_t number;
    };
    for (const Case& c : {Case{"Tiny", "korrin", -1}, Case{"eLMOR1", "Elmor1", 713}}) {
        host.mapId = c.map;
        capture.clear();
        Peer peer;
        connect(peer);
        ClientConnection* connection = server.getClient(0);
        ASSERT_NE(connection, nullptr);
        const std::string text = capture.text();
        EXPECT_NE(text.find("\nFORMAT_WARNING: New connection detected id 0"), std::string::npos) << text;
        EXPECT_NE(text.find("\nSTREAM_LOG: New Client id 0 has connected"), std::string::npos) << text;
        EXPECT_EQ(connection->getConnectionType(), vosk::qv::CTConnecting);

        // The first packet of the connection carries both, in this order.
        ASSERT_GE(peer.end.events.size(), 2u) << text;
        EXPECT_EQ(peer.end.masks.front(), 0x02u);
        const GameEvent* first = peer.end.events[0].get();
        const GameEvent* second = peer.end.events[1].get();
        ASSERT_EQ(first->getType(), vosk::qv::GEServerInfoEvent);
        ASSERT_EQ(second->getType(), vosk::qv::GEModEdition);
        auto* info = static_cast<const vosk::qv::ServerInfoEvent*>(first);
        EXPECT_EQ(info->getGameId(), "KORRIN");
        EXPECT_EQ(info->getModId(), "KORRIN");
        EXPECT_EQ(info->getMapId(), c.map);
        auto* edition = static_cast<const vosk::qv::ModEditionEvent*>(second);
        EXPECT_EQ(edition->getModName(), c.edition);
        EXPECT_EQ(edition->edition, c.number);
        peer.net.closeConnection(PRDisconnect);
        frames(3, {});
    }
}

// A client that times out (here: its transport reports the time-out reason as it leaves) while its
// player lives and drives: the player is killed, leaves the vehicle, loses its camera object and
// is destroyed; the counts drop by one; the connection closes once with reason 10 and the second
// report only prints its lines.
TEST_F(ClientPackets, AClientTimingOutWhileAliveLosesItsPlayerOnce) {
    Peer peer;
    connect(peer);
    ASSERT_NE(server.getClient(0), nullptr);
    Fate fate;
    auto* player = new ClientPlayer("remote", 0, &fate);
    auto* vehicle = world.make("jeep", probe_world::kVehicle, true);
    auto* camera = world.make("camera");
    player->drive(vehicle);
    vehicle->mOccupant = player;
    player->useCamera(camera);
    players->addPlayer(player);
    server.getClient(0)->setPlayer(player);
    ASSERT_TRUE(server.acceptClient(0));  // its challenge answered: it has joined
    const int humans = server.getNrOfPlayers(), all = server.getNrOfAllPlayers();
    capture.clear();

    ASSERT_EQ(peer.net.closeConnection(PRTimeOut), PROk);
    frames(3, {});
    const std::string text = capture.text();
    EXPECT_TRUE(fate.deleted);
    EXPECT_FALSE(fate.aliveAtEnd);
    EXPECT_FALSE(fate.inVehicleAtEnd);
    EXPECT_TRUE(camera->isObjectDestroyed());
    EXPECT_FALSE(vehicle->isObjectDestroyed());
    EXPECT_EQ(players->getPlayerFromId(0), nullptr);
    EXPECT_EQ(server.getNrOfPlayers(), humans - 1);
    EXPECT_EQ(server.getNrOfAllPlayers(), all - 1);
    EXPECT_EQ(server.getClient(0), nullptr);
    const std::vector<std::string> order = {"\nSTREAM_DEBUG: conn:0 Timed out!",
                                            "\nSTREAM_DEBUG: conn:0 Disconnect!",
                                            "\nSTREAM_DEBUG: Destroying Player remote",
                                            "\nSTREAM_DEBUG: destroy player: remote",
                                            "\nFORMAT_WARNING: Erasing connection 0 from the connectionmap",
                                            "\nSTREAM_WARNING: StreamManager 0 wrote 0%",
                                            "\nFORMAT_WARNING: Client 0 disconnected at frame ",
                                            "\nSTREAM_LOG: conn:0 Disconnected."};
    size_t at = 0;
    for (const std::string& line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << " in " << text;
        at = found;
    }
    EXPECT_EQ(count(text, "Destroying Player"), 1);
    EXPECT_EQ(count(text, "Erasing connection"), 1);
    // The client says goodbye in three datagrams, each reporting both reasons: the connection is
    // closed once, with its lines written once.
    EXPECT_EQ(count(text, "Client 0 disconnected at frame "), 1) << text;
    EXPECT_EQ(count(text, "conn:0 Disconnected."), 1);
    EXPECT_EQ(count(text, "conn:0 Timed out!"), 3);
    EXPECT_EQ(count(text, "conn:0 Disconnect!"), 1) << text;
}

// A disconnect naming "new connection" as its reason makes the transport report a new client
// under the id of a live connection: the old player leaves as on a disconnect, the new connection
// takes the id, and the client's real departure then ends it.
TEST_F(ClientPackets, ANewConnectionUnderALiveIdReplacesTheOldOne) {
    Peer peer;
    connect(peer);
    ClientConnection* old = server.getClient(0);
    ASSERT_NE(old, nullptr);
    Fate fate;
    auto* player = new ClientPlayer("first", 0, &fate);
    players->addPlayer(player);
    old->setPlayer(player);
    ASSERT_TRUE(server.acceptClient(0));  // its challenge answered: it has joined
    capture.clear();

    ASSERT_EQ(peer.net.closeConnection(PRNewConnection), PROk);
    server.serverSingleThreadedTick(0.01f);
    server.update(0, 0.0f);
    const std::string text = capture.text();
    EXPECT_TRUE(fate.deleted);
    EXPECT_NE(text.find("\nFORMAT_WARNING: Connection 0 replaced by a new client"), std::string::npos) << text;
    EXPECT_LT(text.find("Destroying Player first"), text.find("Erasing connection 0"));
    EXPECT_EQ(server.getClient(0), nullptr);  // the departure that followed
    // Each of the three goodbye datagrams made one such report.
    EXPECT_EQ(count(text, "New connection detected id 0"), 3);
    EXPECT_EQ(count(text, "replaced by a new client"), 3);
    EXPECT_EQ(count(text, "Destroying Player"), 1);
}

// Every local human player gets `steps` actions a frame from its queued inputs, then neutral ones;
// bots get none, and an entry without a player is reported once and dropped.
TEST_F(ClientPackets, LocalInputsBecomeOneActionPerStep) {
    auto* local = new ClientPlayer("local", 254, &kept[0]);
    local->setIsRemote(false);
    auto* bot = new ClientPlayer("bot", 253, &kept[1]);
    bot->setIsAIPlayer(true);
    players->addPlayer(local);
    players->addPlayer(bot);
    server.getLocalPlayerInputs()[254];
    server.getLocalPlayerInputs()[253];
    server.getLocalPlayerInputs()[9];  // nobody's
    PlayerInput yaw;
    yaw.set(PIYaw, 20.0f);
    yaw.set(8, 1.0f);
    server.addPlayerInput(254, yaw);
    server.addPlayerInput(253, yaw);
    capture.clear();
    testing::internal::CaptureStderr();
    server.processLocalPlayersInputs(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "STUB: Standard Template Library bug? {REZudizUruruz/GameServer:3044}.\n");
    EXPECT_EQ(server.getLocalPlayerInputs().count(9), 0u);
    testing::internal::CaptureStderr();
    server.processLocalPlayersInputs(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bot->getActionBuffer()->size(), 0);
    const auto& actions = local->getActionBuffer()->getActions();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions.front().action.axes[0], 4095);
    EXPECT_EQ(actions.front().action.buttons, 1u);
    for (auto it = std::next(actions.begin()); it != actions.end(); ++it) {
        EXPECT_EQ(it->action.axes[0], 2047);
        EXPECT_EQ(it->action.axes[5], 2047);
        EXPECT_EQ(it->action.buttons, 0u);
    }
    for (const auto& e : actions) EXPECT_EQ(e.action.tick, server.getFrameCount());
    EXPECT_NE(capture.text().find("float value out of range, value clipped(-16, 16) 20"), std::string::npos)
        << capture.text();
}

// The simulation event goes to one connection or to all; an unknown one gets nothing.
TEST_F(ClientPackets, SimulationMessagesNeedTheirConnection) {
    Peer first, second;
    connect(first);
    connect(second);
    ASSERT_NE(server.getClient(1), nullptr);
    server.getClient(0)->getGameEventManager()->reset();
    server.getClient(1)->getGameEventManager()->reset();
    vosk::zarn::WorldPref::mWorldTime = 12.5;
    EXPECT_FALSE(server.sendSimulationMsg(7, true));
    EXPECT_TRUE(server.sendSimulationMsg(1, true));
    EXPECT_TRUE(server.sendSimulationMsg(-1, false));
    EXPECT_EQ(server.getClient(0)->getGameEventManager()->getSendQueueSize(), 1);
    EXPECT_EQ(server.getClient(1)->getGameEventManager()->getSendQueueSize(), 2);
    BitStream out(1400);
    vosk::qv::PacketStatus status;
    ASSERT_GT(server.getClient(1)->getGameEventManager()->transmit(out, status, 250), 0);
    out.setMode(BitStream::ReadMode);
    EventReader reader;
    ASSERT_TRUE(reader->processReceivedPacket(out));
    GameEvent* e = reader->getNextRcvdEvent();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), vosk::qv::GESimulation);
    EXPECT_TRUE(static_cast<vosk::qv::SimulationEvent*>(e)->simulate);
    EXPECT_EQ(static_cast<vosk::qv::SimulationEvent*>(e)->worldTime, 12.5f);
    delete e;
    while (GameEvent* rest = reader->getNextRcvdEvent()) delete rest;
    vosk::zarn::WorldPref::mWorldTime = 0.0;
    first.net.closeConnection(PRDisconnect);
    second.net.closeConnection(PRDisconnect);
    frames(3, {});
}

// Transport peers of 70 addresses join and leave, 14 at a time: each address's own quota of lives
// written in full would write every one of them, but all addresses share one quota too, of 64 at
// once (the game's clock stands still; the transport's passes the windows of the peers' proofs): the
// other six lives write nothing. (What the 64 write is held to the budget of lines about strangers
// besides.)
TEST_F(ClientPackets, TheLivesOfManyAddressesShareOneQuota) {
    vosk::zarn::ManualClock standing;
    server.setClock(standing);
    int logged = 0;
    for (int group = 0; group < 5; ++group) {
        std::vector<std::unique_ptr<vosk::network::UDPSocket>> peers;
        std::vector<uint8_t> ids;
        for (int a = 14 * group; a < 14 * (group + 1); ++a) {
            peers.push_back(std::make_unique<vosk::network::UDPSocket>());
            vosk::network::UDPSocket& peer = *peers.back();
            ASSERT_TRUE(peer.listen("127.3.0." + std::to_string(1 + a) + ":0", false));
            peer.setPeerAddress(vosk::network::ISocket::Address::ipv4Address(0x7F000001, static_cast<uint16_t>(port)));
            unsigned char request[kConnectRequestSize];
            buildConnectRequest(request, GameServer::kProtocolVersion, "", "");
            peer.send(request, static_cast<int>(kConnectRequestSize));
        }
        frames(2, {});
        unsigned char p[2048];
        for (auto& peer : peers) {
            const int n = peer->receive(p, sizeof p);
            ASSERT_EQ(n, static_cast<int>(kConnectAcceptSize));
            ids.push_back(p[8]);
            unsigned char ack[kConnectAcceptAckSize];
            buildConnectAcceptAck(ack, p[8]);
            peer->send(ack, static_cast<int>(kConnectAcceptAckSize));
        }
        // Each echoes the server's probes, three windows of the transport's time.
        for (int round = 0; round < 40; ++round) {
            frames(1, {});
            for (size_t i = 0; i < peers.size(); ++i)
                for (int n; (n = peers[i]->receive(p, sizeof p)) > 0;) {
                    if (n != static_cast<int>(kPingRequestSize) || packetKind(p) != KindPingRequest) continue;
                    unsigned char pong[kPingResponseSize] = {};
                    PacketHeader h;
                    h.sourceId = ids[i];
                    h.kind = KindPingResponse;
                    h.write(pong);
                    std::memcpy(pong + 8, p + 8, 4);
                    peers[i]->send(pong, static_cast<int>(kPingResponseSize));
                }
        }
        frames(2, {});
        int connected = 0;
        for (int id = 0; id < vosk::zarn::io::ConnectionTable::kSlots; ++id)
            if (ClientConnection* connection = server.getClient(id)) {
                ++connected;
                logged += connection->lifeLogged();
            }
        ASSERT_EQ(connected, 14) << group;
        for (size_t i = 0; i < peers.size(); ++i) {
            unsigned char leave[kDisconnectSize];
            buildDisconnect(leave, ids[i], PRDisconnect);
            peers[i]->send(leave, static_cast<int>(kDisconnectSize));
        }
        frames(3, {});
    }
    EXPECT_EQ(logged, GameServer::kLoggedLivesAtOnce);
}
