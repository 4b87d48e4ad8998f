// The secure datagram layer over real UDP sockets on 127.0.0.1: handshakes, frame sizes, plain peers,
// hostile and silent peers, retries, and damaged encrypted datagrams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoSecureNetworkLayer/ChecksumFletchers.h"
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"
#include "Engine/IoSecureNetworkLayer/SecureRandom.h"
#include "RandomBytes.h"

using namespace vosk::network;
using crypto::Rsa;
using Address = ISocket::Address;
using Bytes = std::vector<unsigned char>;
using korrin_test::randomBytes;
using Conn = SecureBlowfish::Connection;

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr unsigned short kTitle = 7;

const Rsa::PrivateKey& testKey() {
    static Rsa::PrivateKey key = [] {
        crypto::RsaRandom random;
        unsigned char seed[256];
        SecureRandom::fill(seed, sizeof seed);
        random.setRandom(seed, sizeof seed);
        Rsa::PublicKey pub;
        Rsa::PrivateKey priv;
        Rsa().generateKeys(&pub, &priv, Rsa::PrototypeKey{512, 1}, random);
        return priv;
    }();
    return key;
}

Address addressOf(const UDPSocket& s) { return Address::ipv4Address(kLoopback, s.getLocalPort()); }

// Forwards to a UDP socket and records what passes, so tests see the frames on the wire.
class RecordingSocket : public ISocket {
public:
    explicit RecordingSocket(UDPSocket* inner) : mInner(inner) {}
    void close() override {}
    bool send(const unsigned char* data, int length) override {
        sent.emplace_back(data, data + length);
        sentTo.push_back(mInner->getPeerAddress());
        return mInner->send(data, length);
    }
    int receiveFrom(unsigned char* buffer, int size) override {
        const int n = mInner->receiveFrom(buffer, size);
        if (n > 0) ++received;
        return n;
    }
    int receive(unsigned char* buffer, int size) override { return mInner->receive(buffer, size); }
    bool setBroadcast(unsigned short port) override { return false; }
    void setPeerAddress(const Address& a) override { mInner->setPeerAddress(a); }
    const Address& getPeerAddress() const override { return mInner->getPeerAddress(); }
    unsigned getChallengeIp(const Address& a) const override { return mInner->getChallengeIp(a); }
    int nameToAddress(const std::string& t, Address* o, std::list<Address>* l) override {
        return mInner->nameToAddress(t, o, l);
    }
    bool addressToString(const Address& a, std::string* o) override { return mInner->addressToString(a, o); }
    bool equalAddress(const Address* a, const Address* b) const override { return mInner->equalAddress(a, b); }
    bool equalAddressAndPort(const Address* a, const Address* b) const override {
        return mInner->equalAddressAndPort(a, b);
    }
    bool getPacketInfo(PacketInfo* i) override { return mInner->getPacketInfo(i); }
    bool getBlockingMode() const override { return false; }
    bool setBlockingMode(bool) override { return false; }

    std::vector<Bytes> sent;
    std::vector<Address> sentTo;
    int received = 0;

private:
    UDPSocket* mInner;
};

// One end: a UDP socket on loopback, the recorder and the layer over it.
struct End {
    UDPSocket socket;
    RecordingSocket recorder{&socket};
    SecureBlowfish layer;
    std::vector<ISecure::Event> events;
    std::vector<std::pair<Address, Bytes>> payloads;
    bool autoAccept = false;
    int lastResult = 0;  // what the layer returned for the last datagram that arrived

    explicit End(bool listening) {
        EXPECT_TRUE(socket.listen("127.0.0.1:0", false));
        layer.init(&recorder);
        layer.setPrivateKey(testKey());
        layer.setTitleVersionId(kTitle);
        if (listening) layer.listen();
    }
    Address address() const { return addressOf(socket); }

