// The game server's sending side with transport clients on the loopback address: the connection
// types a client reports or the server allows, the bandwidth limit, the send timer, the clock
// synchronisation, the delivery reports and the packets the transport refuses.
#include <cmath>
#include <string>
#include <vector>

#include "Engine/WorldObject/WorldPref.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/ConnectionTypes.h"
#include "REZudizUruruz/StringManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "GhostParts.h"
#include "ServedPeers.h"

using namespace client_packets_test;
using vosk::qv::ConnectionType;
using vosk::qv::GhostManager;

namespace {

// A game-event block of one event given by its type number and its field bits.
std::vector<unsigned char> eventPayload(uint32_t type, uint32_t value, int bits) {
    return payload(0x02, [=](BitStream& s) {
        s.writeUInt(1, 8);
        s.writeUInt(0, 5);
        s.writeBool(false);
        s.writeUInt(type, 7);
        s.writeUInt(value, bits);
    });
}

std::vector<unsigned char> connectionTypePayload(uint32_t type) { return eventPayload(15, type, 3); }

void expectRateAndSize(const ClientConnection* c, int rate, int size, const std::string& what) {
    ASSERT_NE(c, nullptr) << what;
    EXPECT_EQ(c->getServerUpdateRate(), rate) << what;
    EXPECT_EQ(c->getServerPacketSize(), size) << what;
}

class Sending : public ClientPackets {
protected:
    void followTheDescriptorsOfEachFrame(bool ownerField);
    // Frames until the peer has taken in `packets` packets in all, or 5 seconds have passed.
    void framesUntil(Peer& peer, size_t packets) {
        for (auto end = SteadyClock::now() + std::chrono::seconds(5);
             peer.end.masks.size() < packets && SteadyClock::now() < end;) {
            frames(1, {&peer});
            acknowledge(peer);
        }
    }
    // The server's transport and the peer without a frame: reports and acknowledgements flow, no
    // connection is closed.
    void transportOnly(Peer& peer, int rounds) {
        for (int i = 0; i < rounds; ++i) {
            server.serverSingleThreadedTick(0.01f);
            peer.pump();
        }
    }
    // A payload without sections: it carries the transport's acknowledgements to the server.
    void acknowledge(Peer& peer) {
        const std::vector<unsigned char> empty = payload(0);
        ASSERT_EQ(peer.net.bufferPacket(empty.data(), static_cast<uint32_t>(empty.size()), 0), PROk);
        peer.net.send();
    }
    // The ids of the connections, ascending.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (int id = 0; id < 64; ++id)
            if (server.getClient(id) != nullptr) out.push_back(id);
        return out;
    }
    // The packets with a text section the peer received.
    static int texts(const Peer& peer) {
        int n = 0;
        for (uint32_t mask : peer.end.masks) n += (mask & 0x08u) != 0 ? 1 : 0;
        return n;
    }
    int pending(int reason) {
        int n = 0;
        for (const auto& [id, r] : server.getPendingDisconnects()) n += r == reason ? 1 : 0;
        return n;
    }
};

}  // namespace

