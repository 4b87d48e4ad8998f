#pragma once
// A game server serving on the loopback address, the transport clients of a test that send it
// payloads written bit by bit from the wire format and read what it sends, and the player records
// and payloads these tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "ClientEnd.h"
#include "LoopbackPort.h"
#include "ProbeWorld.h"
#include "TestEvents.h"
#include "support/TestServerHost.h"

using namespace vosk::zarn::io;
using vosk::qv::ClientConnection;
using vosk::qv::GameEvent;
using vosk::qv::GameEventManager;
using vosk::qv::GameServer;
using vosk::qv::QVPlayer;
using vosk::qv::QVPlayerRecord;

namespace client_packets_test {

using SteadyClock = std::chrono::steady_clock;

// The start-up's ids, as far as the greeting asks for them.
class IdHost final : public korrin_test::ServerHost {
public:
    std::string mapId = "Tiny";
    bool isHostingNetworkGame() const override { return false; }
    std::string getGameId() const override { return "KORRIN"; }
    std::string getModId() const override { return "KORRIN"; }
    std::string getMapId() const override { return mapId; }
};

// What became of a player record when it was deleted.
struct Fate {
    bool deleted = false, aliveAtEnd = true, inVehicleAtEnd = true;
};

class ClientPlayer : public QVPlayerRecord {
public:
    ClientPlayer(const std::string& name, int id, Fate* fate) : mFate(fate) {
        setName(name);
        setId(id);
        setIsRemote(true);
        setIsAlive(true);
    }
    ~ClientPlayer() override {
        mFate->deleted = true;
        mFate->aliveAtEnd = getIsAlive();
        mFate->inVehicleAtEnd = m_vehicle != nullptr;
    }
    void drive(vosk::zarn::world::IObject* vehicle) { m_vehicle = vehicle; }
    void useCamera(vosk::zarn::world::IObject* camera) { m_defaultCamera = camera; }

private:
    Fate* mFate;
};

// A transport client of the test; its payloads are the test's bytes.
struct Peer {
    NetClient net;
    PResult reason = PROk;  // the reason the server closed the connection with
    bool closed = false;
    korrintest::ClientEnd end;  // what the server sent
    void pump() {
        while (net.update() != PRNoPacket) {
        }
        unsigned char buffer[kMaxPacketSize];
        uint32_t length = sizeof buffer;
        PResult previous = PROk;
        for (PResult r; (r = net.receive(buffer, length)) != PRNoPacket; length = sizeof buffer) {
            if (r == PRDisconnect && !closed) {
                closed = true;
                reason = previous;
            }
            if (r == PROk && length > 0) end.take(buffer, length);
            previous = r;
        }
    }
};

// The production clock moved on a second at each peer's connection: the lines about a peer that
// has not joined share the budget of a second with those about all other peers (a
// zarn::PeerLineBudget), which one peer's connection and close nearly fill, so each case's peer has
// a second of its own.
class SkippingClock final : public vosk::zarn::Clock {
public:
    int64_t nanoseconds() const override { return vosk::zarn::monotonicClock().nanoseconds() + mSkipped; }
    void pass(double seconds) const override { vosk::zarn::monotonicClock().pass(seconds); }
    bool passesByItself() const override { return true; }
    void skipSecond() { mSkipped += 1000000000; }

private:
    int64_t mSkipped = 0;
};

class ClientPackets : public ::testing::Test {
protected:
    void SetUp() override {
        server.setClock(clock);
        mSavedClasses = vosk::zarn::classManager;
        vosk::zarn::classManager = new vosk::zarn::ClassManager();
        auto* module = new ProtocolModule();
        vosk::zarn::classManager->registerServer(module);
        module->release();
        if (socketManager == nullptr) setSocketManager();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        vosk::qv::gameServerHost = &host;
        port = korrintest::freeLoopbackPort();
        ASSERT_TRUE(server.init());
        ASSERT_TRUE(server.startServer("127.0.0.1", port, "", 0));
    }
    void TearDown() override {
        server.close();
        server.disconnect(1);
        for (auto* p : std::list<vosk::zarn::world::IPlayer*>(players->getPlayers())) {
            players->removePlayer(p);
            p->release();
        }
        vosk::zarn::world::playerManager = nullptr;
        players->release();
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::classManager->release();
        vosk::zarn::classManager = mSavedClasses;
    }
    // Connects the peer and lets the server's frame take it in.
    void connect(Peer& peer) {
        clock.skipSecond();
        peer.net.setVersion(GameServer::kProtocolVersion);
        ASSERT_EQ(peer.net.init(false), PROk);
        PResult r = PRConnecting;
        for (auto end = SteadyClock::now() + std::chrono::seconds(10); r == PRConnecting && SteadyClock::now() < end;) {
            r = peer.net.connect("127.0.0.1", static_cast<uint32_t>(port), false, "", 3000, "");
            server.serverSingleThreadedTick(0.005f);
        }
        ASSERT_EQ(r, PROk);
        // The server takes it in once it has echoed its probes, a few tenths of a second on.
        for (auto end = SteadyClock::now() + std::chrono::seconds(5);
             server.getClient(peer.net.getConnectionId()) == nullptr && SteadyClock::now() < end;)
            frames(1, {&peer});
        frames(3, {&peer});
    }
    // Frames of the server with no simulation step, the peers' transport going on between them.
    void frames(int n, std::vector<Peer*> peers) {
        for (int i = 0; i < n; ++i) {
            server.serverSingleThreadedTick(0.01f);
            server.update(0, 0.0f);
            for (Peer* p : peers) p->pump();
        }
    }
    void send(Peer& peer, const std::vector<unsigned char>& payload) {
        ASSERT_EQ(peer.net.bufferPacket(payload.data(), static_cast<uint32_t>(payload.size()), 0), PROk);
        peer.net.send();
        frames(5, {&peer});
    }

    probe_world::ProbeWorld world;
    vosk::zarn::world::PlayerManager* players = nullptr;
    IdHost host;
    SkippingClock clock;
    GameServer server;
    korrintest::Capture capture;
    int port = 0;
    // The fates of the players a case leaves to TearDown, which ends them after the case's own
    // locals are gone.
    Fate kept[2];

private:
    vosk::zarn::ClassManager* mSavedClasses = nullptr;
};

// A payload with the mask and the sections' bits.
inline std::vector<unsigned char> payload(uint32_t mask, const std::function<void(BitStream&)>& sections = {}) {
    BitStream s(1400);
    s.writeUInt(mask, 6);
    if (sections) sections(s);
    return std::vector<unsigned char>(s.getData(), s.getData() + s.getByteSize());
}

// A game-event block of one event that the server answers with a line: a team no one has.
inline void teamSevenBlock(BitStream& s) {
    s.writeUInt(1, 8);
    s.writeUInt(0, 5);
    s.writeBool(false);
    s.writeUInt(57, 7);  // SetTeamEvent
    s.writeUInt(7, 8);
    s.writeUInt(0, 8);
}

// A client's end of the game-event stream.
struct EventReader {
    GameEventManager* events = new GameEventManager();
    ~EventReader() { events->release(); }
    GameEventManager* operator->() const { return events; }
};

inline int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace client_packets_test