    // Reads every waiting datagram; true when one arrived.
    bool drain() {
        bool any = false;
        unsigned char buffer[2048];
        for (;;) {
            const int before = recorder.received;
            const int n = layer.receiveFrom(buffer, sizeof buffer);
            if (recorder.received == before) break;
            any = true;
            lastResult = n;
            if (n > 0) payloads.emplace_back(socket.getPeerAddress(), Bytes(buffer, buffer + n));
        }
        collect();
        return any;
    }
    void collect() {
        ISecure::Event e;
        while (layer.getNextEvent(&e)) {
            events.push_back(e);
            if (autoAccept && e.state == ISecure::ConnectRequest) layer.accept(e.address);
        }
    }
    int count(ISecure::State state, const Address& peer) const {
        int n = 0;
        for (const auto& e : events) n += e.state == state && e.address == peer;
        return n;
    }
};

// A hand-driven peer speaking the handshake byte by byte.
struct RawPeer {
    UDPSocket socket;
    RawPeer() { EXPECT_TRUE(socket.listen("127.0.0.1:0", false)); }
    Address address() const { return addressOf(socket); }
    void sendTo(const Address& to, const Bytes& data) {
        socket.setPeerAddress(to);
        socket.send(data.data(), static_cast<int>(data.size()));
    }
    // Waits up to the given time for a datagram (generous: loopback is quick even on a loaded machine).
    bool receive(Bytes* out, float seconds = 2.0f) {
        SocketManager manager;
        std::vector<ISocket*> sockets{&socket};
        unsigned char buffer[2048];
        for (float waited = 0; waited <= seconds; waited += 0.01f) {
            const int n = socket.receiveFrom(buffer, sizeof buffer);
            if (n > 0) {
                out->assign(buffer, buffer + n);
                return true;
            }
            manager.sleep(sockets, 0.01f);
        }
        return false;
    }
    std::vector<Bytes> receiveAll() {
        std::vector<Bytes> all;
        Bytes b;
        while (receive(&b, 0.05f)) all.push_back(b);
        return all;
    }
};

Bytes connectDatagram(std::uint16_t version, std::uint16_t title, std::uint32_t challenge) {
    return {2,
            static_cast<unsigned char>(version >> 8),
            static_cast<unsigned char>(version),
            static_cast<unsigned char>(title >> 8),
            static_cast<unsigned char>(title),
            static_cast<unsigned char>(challenge >> 24),
            static_cast<unsigned char>(challenge >> 16),
            static_cast<unsigned char>(challenge >> 8),
            static_cast<unsigned char>(challenge)};
}

std::uint32_t challengeOf(const Bytes& response) {
    return static_cast<std::uint32_t>(response[1]) << 24 | response[2] << 16 | response[3] << 8 | response[4];
}

// Drives both ends: datagrams are drained until the network is quiet, then simulated time advances.
void run(std::vector<End*> ends, float seconds, float step = 0.05f, const std::function<bool()>& done = nullptr) {
    SocketManager manager;
    std::vector<ISocket*> sockets;
    for (End* e : ends) sockets.push_back(&e->socket);
    for (float t = 0; t < seconds;) {
        bool any = false;
        for (End* e : ends) any |= e->drain();
        if (any || manager.sleep(sockets, 0.002f) > 0) continue;
        if (done && done()) return;
        for (End* e : ends) {
            e->layer.pulse(step);
            e->collect();
        }
        t += step;
    }
}

class SecureLayer : public ::testing::Test {
protected:
    void SetUp() override { vosk::zarn::setChannelStream(&log); }
    void TearDown() override { vosk::zarn::setChannelStream(nullptr); }

    // Completes a handshake between a connecting and a listening end.
    void handshake(End& client, End& server) {
        server.autoAccept = true;
        ASSERT_TRUE(client.layer.connect(server.address()));
        run({&client, &server}, 10.0f, 0.05f, [&] {
            return client.count(ISecure::Connected, server.address()) &&
                   server.count(ISecure::Connected, client.address());
        });
        ASSERT_EQ(client.count(ISecure::Connected, server.address()), 1);
        ASSERT_EQ(server.count(ISecure::Connected, client.address()), 1);
        ASSERT_EQ(client.layer.getConnectionState(server.address()), Conn::Established);
        ASSERT_EQ(server.layer.getConnectionState(client.address()), Conn::Established);
    }