// A new connection is set to the connecting type at once: its first packet carries the greeting
// alone, and while it has more to send, its packets stay within 260 bytes and 4 a second.
TEST_F(Sending, ANewConnectionIsSentAtTheConnectingRate) {
    Peer peer;
    connect(peer);
    ClientConnection* connection = server.getClient(0);
    ASSERT_NE(connection, nullptr);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: SetConnectionType for client 0 type CTConnecting"),
              std::string::npos);
    expectRateAndSize(connection, 4, 260, "connecting");
    framesUntil(peer, 1);
    ASSERT_EQ(peer.end.masks.size(), 1u);
    EXPECT_EQ(peer.end.masks[0], 0x02u);
    // Enough events for several packets.
    const std::string longMap(15, 'm');
    for (int i = 0; i < 60; ++i)
        connection->getGameEventManager()->addEvent(vosk::qv::ServerInfoEvent("KORRIN", "KORRIN", longMap));
    for (auto end = SteadyClock::now() + std::chrono::seconds(8);
         peer.end.count(vosk::qv::GEServerInfoEvent) < 61 && SteadyClock::now() < end;) {
        frames(1, {&peer});
        acknowledge(peer);
    }
    ASSERT_GE(peer.end.masks.size(), 7u);
    EXPECT_EQ(peer.end.count(vosk::qv::GEServerInfoEvent), 61) << "all of them, once each";
    for (size_t i = 0; i < peer.end.masks.size(); ++i) {
        EXPECT_EQ(peer.end.masks[i], 0x02u) << i;
        EXPECT_LE(peer.end.sizes[i], 260u) << i;
    }
    // At most 4 a second over the run after the greeting: a frame that a loaded machine runs late
    // lets the next packet go that much sooner, so single gaps are not held to a quarter second.
    const auto& times = peer.end.times;
    const double seconds = std::chrono::duration<double>(times.back() - times[1]).count();
    EXPECT_LE(double(times.size() - 2), 4.0 * seconds + 1.0) << seconds << " s";
}

// The type a client reports, under the server's maximum: the line for each try, the rate and size
// of the type the connection ends with. 6 is no type and changes nothing; 7 is lowered.
TEST_F(Sending, AReportedConnectionTypeIsHeldToTheMaximum) {
    struct Case {
        ConnectionType maximum;
        uint32_t reported;
        std::vector<const char*> lines;
        int type, rate, size;
    };
    const std::vector<Case> cases = {
        {vosk::qv::CTLanT1, 5, {"CTLanT1"}, 5, 20, 640},
        {vosk::qv::CTModem56Kbps, 5, {"CTLanT1", "CTModem56Kbps"}, 2, 10, 350},
        {vosk::qv::CTCable128Kbps, 7, {"CTNumTypes", "CTCable128Kbps"}, 3, 20, 400},
        {vosk::qv::CTLanT1, 6, {"CTNumTypes"}, 0, 4, 260},
        {vosk::qv::CTLanT1, 1, {"CTModem28Kbps"}, 1, 4, 260},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.reported) + " under " + vosk::qv::connectionTypeText(c.maximum);
        server.setMaxAllowedConnectionType(c.maximum);
        Peer peer;
        connect(peer);
        capture.clear();
        send(peer, connectionTypePayload(c.reported));
        const std::string text = capture.text();
        int lines = count(text, "SetConnectionType for client 0 type ");
        EXPECT_EQ(lines, static_cast<int>(c.lines.size())) << what << text;
        size_t at = 0;
        for (const char* type : c.lines) {
            at = text.find(std::string("\nSTREAM_WARNING: SetConnectionType for client 0 type ") + type, at);
            EXPECT_NE(at, std::string::npos) << what << " " << type << text;
        }
        ClientConnection* connection = server.getClient(0);
        ASSERT_NE(connection, nullptr) << what;
        EXPECT_EQ(connection->getConnectionType(), c.type) << what;
        EXPECT_EQ(connection->getConnectionTypeInfo().updateRate, c.rate) << what;
        expectRateAndSize(connection, c.rate, c.size, what);
        peer.net.closeConnection(PRDisconnect);
        frames(3, {});
    }
    capture.clear();
    EXPECT_FALSE(server.setConnectionType(9, vosk::qv::CTLanT1));
    EXPECT_NE(capture.text().find("SetConnectionType for client 9 type CTLanT1"), std::string::npos);
}

