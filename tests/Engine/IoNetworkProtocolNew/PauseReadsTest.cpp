// The listening server's reads on a clock that passes by itself: datagrams that come close together
// gather and are read at the end of a short wait, each keeping the time it came; the caller chooses
// whether reads gather; the dedicated pause answers what the transport answers while it waits,
// leaving the clients' game data to the frame's read; and a ping read from the listening socket
// makes no data of its peer that still waits on the game data socket look old.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "RawTransportPeer.h"

using namespace vosk::zarn::io;
using namespace transport_test;

namespace {

// The production clock, which the test can move ahead (so that a ping falls due at once).
class SkippingClock final : public vosk::zarn::Clock {
public:
    int64_t nanoseconds() const override { return vosk::zarn::monotonicClock().nanoseconds() + mSkip; }
    void pass(double seconds) const override { vosk::zarn::monotonicClock().pass(seconds); }
    bool passesByItself() const override { return true; }
    void skip(double seconds) const { mSkip += static_cast<int64_t>(seconds * 1e9); }

private:
    mutable int64_t mSkip = 0;
};

}  // namespace

namespace {

// The peer joins through the handshake, as a client does, the clock moved on by `pass`; the server
// then pings it only at its interval.
void connectPeer(NetServer* server, RawPeer& peer, const std::function<void(int)>& pass) {
    ASSERT_EQ(joinRaw(server, pass, peer), 0);
    ASSERT_EQ(server->getNumberOfLiveConnections(), 1u);
    // What the handshake left (the answers to its last pings) is read.
    _serverSingleThreadedTick(server, 0.005f);
    kindsArrived(peer);
}

// A server on the test's clock with one raw peer that joined through the handshake.
template <class TestClock>
struct JoinedPeer {
    Fixture fixture;
    TestClock clock;
    ServerRef server;
    std::optional<RawPeer> peer;
    void join() {
        server->setClock(clock);
        ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
        peer.emplace(server->getLocalPort());
        ASSERT_NO_FATAL_FAILURE(connectPeer(server.server, *peer, [this](int ms) { clock.skip(ms / 1000.0); }));
    }
    // The frame's read of the game port, and one wait of the dedicated pause (of 20 ms).
    void frameRead() { _serverSingleThreadedTick(server.server, 0.0f); }
    void pause() { _serverPauseTick(server.server, 0.02f); }
    // The blocks the server took in since the last look.
    std::vector<std::string> blocks() {
        std::vector<std::string> taken;
        int id = -1;
        unsigned char block[kMaxPacketSize];
        uint32_t length = 0;
        for (PResult r; (r = server->receive(id, block, length)) != PRNoPacket;)
            if (r == PROk) taken.emplace_back(reinterpret_cast<const char*>(block), length);
        return taken;
    }
};

}  // namespace

// On a clock that passes by itself, when the caller asks for it, what comes in the moments after a
// read (one right after another) gathers and is read together at their end, within the wait that
// comes then; each datagram keeps the time it came, so a round trip that ends while datagrams
// gather is not lengthened by the gathering.
TEST(NetServer, DatagramsGatheredAfterAReadKeepTheTimeTheyCame) {
    JoinedPeer<SkippingClock> joined;
    ASSERT_NO_FATAL_FAILURE(joined.join());
    auto& clock = joined.clock;
    ServerRef& server = joined.server;
    RawPeer& peer = *joined.peer;

    // The peer's ping ends the wait; the server's own ping, due now, goes out in the same pass.
    clock.skip(NetServer::kPingInterval / 1000.0 + 0.5);
    const std::vector<unsigned char> ping = peerPing(0);
    const auto beforePass = SteadyClock::now();
    peer.send(ping.data(), kPingRequestSize);
    _serverSingleThreadedTick(server.server, 1.0f, true);
    // Read as it comes; the next one, right after it, is followed by a gathering.
    peer.send(ping.data(), kPingRequestSize);
    _serverSingleThreadedTick(server.server, 1.0f, true);
    std::vector<unsigned char> theirs;
    unsigned char buffer[2048];
    for (int n; (n = peer.socket.receive(buffer, sizeof(buffer))) > 0;)
        if (n == static_cast<int>(kPingRequestSize) && packetKind(buffer) == KindPingRequest)
            theirs.assign(buffer, buffer + n);
    ASSERT_EQ(theirs.size(), kPingRequestSize);

    // The answer comes at once; it is read at the end of the gathering, in the next wait (or, where
    // the two reads before came too far apart to gather, by the frame's read that follows).
    std::vector<unsigned char> answer(kPingResponseSize, 0);
    PacketHeader h;
    h.sourceId = 0;
    h.kind = KindPingResponse;
    h.write(answer.data());
    putU32(answer.data() + 8, getU32(theirs.data() + 8));
    const uint32_t received = server->getDatagramsReceived();
    peer.send(answer.data(), kPingResponseSize);
    const auto answered = SteadyClock::now();
    _serverSingleThreadedTick(server.server, 1.0f, true);
    _serverSingleThreadedTick(server.server, 0.0f);
    EXPECT_EQ(server->getDatagramsReceived(), received + 1);
    int ms = -1;
    ASSERT_TRUE(server->getPing(0, ms));
    // The round trip lies within the time from before the server's pass to the answer's send, in the
    // whole milliseconds of the transport's timer: both ends of the sample are cut to a millisecond,
    // and the answer arrives a little after it was sent, so one millisecond more than the time rounded up.
    const auto bound =
        static_cast<long long>(std::ceil(std::chrono::duration<double, std::milli>(answered - beforePass).count())) + 1;
    EXPECT_LE(ms, bound);
    EXPECT_GE(ms, 0);
}