    // Sends through one end to the other and returns what the other end received.
    Bytes transfer(End& from, End& to, const Bytes& payload, size_t* wireSize = nullptr) {
        from.layer.setPeerAddress(to.address());
        const size_t sentBefore = from.recorder.sent.size();
        EXPECT_TRUE(from.layer.send(payload.data(), static_cast<int>(payload.size())));
        if (from.recorder.sent.size() != sentBefore + 1) return {};
        if (wireSize) *wireSize = from.recorder.sent.back().size();
        const size_t before = to.payloads.size();
        const int receivedBefore = to.recorder.received;
        run({&to}, 5.0f, 0.01f, [&] { return to.recorder.received > receivedBefore; });
        if (to.payloads.size() != before + 1) return {};
        return to.payloads.back().second;
    }

    std::ostringstream log;
};

}  // namespace

TEST_F(SecureLayer, HandshakeThenFramedDataBothWays) {
    End client(false), server(true);
    handshake(client, server);
    EXPECT_EQ(server.count(ISecure::ConnectRequest, client.address()), 1);

    const struct {
        size_t payload;
        size_t wire;
    } sizes[] = {{0, 8}, {4, 8}, {5, 16}, {12, 16}, {1532, 1536}};
    for (const auto& s : sizes) {
        const Bytes payload = randomBytes(s.payload);
        size_t wire = 0;
        EXPECT_EQ(transfer(client, server, payload, &wire), payload) << s.payload;
        EXPECT_EQ(wire, s.wire) << s.payload;
        if (s.payload >= 8) {
            const Bytes& onWire = client.recorder.sent.back();
            EXPECT_NE(Bytes(onWire.begin(), onWire.begin() + 8), Bytes(payload.begin(), payload.begin() + 8))
                << "encrypted on the wire";
        }
        EXPECT_EQ(transfer(server, client, payload, &wire), payload) << s.payload;
        EXPECT_EQ(wire, s.wire);
    }

    // A payload that cannot be framed is refused.
    const Bytes tooLong(1533, 1);
    client.layer.setPeerAddress(server.address());
    const size_t sent = client.recorder.sent.size();
    EXPECT_FALSE(client.layer.send(tooLong.data(), 1533));
    EXPECT_EQ(client.recorder.sent.size(), sent);

    // A plain peer shares the listening socket: its datagrams pass up unchanged, and plain replies go out unchanged.
    RawPeer plain;
    plain.sendTo(server.address(), {'h', 'e', 'l', 'l', 'o'});
    run({&server}, 5.0f, 0.01f,
        [&] { return !server.payloads.empty() && server.payloads.back().first == plain.address(); });
    ASSERT_EQ(server.payloads.back().second, (Bytes{'h', 'e', 'l', 'l', 'o'}));
    server.layer.setPeerAddress(plain.address());
    ASSERT_TRUE(server.layer.send(reinterpret_cast<const unsigned char*>("hi"), 2));
    Bytes reply;
    ASSERT_TRUE(plain.receive(&reply));
    EXPECT_EQ(reply, (Bytes{'h', 'i'}));

    // The receive trace names the sender's address words.
    char expect[64];
    std::snprintf(expect, sizeof expect, "\nFORMAT_DEBUG: m_PeerConnection1 0x%x 0x100007f",
                  0x0002u | (static_cast<unsigned>(plain.socket.getLocalPort() >> 8) << 16) |
                      (static_cast<unsigned>(plain.socket.getLocalPort() & 0xFF) << 24));
    EXPECT_NE(log.str().find(expect), std::string::npos) << expect;
}