// A lower maximum moves every connection above it at once; a higher one moves none; the count of
// types is no maximum.
TEST_F(Sending, TheMaximumTypeMovesConnectionsDownOnly) {
    Peer a, b, c;
    connect(a);
    connect(b);
    connect(c);
    ASSERT_TRUE(server.setConnectionType(0, vosk::qv::CTLanT1));
    ASSERT_TRUE(server.setConnectionType(1, vosk::qv::CTModem56Kbps));
    ASSERT_TRUE(server.setConnectionType(2, vosk::qv::CTModem28Kbps));
    server.setMaxAllowedConnectionType(vosk::qv::CTNumTypes);
    EXPECT_EQ(server.getMaxAllowedConnectionType(), vosk::qv::CTLanT1);
    capture.clear();
    server.setMaxAllowedConnectionType(vosk::qv::CTModem28Kbps);
    EXPECT_EQ(count(capture.text(), "SetConnectionType for client "), 2) << capture.text();
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(server.getClient(id)->getConnectionType(), vosk::qv::CTModem28Kbps) << id;
        expectRateAndSize(server.getClient(id), 4, 260, "lowered");
    }
    capture.clear();
    server.setMaxAllowedConnectionType(vosk::qv::CTLanT1);
    EXPECT_EQ(count(capture.text(), "SetConnectionType"), 0);
    for (int id = 0; id < 3; ++id) expectRateAndSize(server.getClient(id), 4, 260, "raised");
}