namespace {

// A clock that passes by itself, as the production clock does (so that reads may gather), whose
// time moves only when the test moves it: a gathering ends exactly when the test says.
class StillClock final : public vosk::zarn::Clock {
public:
    int64_t nanoseconds() const override { return mTime.nanoseconds(); }
    void pass(double seconds) const override { mTime.advanceSeconds(seconds); }
    bool passesByItself() const override { return true; }
    void advanceMilliseconds(int64_t ms) const { mTime.advanceMilliseconds(ms); }
    void skip(double seconds) const { mTime.advanceSeconds(seconds); }

private:
    vosk::zarn::ManualClock mTime;
};

}  // namespace

// Gathering is the caller's choice: a tick reads a datagram as soon as it is there unless it asks
// to gather, and then what comes after a read (one that followed another within two gatherings)
// waits for the gathering's end (2 ms of the clock); a tick that does not ask ends a gathering
// under way and reads at once. A datagram that comes alone, long after the last, is read as it
// comes, and no gathering follows it. A gathering's read is owed to the first tick after its end.
TEST(NetServer, ReadsGatherOnlyWhenTheCallerAsks) {
    JoinedPeer<StillClock> joined;
    ASSERT_NO_FATAL_FAILURE(joined.join());
    auto& clock = joined.clock;
    ServerRef& server = joined.server;
    RawPeer& peer = *joined.peer;

    struct Case {
        bool firstGathers, secondGathers;
        bool readAtOnce;  // the datagram after the first read is read by the next tick
    };
    const Case cases[] = {{false, false, true}, {true, true, false}, {true, false, true}, {false, true, true}};
    const std::vector<unsigned char> ping = peerPing(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first gathers " << c.firstGathers << ", second " << c.secondGathers);
        clock.advanceMilliseconds(10);  // the last case's gathering is over
        const uint32_t before = server->getDatagramsReceived();
        for (int alone = 0; alone < 2; ++alone) {  // alone, then right after the last read
            peer.send(ping.data(), kPingRequestSize);
            _serverSingleThreadedTick(server.server, 1.0f, c.firstGathers);  // the wait ends on it
            ASSERT_EQ(server->getDatagramsReceived(), before + 1 + alone);
        }
        peer.send(ping.data(), kPingRequestSize);
        _serverSingleThreadedTick(server.server, 0.05f, c.secondGathers);
        EXPECT_EQ(server->getDatagramsReceived(), before + (c.readAtOnce ? 3 : 2));
        if (c.readAtOnce) continue;
        clock.advanceMilliseconds(2);  // the gathering's end: what came is read
        _serverSingleThreadedTick(server.server, 0.05f, true);
        EXPECT_EQ(server->getDatagramsReceived(), before + 3);
    }

    // What comes in a gathering is read by the first tick after its end, however late that tick
    // comes: also an answer, which comes to the game data socket that the wait does not watch.
    clock.advanceMilliseconds(10);
    for (int alone = 0; alone < 2; ++alone) {
        peer.send(ping.data(), kPingRequestSize);
        _serverSingleThreadedTick(server.server, 1.0f, true);
    }
    kindsArrived(peer);
    const uint32_t before = server->getDatagramsReceived();
    const std::vector<unsigned char> data = dataDatagram(0, 1, 0, 0, "in the gathering");
    peer.send(data.data(), static_cast<uint32_t>(data.size()));
    clock.advanceMilliseconds(5);  // past the gathering's end before the tick comes
    _serverSingleThreadedTick(server.server, 1.0f, true);
    EXPECT_EQ(server->getDatagramsReceived(), before + 1);
}