TEST_F(SecureLayer, HostilePeersAreRefusedWhileOthersConnect) {
    End client(false), server(true);
    server.autoAccept = true;
    RawPeer garbage, forger;
    // Both hostile peers pass the challenge and ask to connect; the server accepts them.
    for (RawPeer* p : {&garbage, &forger}) {
        p->sendTo(server.address(), {'c', 'h', 'a', 'l'});
        run({&server}, 1.0f, 0.01f,
            [&] { return server.recorder.sent.size() > 0 && server.recorder.sentTo.back() == p->address(); });
        Bytes response;
        ASSERT_TRUE(p->receive(&response));
        ASSERT_EQ(response.size(), 5u);
        p->sendTo(server.address(), connectDatagram(1, kTitle, challengeOf(response)));
        run({&server}, 1.0f, 0.01f, [&] { return server.layer.getConnectionState(p->address()) == Conn::Accepting; });
        ASSERT_EQ(server.layer.getConnectionState(p->address()), Conn::Accepting);
        Bytes accept;
        ASSERT_TRUE(p->receive(&accept));
        EXPECT_EQ(accept.size(), 65u);
        EXPECT_EQ(accept[0], 4);
    }
    // One sends random datagrams of assorted sizes, the other a confirmation it cannot have made.
    for (size_t size : {1u, 7u, 8u, 9u, 16u, 64u, 65u, 200u}) {
        Bytes junk = randomBytes(size);
        junk[0] = 0xEE;  // not a confirmation
        garbage.sendTo(server.address(), junk);
    }
    Bytes forged = randomBytes(65);
    forged[0] = 5;
    forger.sendTo(server.address(), forged);

    // Meanwhile an honest client connects and talks.
    handshake(client, server);
    EXPECT_EQ(transfer(client, server, {1, 2, 3}), (Bytes{1, 2, 3}));
    run({&client, &server}, 5.0f);

    EXPECT_EQ(server.count(ISecure::Connected, garbage.address()), 0);
    EXPECT_EQ(server.count(ISecure::Connected, forger.address()), 0);
    EXPECT_EQ(server.count(ISecure::AcceptFailed, garbage.address()), 1);
    EXPECT_EQ(server.layer.getConnectionState(garbage.address()), -1) << "deleted after giving up";
    EXPECT_EQ(server.layer.getConnectionState(forger.address()), Conn::WrongChallenge);
    for (const auto& p : server.payloads) {
        EXPECT_NE(p.first, garbage.address()) << "nothing of a hostile peer is passed up";
        EXPECT_NE(p.first, forger.address());
    }
    EXPECT_EQ(transfer(server, client, {4, 5}), (Bytes{4, 5}));
}

TEST_F(SecureLayer, DatagramsOfUnknownPeers) {
    End listening(true), closed(false);
    RawPeer peer;
    auto deliver = [&](End& end, const Bytes& datagram) {
        const int before = end.recorder.received;
        peer.sendTo(end.address(), datagram);
        SocketManager manager;
        std::vector<ISocket*> sockets{&end.socket};
        unsigned char buffer[2048];
        for (int i = 0; i < 500; ++i) {
            const int n = end.layer.receiveFrom(buffer, sizeof buffer);
            if (end.recorder.received > before) {
                end.collect();
                return n;
            }
            manager.sleep(sockets, 0.01f);
        }
        ADD_FAILURE() << "datagram not delivered";
        return -1;
    };

    EXPECT_EQ(deliver(listening, {'c', 'h', 'a', 'l'}), 0);
    Bytes response;
    ASSERT_TRUE(peer.receive(&response));
    ASSERT_EQ(response.size(), 5u);
    EXPECT_EQ(response[0], 1);
    const std::uint32_t challenge = challengeOf(response);

    const struct {
        const char* what;
        Bytes datagram;
        int result;
        Bytes reply;  // empty: none
        int requests;
    } cases[] = {
        {"other 4 bytes pass up", {'a', 'b', 'c', 'd'}, 4, {}, 0},
        {"wrong protocol version", connectDatagram(2, kTitle, challenge), 0, {3, 1}, 0},
        {"wrong title version", connectDatagram(1, kTitle + 1, challenge), 0, {3, 2}, 0},
        {"stale challenge", connectDatagram(1, kTitle, challenge + 1), 0, {}, 0},
        {"valid connect", connectDatagram(1, kTitle, challenge), 0, {}, 1},
        {"a 9-byte datagram of another kind passes up", {9, 9, 9, 9, 9, 9, 9, 9, 9}, 9, {}, 0},
    };
    for (const auto& c : cases) {
        listening.events.clear();
        EXPECT_EQ(deliver(listening, c.datagram), c.result) << c.what;
        const std::vector<Bytes> replies = peer.receiveAll();
        if (c.reply.empty()) {
            EXPECT_TRUE(replies.empty()) << c.what;
        } else {
            ASSERT_EQ(replies.size(), 1u) << c.what;
            EXPECT_EQ(replies[0], c.reply) << c.what;
        }
        EXPECT_EQ(listening.count(ISecure::ConnectRequest, peer.address()), c.requests) << c.what;
    }
    EXPECT_EQ(listening.layer.getConnectionCount(), 0u) << "no state is kept for unknown peers";

    // A layer that does not listen drops everything from peers it has no connection with.
    EXPECT_EQ(deliver(closed, {'c', 'h', 'a', 'l'}), 0);
    EXPECT_EQ(deliver(closed, {'a', 'b', 'c', 'd'}), 0);
    EXPECT_TRUE(peer.receiveAll().empty());
}