// The bandwidth limit: what one run does to connections of the given types, with its lines.
TEST_F(Sending, TheBandwidthLimitGivesUpPacketSizeBeforeRate) {
    struct Case {
        const char* name;
        std::vector<ConnectionType> types;
        int limit;
        std::vector<std::pair<int, int>> rateAndSize;  // after the run
        std::vector<const char*> lines;
        int noLine;  // 1: not even the sum line
    };
    using namespace vosk::qv;
    const std::vector<Case> cases = {
        {"no limit", {CTLanT1, CTLanT1}, 0, {{20, 640}, {20, 640}}, {}, 1},
        {"two LAN connections",
         {CTLanT1, CTLanT1},
         20000,
         {{20, 500}, {20, 500}},
         {"server bandwidth sum 25600 bytes/sec",
          "DownGrading packetSize for conn:", "DownGrading packetSize for conn:"},
         0},
        {"a modem at the floor", {CTModem28Kbps}, 1000, {{4, 260}}, {"server bandwidth sum 1040 bytes/sec"}, 0},
        {"under the limit", {CTCable256Kbps}, 20000, {{20, 512}}, {"server bandwidth sum 10240 bytes/sec"}, 0},
        {"a negative limit", {CTLanT1}, -5, {{20, 640}}, {"server bandwidth sum 12800 bytes/sec"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Peer> peers(c.types.size());
        for (Peer& p : peers) connect(p);
        const std::vector<int> connected = ids();
        ASSERT_EQ(connected.size(), c.types.size()) << c.name;
        for (size_t i = 0; i < c.types.size(); ++i) ASSERT_TRUE(server.setConnectionType(connected[i], c.types[i]));
        capture.clear();
        server.setBandwidthChokeLimit(c.limit);
        const std::string text = capture.text();
        if (c.noLine != 0) {
            EXPECT_EQ(text.find("server bandwidth sum"), std::string::npos) << c.name;
        }
        for (const char* line : c.lines)
            EXPECT_NE(text.find(std::string("\nSTREAM_WARNING: ") + line), std::string::npos)
                << c.name << " " << line << text;
        EXPECT_EQ(count(text, "DownGrading"), static_cast<int>(c.lines.empty() ? 0 : c.lines.size() - 1)) << c.name;
        for (size_t i = 0; i < c.rateAndSize.size(); ++i)
            expectRateAndSize(server.getClient(connected[i]), c.rateAndSize[i].first, c.rateAndSize[i].second, c.name);
        server.setBandwidthChokeLimit(0);
        for (Peer& p : peers) p.net.closeConnection(PRDisconnect);
        frames(3, {});
        ASSERT_TRUE(ids().empty()) << c.name;
    }
}

// Rate 20 and 400 bytes under 4000: the rate drops to 15 and the client hears of it; the next run
// gives up packet size (266); further runs go on down to the floor of 10.
TEST_F(Sending, AChokedRateIsSentToTheClient) {
    Peer peer;
    connect(peer);
    ASSERT_TRUE(server.setConnectionType(0, vosk::qv::CTCable128Kbps));
    capture.clear();
    server.setBandwidthChokeLimit(4000);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: DownGrading updaterate for conn:0 to 15"), std::string::npos)
        << capture.text();
    expectRateAndSize(server.getClient(0), 15, 400, "first run");
    server.chokeBandwidth();
    expectRateAndSize(server.getClient(0), 15, 266, "second run");
    server.chokeBandwidth();  // 3990: under the limit
    expectRateAndSize(server.getClient(0), 15, 266, "third run");
    server.setBandwidthChokeLimit(2000);  // 133: the rate goes, 5 at a time, to 10
    server.chokeBandwidth();
    server.chokeBandwidth();
    expectRateAndSize(server.getClient(0), 10, 266, "floor");
    server.setBandwidthChokeLimit(0);
    for (auto end = SteadyClock::now() + std::chrono::seconds(5);
         peer.end.count(vosk::qv::GEUpdateRate) < 2 && SteadyClock::now() < end;)
        frames(1, {&peer});
    frames(10, {&peer});
    ASSERT_EQ(peer.end.count(vosk::qv::GEUpdateRate), 2);
    std::vector<int> rates;
    for (const auto& e : peer.end.events)
        if (e->getType() == vosk::qv::GEUpdateRate)
            rates.push_back(static_cast<const vosk::qv::UpdateRateEvent&>(*e).rate);
    EXPECT_EQ(rates, (std::vector<int>{15, 10}));
    capture.clear();
    server.setUpdateRate(7);
    EXPECT_NE(capture.text().find("\nFORMAT_INFO: Setting update rate to 7 for all clients"), std::string::npos);
    EXPECT_EQ(server.getClient(0)->getServerUpdateRate(), 7);
    server.setPacketSize(100);
    EXPECT_NE(capture.text().find("\nFORMAT_WARNING: Unimplemented method"), std::string::npos);
    EXPECT_EQ(server.getClient(0)->getServerPacketSize(), 266);
}

// The send timer: a connection whose timer has run out gets one packet however late it is, and
// its next packet is due at the next multiple of its period.
TEST_F(Sending, OnePacketWhenTheTimerRunsOut) {
    struct Case {
        float timer;
        int rate;
        float frame;
        int packets;
        float next;
    };
    const std::vector<Case> cases = {
        {0.02f, 20, 0.13f, 1, 0.04f}, {0.2f, 20, 0.1f, 0, 0.1f},    {0.0f, 4, 0.0f, 1, 0.25f},
        {0.01f, 10, 0.01f, 1, 0.1f},  {0.05f, 20, 1.02f, 1, 0.03f},
    };
    Peer peer;
    connect(peer);
    ClientConnection* connection = server.getClient(0);
    ASSERT_NE(connection, nullptr);
    for (const Case& c : cases) {
        connection->getGameEventManager()->addEvent(vosk::qv::UpdateRateEvent(9));
        server.changeUpdateFrequency(connection, c.rate);
        connection->sendTimer() = c.timer;
        const int before = connection->getPacketNumber();
        server.updateConnections(c.frame);
        server.processGameStateAndSendPackets(c.frame);
        EXPECT_EQ(connection->getPacketNumber() - before, c.packets) << c.timer << " " << c.frame;
        EXPECT_NEAR(connection->sendTimer(), c.next, 1e-4) << c.timer << " " << c.frame;
        server.processGameStateAndSendPackets(0.0f);  // the timer has not run out again
        EXPECT_EQ(connection->getPacketNumber() - before, c.packets);
        connection->sendTimer() = 0.0f;
        server.processGameStateAndSendPackets(0.0f);  // whatever is left goes
    }
}

// The clock synchronisation goes to the connections that have the object database, at the first
// update and then 10 seconds later, the time left over not carried.
TEST_F(Sending, TheClockIsSynchronisedEveryTenSeconds) {
    vosk::zarn::WorldPref::mWorldTime = 123.9;
    Peer a, b;
    connect(a);
    connect(b);
    ClientConnection* sent = server.getClient(0);
    ClientConnection* waiting = server.getClient(1);
    ASSERT_NE(waiting, nullptr);
    sent->setDatabaseSent(true);
    server.processGameStateAndSendPackets(0.0f);  // nothing left queued
    auto queued = [](ClientConnection* c) { return c->getGameEventManager()->getSendQueueSize(); };
    ASSERT_EQ(queued(sent), 0);
    struct Step {
        float frame;
        int syncs;  // queued on the database-sent connection by then
    };
    // The connections' first update (in their first frame) already synchronised: 10 s later.
    const std::vector<Step> steps = {{9.0f, 0}, {1.0f, 1}, {15.0f, 2}, {9.0f, 2}, {0.99f, 2}, {0.02f, 3}};
    for (const Step& s : steps) {
        server.updateConnections(s.frame);
        EXPECT_EQ(queued(sent), s.syncs) << s.frame;
        EXPECT_EQ(queued(waiting), 0) << s.frame;
    }
    sent->sendTimer() = 0.0f;
    server.processGameStateAndSendPackets(0.0f);
    for (int i = 0; i < 20 && a.end.count(vosk::qv::GETimerSync) < 3; ++i) {
        server.serverSingleThreadedTick(0.01f);
        a.pump();
    }
    ASSERT_EQ(a.end.count(vosk::qv::GETimerSync), 3);
    const auto& sync = static_cast<const vosk::qv::TimerSyncEvent&>(*a.end.first(vosk::qv::GETimerSync));
    EXPECT_EQ(sync.worldTime, 123u);
    EXPECT_EQ(sync.timeLimit, server.getTimeLimit());
    vosk::zarn::WorldPref::mWorldTime = 0.0;
}

// Five delivery reports for two queued records: the three without a record each queue the
// connection for closing with reason 28, and the connection stays until the next frame.
TEST_F(Sending, ReportsWithoutARecordQueueReason28) {
    Peer peer;
    connect(peer);
    ClientConnection* connection = server.getClient(0);
    ASSERT_NE(connection, nullptr);
    transportOnly(peer, 3);
    acknowledge(peer);
    transportOnly(peer, 3);
    server.updateConnections(0.0f);  // the greeting's report
    ASSERT_EQ(connection->getPendingStatusCount(), 0u);
    for (int i = 0; i < 5; ++i) {
        connection->getGameEventManager()->addEvent(vosk::qv::UpdateRateEvent(9));
        connection->sendTimer() = 0.0f;
        server.processGameStateAndSendPackets(0.0f);
    }
    ASSERT_EQ(connection->getPendingStatusCount(), 5u);
    // Three records go without a transport report: five reports then meet two records.
    for (int i = 0; i < 3; ++i) {
        bool delivered = true;
        ASSERT_TRUE(connection->handlePacketStatusNotification(delivered));
    }
    capture.clear();
    transportOnly(peer, 3);
    acknowledge(peer);
    for (int i = 0; i < 50 && pending(28) < 3; ++i) {
        transportOnly(peer, 1);
        server.updateConnections(0.0f);
    }
    EXPECT_EQ(pending(28), 3);
    EXPECT_EQ(count(capture.text(), "Conn 0: PacketStatusQueue empty"), 3);
    EXPECT_EQ(connection->getPendingStatusCount(), 0u);
    frames(3, {&peer});
    EXPECT_EQ(server.getClient(0), nullptr);
    EXPECT_EQ(peer.reason, static_cast<PResult>(28));
}

// A full send buffer: the same packet is offered again at each update, with no new record, until
// the transport takes it; the client receives every event once.
TEST_F(Sending, APacketRefusedForAFullBufferIsOfferedAgainUnchanged) {
    Peer peer;
    connect(peer);
    ClientConnection* connection = server.getClient(0);
    ASSERT_NE(connection, nullptr);
    framesUntil(peer, 1);
    // No acknowledgements: the transport's window and then its buffer fill.
    int sent = 0;
    for (; sent < 200 && !connection->getSendBufferFull(); ++sent) {
        connection->getStringManager()->addStringMsg("line " + std::to_string(sent), vosk::qv::SayAll, -1, true, false);
        connection->sendTimer() = 0.0f;
        server.processGameStateAndSendPackets(0.0f);
    }
    ASSERT_TRUE(connection->getSendBufferFull());
    const int records = static_cast<int>(connection->getPendingStatusCount());
    const std::vector<unsigned char> refused(
        connection->getOutStream().getData(),
        connection->getOutStream().getData() + connection->getOutStream().getByteSize());
    connection->getStringManager()->addStringMsg("one more", vosk::qv::SayAll, -1, true, false);
    for (int i = 0; i < 3; ++i) {
        connection->sendTimer() = 0.0f;
        server.processGameStateAndSendPackets(0.0f);
        EXPECT_TRUE(connection->getSendBufferFull());
        EXPECT_EQ(static_cast<int>(connection->getPendingStatusCount()), records);
        EXPECT_EQ(
            std::vector<unsigned char>(connection->getOutStream().getData(),
                                       connection->getOutStream().getData() + connection->getOutStream().getByteSize()),
            refused);
    }
    // The client acknowledges what it got: the buffer drains and the packet goes.
    for (auto end = SteadyClock::now() + std::chrono::seconds(5); texts(peer) < sent + 1 && SteadyClock::now() < end;) {
        transportOnly(peer, 2);
        acknowledge(peer);
        server.updateConnections(0.0f);
        connection->sendTimer() = 0.0f;
        server.processGameStateAndSendPackets(0.0f);
    }
    EXPECT_FALSE(connection->getSendBufferFull());
    EXPECT_EQ(texts(peer), sent + 1);
    EXPECT_EQ(pending(28), 0);
    EXPECT_EQ(capture.text().find("Error buffering packet"), std::string::npos);
}

// A packet the transport refuses for another reason is reported lost: at once when its record is
// the oldest, else as soon as the older ones are settled, so that every later report still meets
// its own packet. Its events go again with the next packet.
TEST(RefusedPacket, IsReportedLostInTheOrderOfTheRecords) {
    if (!GameEvent::hasMemory()) GameEvent::initEvents();
    for (bool olderPending : {false, true}) {
        ClientConnection connection;
        connection.setConnectionId(0);
        connection.setServerPacketSize(260);
        auto packet = [&](int rate) {
            connection.getGameEventManager()->addEvent(vosk::qv::UpdateRateEvent(static_cast<uint8_t>(rate)));
            EXPECT_TRUE(connection.transmitMsgs());
        };
        if (olderPending) packet(1);
        packet(2);
        const size_t records = connection.getPendingStatusCount();
        connection.packetRefused();
        EXPECT_FALSE(connection.hasPacketToSend());
        EXPECT_EQ(connection.getPendingStatusCount(), olderPending ? records : records - 1);
        if (olderPending) {
            // The older packet's report settles it and then the refused one.
            bool delivered = true;
            ASSERT_TRUE(connection.handlePacketStatusNotification(delivered));
            EXPECT_EQ(connection.getPendingStatusCount(), 0u);
        }
        // The refused packet's event is written again: a client reading the next packet gets it.
        ASSERT_TRUE(connection.transmitMsgs());
        EXPECT_EQ(connection.getPendingStatusCount(), 1u);
        BitStream written(1400);
        ASSERT_TRUE(written.loadReceived(connection.getOutStream().getData(), connection.getOutStream().getByteSize()));
        EXPECT_EQ(written.readUInt(6), 0x02u);
        EventReader reader;
        if (olderPending) {
            // The client had the older block already.
            EventReader sender;  // a second manager, here as the writer
            sender->addEvent(vosk::qv::UpdateRateEvent(1));
            BitStream first(1400);
            vosk::qv::PacketStatus status;
            ASSERT_GT(sender->transmit(first, status, 250), 0);
            first.setMode(BitStream::ReadMode);
            ASSERT_TRUE(reader->processReceivedPacket(first));
            delete reader->getNextRcvdEvent();
        }
        ASSERT_TRUE(reader->processReceivedPacket(written));
        GameEvent* again = reader->getNextRcvdEvent();
        ASSERT_NE(again, nullptr) << olderPending;
        EXPECT_EQ(static_cast<vosk::qv::UpdateRateEvent*>(again)->rate, 2);
        delete again;
    }
}

namespace {

// A part whose state changes when the test says so.
class ChangingPart : public korrintest::GhostPart {
public:
    void updateStateMask(unsigned int* mask) override {
        if (changed) *mask |= 1u;
    }
    // With ownerField, the link's object field is its owner.
    vosk::zarn::world::IObject* const* objectField() const override { return ownerField ? &owner : nullptr; }
    bool changed = false, ownerField = false;
};

class TemplateOfClass : public vosk::zarn::world::ObjectTemplate, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit TemplateOfClass(uint32_t classId) : mClassId(classId) {}
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return mClassId; }
    vosk::zarn::world::IObject* createObject() const override { return nullptr; }
    uint32_t mClassId;
};

}  // namespace