// The dedicated pause reads and answers what comes while it waits: a ping there at its start
// (after a frame's read that found datagrams or one that found none) is answered by the pause's
// first wait; a frame's read that found only game data, which the pause does not wait on, counts
// as one that found none. A ping that comes right after it is read at once too (a gathering
// follows only a read that came within two gatherings of the last), and one that comes in the
// gathering after that read waits for the gathering's end (2 ms of the clock), and is answered
// then, within the pause.
// After a read of more than one system call takes (a flood of forged ping requests from another
// address), what comes is read at once, without a gathering. A pause whose wait found the socket
// empty spares the next frame its read: what comes after it ends the next pause's wait at once.
TEST(NetServer, ThePauseAnswersWhatComesWhileItWaits) {
    JoinedPeer<StillClock> joined;
    ASSERT_NO_FATAL_FAILURE(joined.join());
    auto& clock = joined.clock;
    ServerRef& server = joined.server;
    RawPeer& peer = *joined.peer;
    const std::vector<unsigned char> ping = peerPing(0);
    auto frameRead = [&] { joined.frameRead(); };
    auto pause = [&] { joined.pause(); };
    const std::vector<uint8_t> none, answer{KindPingResponse};
    const std::vector<unsigned char> data = dataDatagram(0, 1, 0, 0, "data");
    enum class Found { Nothing, APing, GameData };
    for (const Found found : {Found::Nothing, Found::APing, Found::GameData}) {
        SCOPED_TRACE(testing::Message() << "what the frame's read before the pause found: " << static_cast<int>(found));
        clock.advanceMilliseconds(10);  // the last case's gathering is over
        frameRead();
        if (found == Found::APing) peer.send(ping.data(), kPingRequestSize);
        if (found == Found::GameData) peer.send(data.data(), static_cast<uint32_t>(data.size()));
        if (found != Found::Nothing) frameRead();
        kindsArrived(peer);
        const uint32_t before = server->getDatagramsReceived();
        // Right after the frame's read that found a ping, the first read already gathers after it.
        const uint32_t atOnce = found == Found::APing ? 1 : 2;
        for (uint32_t alone = 0; alone < atOnce; ++alone) {
            peer.send(ping.data(), kPingRequestSize);
            pause();
            EXPECT_EQ(server->getDatagramsReceived(), before + 1 + alone);
            EXPECT_EQ(kindsArrived(peer), answer);
        }
        peer.send(ping.data(), kPingRequestSize);
        pause();  // the gathering: sleeps (the clock stands) and reads nothing
        EXPECT_EQ(server->getDatagramsReceived(), before + atOnce);
        clock.advanceMilliseconds(2);
        pause();
        EXPECT_EQ(server->getDatagramsReceived(), before + atOnce + 1);
        EXPECT_EQ(kindsArrived(peer), answer);
    }

    // A flood of forged ping requests from another address, more than one read takes.
    RawPeer flood(server->getLocalPort(), nullptr, "127.0.0.2");
    clock.advanceMilliseconds(10);
    for (int i = 0; i < 300; ++i) flood.send(ping.data(), kPingRequestSize);
    uint32_t before = server->getDatagramsReceived();
    pause();
    EXPECT_EQ(server->getDatagramsReceived(), before + 300);
    peer.send(ping.data(), kPingRequestSize);
    pause();  // no gathering after it: read at once
    EXPECT_EQ(server->getDatagramsReceived(), before + 301);
    EXPECT_EQ(kindsArrived(peer), answer);

    clock.advanceMilliseconds(10);
    frameRead();  // found nothing
    pause();      // found the socket empty
    before = server->getDatagramsReceived();
    peer.send(ping.data(), kPingRequestSize);
    frameRead();
    EXPECT_EQ(server->getDatagramsReceived(), before);
    pause();
    EXPECT_EQ(server->getDatagramsReceived(), before + 1);
    EXPECT_EQ(kindsArrived(peer), answer);
}