TEST_F(SecureLayer, RetriesAndGivingUp) {
    // A silent peer: eleven Challenges, then NoReply once.
    End client(false);
    RawPeer silent;
    ASSERT_TRUE(client.layer.connect(silent.address()));
    for (int i = 0; i < 40; ++i) {
        client.layer.pulse(0.3f);
        client.collect();
    }
    std::vector<Bytes> challenges = silent.receiveAll();
    EXPECT_EQ(challenges.size(), 11u);
    for (const auto& c : challenges) EXPECT_EQ(c, (Bytes{'c', 'h', 'a', 'l'}));
    EXPECT_EQ(client.count(ISecure::NoReply, silent.address()), 1);
    EXPECT_EQ(client.layer.getConnectionState(silent.address()), Conn::GaveUpChallenging);

    // Connecting again restarts the same connection, retries included.
    client.events.clear();
    ASSERT_TRUE(client.layer.connect(silent.address()));
    EXPECT_EQ(client.layer.getConnectionState(silent.address()), Conn::Challenging);
    for (int i = 0; i < 40; ++i) {
        client.layer.pulse(0.3f);
        client.collect();
    }
    EXPECT_EQ(silent.receiveAll().size(), 11u);
    EXPECT_EQ(client.count(ISecure::NoReply, silent.address()), 1);
    EXPECT_EQ(client.layer.getConnectionCount(), 1u);

    // A peer that never confirms: six Accepts, then AcceptFailed and the connection is gone.
    End server(true);
    RawPeer mute;
    mute.sendTo(server.address(), {'c', 'h', 'a', 'l'});
    run({&server}, 1.0f, 0.01f, [&] { return !server.recorder.sent.empty(); });
    Bytes response;
    ASSERT_TRUE(mute.receive(&response));
    mute.sendTo(server.address(), connectDatagram(1, kTitle, challengeOf(response)));
    run({&server}, 1.0f, 0.01f, [&] { return server.count(ISecure::ConnectRequest, mute.address()) > 0; });
    ASSERT_EQ(server.count(ISecure::ConnectRequest, mute.address()), 1);
    ASSERT_TRUE(server.layer.accept(mute.address()));
    for (int i = 0; i < 20; ++i) {
        server.layer.pulse(0.5f);
        server.collect();
    }
    const std::vector<Bytes> accepts = mute.receiveAll();
    EXPECT_EQ(accepts.size(), 6u);
    for (const auto& a : accepts) EXPECT_EQ(a, accepts[0]) << "the same RSA block each time";
    EXPECT_EQ(server.count(ISecure::AcceptFailed, mute.address()), 1);
    EXPECT_EQ(server.layer.getConnectionState(mute.address()), -1);

    // An event not fetched before the next pulse is lost.
    auto deliverConnect = [&] {
        SocketManager manager;
        std::vector<ISocket*> sockets{&server.socket};
        unsigned char buffer[64];
        const int before = server.recorder.received;
        mute.sendTo(server.address(), connectDatagram(1, kTitle, challengeOf(response)));
        for (int i = 0; i < 500 && server.recorder.received == before; ++i) {
            server.layer.receiveFrom(buffer, sizeof buffer);
            if (server.recorder.received == before) manager.sleep(sockets, 0.01f);
        }
        ASSERT_GT(server.recorder.received, before);
    };
    ISecure::Event e;
    deliverConnect();
    EXPECT_TRUE(server.layer.getNextEvent(&e));
    EXPECT_EQ(e.state, ISecure::ConnectRequest);
    deliverConnect();
    server.layer.pulse(0.01f);
    EXPECT_FALSE(server.layer.getNextEvent(&e));
}