// The frame's state masks: the changed objects of both sets are listed, a destroyed object only
// when it is a kit; the scopable objects that are ghosted with a priority above 0 may be offered.
TEST_F(Sending, StateMasksSkipDestroyedObjectsExceptKits) {
    struct Case {
        const char* name;
        bool scopable, destroyed;
        uint32_t classId;
        bool changed, ghosted;
        float priority;
        int parts;
        bool masked, relevant;
    };
    const std::vector<Case> cases = {
        {"static, changed", false, false, 0, true, true, 1.0f, 1, true, false},
        {"static, unchanged", false, false, 0, false, true, 1.0f, 1, false, false},
        {"static of 13 parts", false, false, 0, true, true, 1.0f, 13, true, false},
        {"scopable, changed", true, false, 38014, true, true, 1.0f, 1, true, true},
        {"scopable, unchanged", true, false, 38014, false, true, 1.0f, 1, false, true},
        {"destroyed crate", true, true, 38014, true, true, 1.0f, 1, false, false},
        {"destroyed kit", true, true, 38038, true, true, 1.0f, 1, true, true},
        {"not ghosted", true, false, 38014, true, false, 1.0f, 1, true, false},
        {"priority 0", true, false, 38014, true, true, 0.0f, 1, true, false},
    };
    NetworkManager network;
    NetworkManager* saved = networkManager;
    networkManager = &network;
    std::vector<std::unique_ptr<ChangingPart>> parts;
    std::vector<std::unique_ptr<korrintest::GhostObjectStandIn>> objects;
    std::vector<std::unique_ptr<TemplateOfClass>> templates;
    std::vector<const NetworkableDescriptor*> descriptors;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        auto* d = new NetworkableDescriptor();
        vosk::zarn::world::IObject* owner = nullptr;
        if (c.scopable) {
            objects.push_back(std::make_unique<korrintest::GhostObjectStandIn>());
            templates.push_back(std::make_unique<TemplateOfClass>(c.classId));
            objects.back()->mTemplate = templates.back().get();
            if (c.destroyed) objects.back()->mFlags |= 1u;
            owner = objects.back().get();
        }
        for (int p = 0; p < c.parts; ++p) {
            parts.push_back(std::make_unique<ChangingPart>());
            parts.back()->owner = owner;
            parts.back()->changed = c.changed;
            parts.back()->setGhosted(c.ghosted);
            parts.back()->setBasePriority(c.priority);
            d->mProperties.push_back(UniqueNetProperty{{parts.back().get()}});
        }
        network.addDescriptor(d, static_cast<uint16_t>(600 + i));
        descriptors.push_back(d);
    }
    server.updateStateMasks();  // no connection: nothing
    EXPECT_TRUE(server.getStateMaskList().empty());
    Peer peer;
    connect(peer);  // the frames of the connection made the lists
    capture.clear();
    server.updateStateMasks();
    for (size_t i = 0; i < cases.size(); ++i) {
        bool masked = false, relevant = false;
        for (const GhostManager::StateChange& change : server.getStateMaskList()) {
            if (change.descriptor != descriptors[i]) continue;
            masked = true;
            EXPECT_EQ(change.id, descriptors[i]->mId) << cases[i].name;
            EXPECT_EQ(change.mask.masks[0], 1u) << cases[i].name;
            EXPECT_EQ(change.mask.count, std::min(cases[i].parts, 12)) << cases[i].name;
        }
        for (const NetworkableDescriptor* d : server.getRelevantDescriptors()) relevant |= d == descriptors[i];
        EXPECT_EQ(masked, cases[i].masked) << cases[i].name;
        EXPECT_EQ(relevant, cases[i].relevant) << cases[i].name;
    }
    EXPECT_EQ(count(capture.text(), "\nSTREAM_ERROR: To many statemasks"), 1) << capture.text();
    networkManager = saved;
}