// The pause waits for what the transport answers alone: a joined peer's game data that comes
// during the pause neither ends its wait nor is read by it, and the frame's read takes it in, so
// that clients whose data comes apart wake the pause no more than clients whose data comes
// together. A ping request ends the wait at once, and that wake reads the game data waiting too,
// that data first: the ping carries the peer's sequence, and taken first it would make the data
// sent before it look old. A flood of game data (forged acknowledgements from another address,
// more than a full server's clients send between two frames) that a frame's read finds makes the
// pauses read the game data as it comes, until a frame's read finds no more than they send.
TEST(NetServer, ThePauseLeavesGameDataToTheFrame) {
    JoinedPeer<StillClock> joined;
    ASSERT_NO_FATAL_FAILURE(joined.join());
    ServerRef& server = joined.server;
    RawPeer& peer = *joined.peer;
    auto blocks = [&] { return joined.blocks(); };
    const std::vector<std::string> none;
    joined.clock.advanceMilliseconds(10);
    joined.frameRead();
    blocks();
    kindsArrived(peer);

    uint32_t before = server->getDatagramsReceived();
    const std::vector<unsigned char> first = dataDatagram(0, 1, 0, 0, "first");
    peer.send(first.data(), static_cast<uint32_t>(first.size()));
    joined.pause();
    EXPECT_EQ(server->getDatagramsReceived(), before);
    EXPECT_EQ(blocks(), none);
    joined.frameRead();
    EXPECT_EQ(server->getDatagramsReceived(), before + 1);
    EXPECT_EQ(blocks(), std::vector<std::string>{"first"});

    // Data, then a ping that says the peer's data went as far as it: both are read by the wake.
    const std::vector<unsigned char> second = dataDatagram(0, 2, 0, 0, "second");
    std::vector<unsigned char> ping = peerPing(0);
    stampSequence(ping.data(), 2);
    ping[12] = 1;
    joined.clock.advanceMilliseconds(10);
    peer.send(second.data(), static_cast<uint32_t>(second.size()));
    peer.send(ping.data(), kPingRequestSize);
    joined.pause();
    EXPECT_EQ(server->getDatagramsReceived(), before + 3);
    EXPECT_EQ(blocks(), std::vector<std::string>{"second"});
    EXPECT_EQ(kindsArrived(peer), std::vector<uint8_t>{KindPingResponse});

    // The flood: the pauses leave it until a frame's read finds it, and then read it as it comes.
    RawPeer flood(server->getLocalPort(), nullptr, "127.0.0.2");
    unsigned char forged[kConnectAcceptAckSize];
    buildConnectAcceptAck(forged, 0);
    constexpr uint32_t kFlood = 600;
    auto sendFlood = [&] {
        for (uint32_t i = 0; i < kFlood; ++i) flood.send(forged, kConnectAcceptAckSize);
    };
    joined.clock.advanceMilliseconds(10);
    before = server->getDatagramsReceived();
    sendFlood();
    joined.pause();
    EXPECT_EQ(server->getDatagramsReceived(), before);
    joined.frameRead();
    EXPECT_EQ(server->getDatagramsReceived(), before + kFlood);
    sendFlood();
    joined.pause();
    EXPECT_EQ(server->getDatagramsReceived(), before + 2 * kFlood);
    joined.frameRead();
    joined.pause();      // the flood is over
    joined.frameRead();  // a frame that brought nothing
    const std::vector<unsigned char> third = dataDatagram(0, 3, 0, 0, "third");
    peer.send(third.data(), static_cast<uint32_t>(third.size()));
    joined.pause();
    EXPECT_EQ(server->getDatagramsReceived(), before + 2 * kFlood);
    joined.frameRead();
    EXPECT_EQ(server->getDatagramsReceived(), before + 2 * kFlood + 1);
    EXPECT_EQ(blocks(), std::vector<std::string>{"third"});
}

// A ping that says the peer's data went as far as sequence s, read from the listening socket before
// that data came to the game data socket beside it: the ping moves nothing (the catch-up comes with
// the echo of the probe it draws), so the data is taken when it comes, and nothing counts as lost.
TEST(NetServer, APingReadBeforeTheDataSentBeforeItLeavesThatData) {
    JoinedPeer<StillClock> joined;
    ASSERT_NO_FATAL_FAILURE(joined.join());
    RawPeer& peer = *joined.peer;
    const vosk::zarn::io::SWConnection* c = joined.server->getConnection(0);
    ASSERT_NE(c, nullptr);
    const std::vector<std::string> none;
    // A ping that asks for a catch-up (anyone could write the player's address on one) moves
    // nothing: the server answers it; data sent before it is still taken when it comes.
    std::vector<unsigned char> ping = peerPing(0);
    stampSequence(ping.data(), 5);
    ping[12] = 1;
    joined.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
    peer.send(ping.data(), kPingRequestSize);
    joined.pause();
    EXPECT_EQ(kindsArrived(peer), std::vector<uint8_t>{KindPingResponse});
    EXPECT_EQ(c->mLastReceivedSequence, 0u);
    const std::vector<unsigned char> data = dataDatagram(0, 1, 0, 0, "sent before the ping");
    peer.send(data.data(), static_cast<uint32_t>(data.size()));
    joined.clock.advanceMilliseconds(10);
    joined.frameRead();
    EXPECT_EQ(joined.blocks(), std::vector<std::string>{"sent before the ping"});
    EXPECT_EQ(c->mNumLost, 0u);
}