TEST_F(SecureLayer, DamagedOrReplayedEncryptedDatagrams) {
    End client(false), server(true);
    handshake(client, server);

    // Sends a 12-byte payload whose first 8 bytes are chosen and returns its 16-byte frame (two blocks,
    // each encrypted alone).
    auto frameOf = [&](const Bytes& first8) {
        Bytes payload = first8;
        payload.resize(12, 0x42);
        EXPECT_EQ(transfer(client, server, payload), payload);
        return client.recorder.sent.back();
    };
    auto inject = [&](const Bytes& datagram) {
        // Straight through the client's socket: the server sees its connected peer.
        client.socket.setPeerAddress(server.address());
        client.socket.send(datagram.data(), static_cast<int>(datagram.size()));
        const size_t before = server.payloads.size();
        const int receivedBefore = server.recorder.received;
        run({&server}, 5.0f, 0.01f, [&] { return server.recorder.received > receivedBefore; });
        EXPECT_GT(server.recorder.received, receivedBefore);
        EXPECT_GE(server.lastResult, 0);
        return server.payloads.size() > before ? server.payloads.back().second : Bytes();
    };
    // First 8 bytes that are a whole valid frame by themselves: 3 payload bytes, a pad count, the check value.
    auto selfFramed = [](unsigned char pad) {
        Bytes b = {0x10, 0x20, 0x30, 0x40, 0x50, pad, 0, 0};
        const std::uint16_t check = crypto::ChecksumFletchers::calc(b.data(), 6);
        b[6] = static_cast<unsigned char>(check >> 8);
        b[7] = static_cast<unsigned char>(check);
        return b;
    };

    const Bytes frame = frameOf({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(inject(frame).size(), 12u) << "a replayed frame is read again (control)";
    Bytes twenty = frame;
    twenty.resize(20, 0);
    EXPECT_TRUE(inject(twenty).empty()) << "not a multiple of 8";
    Bytes doubled(frame.begin(), frame.begin() + 8);
    doubled.insert(doubled.end(), frame.begin(), frame.begin() + 8);
    const Bytes plainDoubled = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6};
    ASSERT_NE(crypto::ChecksumFletchers::calc(plainDoubled.data(), 14), 0x0708);
    EXPECT_TRUE(inject(doubled).empty()) << "check value does not match";

    const Bytes fits = frameOf(selfFramed(2));
    EXPECT_EQ(inject(Bytes(fits.begin(), fits.begin() + 8)), (Bytes{0x10, 0x20, 0x30})) << "8 - 2 - 3 bytes";
    const Bytes tooMuch = frameOf(selfFramed(6));
    EXPECT_TRUE(inject(Bytes(tooMuch.begin(), tooMuch.begin() + 8)).empty()) << "pad larger than length - 3";

    // A repeated AcceptConfirmation is answered again without a second Connected.
    Bytes confirmation;
    for (const auto& d : client.recorder.sent)
        if (d.size() == 65 && d[0] == 5) confirmation = d;
    ASSERT_FALSE(confirmation.empty());
    const size_t serverSent = server.recorder.sent.size();
    EXPECT_TRUE(inject(confirmation).empty());
    ASSERT_EQ(server.recorder.sent.size(), serverSent + 1);
    EXPECT_EQ(server.recorder.sent.back().size(), 9u);
    EXPECT_EQ(server.recorder.sent.back()[0], 6);
    EXPECT_EQ(server.count(ISecure::Connected, client.address()), 1);
    EXPECT_EQ(server.layer.getConnectionState(client.address()), Conn::Established);
    EXPECT_EQ(transfer(client, server, {9}), Bytes{9}) << "still connected";

    // Closing the peer drops the keys: its datagrams are plain again.
    server.layer.close(client.address());
    EXPECT_EQ(inject({'p', 'l', 'a', 'i', 'n'}), (Bytes{'p', 'l', 'a', 'i', 'n'}));
}

// A copy takes up the connections where the original stood: it speaks through the socket it is
// given, the retries of its handshakes go out there, and the original carries on by itself.
TEST_F(SecureLayer, ACopyCarriesOnTheConnectionsThroughItsOwnSocket) {
    End client(false), server(true);
    handshake(client, server);

    SecureBlowfish copy(server.layer);
    EXPECT_EQ(copy.getConnectionCount(), 1u);
    EXPECT_EQ(copy.getConnectionState(client.address()), Conn::Established);
    EXPECT_TRUE(copy.isListening());
    const Bytes payload = randomBytes(20);
    copy.setPeerAddress(client.address());
    EXPECT_FALSE(copy.send(payload.data(), 20)) << "no socket before init";

    // Over the server's socket the copy reads the client's frames and answers in kind.
    ASSERT_TRUE(copy.init(&server.recorder));
    client.layer.setPeerAddress(server.address());
    ASSERT_TRUE(client.layer.send(payload.data(), 20));
    Bytes got;
    SocketManager manager;
    std::vector<ISocket*> sockets{&server.socket};
    unsigned char buffer[2048];
    for (int i = 0; i < 500 && got.empty(); ++i) {
        const int n = copy.receiveFrom(buffer, sizeof buffer);
        if (n > 0)
            got.assign(buffer, buffer + n);
        else
            manager.sleep(sockets, 0.01f);
    }
    EXPECT_EQ(got, payload);
    const Bytes reply = randomBytes(9);
    copy.setPeerAddress(client.address());
    ASSERT_TRUE(copy.send(reply.data(), 9));
    run({&client}, 5.0f, 0.01f, [&] { return !client.payloads.empty(); });
    ASSERT_FALSE(client.payloads.empty());
    EXPECT_EQ(client.payloads.back().second, reply);
    EXPECT_EQ(transfer(client, server, payload), payload) << "the original keeps its connection";

    // A handshake in progress: the copy's retry goes out through the copy's socket only.
    End connecting(false);
    RawPeer silent;
    ASSERT_TRUE(connecting.layer.connect(silent.address()));
    UDPSocket otherSocket;
    ASSERT_TRUE(otherSocket.listen("127.0.0.1:0", false));
    RecordingSocket otherRecorder(&otherSocket);
    SecureBlowfish retrying(connecting.layer);
    ASSERT_TRUE(retrying.init(&otherRecorder));
    const size_t sentBefore = connecting.recorder.sent.size();
    retrying.pulse(0.3f);
    ASSERT_EQ(otherRecorder.sent.size(), 1u);
    EXPECT_EQ(otherRecorder.sent[0], (Bytes{'c', 'h', 'a', 'l'}));
    EXPECT_EQ(otherRecorder.sentTo[0], silent.address());
    EXPECT_EQ(connecting.recorder.sent.size(), sentBefore);
}

TEST(SecureLayerBasics, FixedAnswersAndUninitialisedLayer) {
    SecureBlowfish layer;
    Address any = Address::ipv4Address(kLoopback, 1);
    EXPECT_EQ(layer.getState(any), ISecure::Unknown);
    EXPECT_FALSE(layer.setBroadcast(1234));
    EXPECT_FALSE(layer.getBlockingMode());
    EXPECT_FALSE(layer.setBlockingMode(true));
    EXPECT_FALSE(layer.verifyPacketIntegrity(nullptr, 0));
    // Before init there is no socket: nothing is sent or received, and nothing crashes.
    unsigned char buffer[16] = {};
    EXPECT_FALSE(layer.send(buffer, 4));
    EXPECT_EQ(layer.receiveFrom(buffer, sizeof buffer), 0);
    EXPECT_FALSE(layer.connect(any));
    EXPECT_FALSE(layer.accept(any));
    EXPECT_TRUE(layer.pulse(1.0f));
    // Accepting needs a key whose modulus is 64 bytes long.
    UDPSocket socket;
    ASSERT_TRUE(socket.listen("127.0.0.1:0", false));
    layer.init(&socket);
    EXPECT_FALSE(layer.accept(any)) << "no key installed";
    EXPECT_EQ(layer.getConnectionCount(), 0u);
}