// The frame's walk keeps its own list of the network manager's descriptors: a descriptor added or
// removed between frames, an object destroyed between them (or given another template while
// destroyed, or a link given another object), and a cleared manager are seen at the next frame;
// with links that are asked for their object and with links whose object field is read.
TEST_F(Sending, StateMasksFollowTheDescriptorsOfEachFrame) {
    for (const bool ownerField : {false, true}) {
        SCOPED_TRACE(ownerField ? "the links' object fields read" : "the links asked");
        followTheDescriptorsOfEachFrame(ownerField);
    }
}

void Sending::followTheDescriptorsOfEachFrame(bool ownerField) {
    NetworkManager network;
    NetworkManager* saved = networkManager;
    networkManager = &network;
    std::vector<std::unique_ptr<ChangingPart>> parts;
    std::vector<std::unique_ptr<korrintest::GhostObjectStandIn>> objects;
    TemplateOfClass crate(38014);
    const auto add = [&](uint16_t id, bool scopable) {
        auto* d = new NetworkableDescriptor();
        parts.push_back(std::make_unique<ChangingPart>());
        parts.back()->changed = true;
        parts.back()->setGhosted(true);
        parts.back()->setBasePriority(1.0f);
        parts.back()->ownerField = ownerField;
        if (scopable) {
            objects.push_back(std::make_unique<korrintest::GhostObjectStandIn>());
            objects.back()->mTemplate = &crate;
            parts.back()->owner = objects.back().get();
        }
        d->mProperties.push_back(UniqueNetProperty{{parts.back().get()}});
        network.addDescriptor(d, id);
    };
    const auto listed = [&] {
        server.updateStateMasks();
        std::vector<uint16_t> ids;
        for (const GhostManager::StateChange& change : server.getStateMaskList()) ids.push_back(change.id);
        return ids;
    };
    Peer peer;
    connect(peer);
    add(600, false);
    add(601, true);
    EXPECT_EQ(listed(), (std::vector<uint16_t>{600, 601}));
    add(602, true);
    add(590, false);
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 600, 601, 602}));
    objects[0]->mFlags |= 1u;  // 601 is destroyed
    network.removeObject(600);
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 602}));
    objects[0]->mFlags &= ~1u;
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 601, 602}));
    // Destroyed again, the object now of a kit's template and then of the crate's again.
    TemplateOfClass kit(38038);
    objects[0]->mFlags |= 1u;
    objects[0]->mTemplate = &kit;
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 601, 602}));
    objects[0]->mTemplate = &crate;
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 602}));
    // 602's link given the destroyed object, then its own again.
    vosk::zarn::world::IObject* const own = parts[2]->owner;
    parts[2]->owner = objects[0].get();
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590}));
    parts[2]->owner = own;
    EXPECT_EQ(listed(), (std::vector<uint16_t>{590, 602}));
    objects[0]->mFlags &= ~1u;
    std::vector<std::unique_ptr<NetworkableDescriptor>> cleared;  // a clear leaves them to their owner
    for (auto& [id, d] : network.getDescriptorMap()) cleared.emplace_back(d);
    network.clear();
    EXPECT_TRUE(listed().empty());
    add(601, true);
    EXPECT_EQ(listed(), (std::vector<uint16_t>{601}));
    // A second manager in the same place is read anew.
    NetworkManager other;
    networkManager = &other;
    EXPECT_TRUE(listed().empty());
    networkManager = &network;
    EXPECT_EQ(listed(), (std::vector<uint16_t>{601}));
    networkManager = saved;
}
