#pragma once
// One transport peer: sequence numbers, the send window, acknowledgement of the peer's datagrams,
// the delivered/lost verdict of every data datagram sent, round trips and statistics.
#include <cstdint>
#include <cstddef>
#include <memory>

#include "Engine/Core/WindowedCount.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/PacketBuffers.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "Engine/IoNetworkProtocolNew/U32Timer.h"

namespace vosk::zarn::io {

struct CONNSTATSENTRY {
    float bytesSentPerSec = 0, bytesReceivedPerSec = 0, packetsSentPerSec = 0, packetsReceivedPerSec = 0,
          packetsLostPerSec = 0, packetsNotifiedLostPerSec = 0;
    uint32_t lastRoundTrip = 0;
    void reset() { *this = CONNSTATSENTRY(); }
};

struct ConnectionStatus {
    float bytesSentPerSec = 0, bytesReceivedPerSec = 0, packetsSentPerSec = 0, packetsReceivedPerSec = 0,
          packetsNotifiedLostPerSec = 0, packetsLostPerSec = 0;
    uint32_t ping = 0;
    void fill(const CONNSTATSENTRY& e) {
        bytesSentPerSec = e.bytesSentPerSec;
        bytesReceivedPerSec = e.bytesReceivedPerSec;
        packetsSentPerSec = e.packetsSentPerSec;
        packetsReceivedPerSec = e.packetsReceivedPerSec;
        packetsNotifiedLostPerSec = e.packetsNotifiedLostPerSec;
        packetsLostPerSec = e.packetsLostPerSec;
        ping = e.lastRoundTrip;
    }
};

enum ConnectionState : int32_t { ConnIdle = 0, ConnPending = 1, ConnConnected = 2 };

// The delivery statuses not yet asked for, oldest first: a ring of bits that, full, gives up
// its oldest for the next.
class DeliveryStatuses {
public:
    static constexpr size_t kCapacity = 4096;
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear() { mHead = mCount = 0; }
    void push(bool delivered) {
        if (mCount == kCapacity) popFront();
        const size_t at = (mHead + mCount) & (kCapacity - 1);
        const uint64_t bit = uint64_t(1) << (at & 63);
        mBits[at >> 6] = delivered ? mBits[at >> 6] | bit : mBits[at >> 6] & ~bit;
        ++mCount;
    }
    bool front() const { return (mBits[mHead >> 6] >> (mHead & 63) & 1u) != 0; }
    void popFront() {
        mHead = (mHead + 1) & (kCapacity - 1);
        --mCount;
    }

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0);
    uint64_t mBits[kCapacity / 64] = {};
    size_t mHead = 0, mCount = 0;
};

class SWConnection {
public:
    static constexpr int kStatsRingSize = 10;
    static constexpr uint32_t kRecvQueueSize = 256;
    static constexpr uint32_t kSendBufferSize = 32;
    static constexpr uint32_t kSendWindow = 30;
    // Delivery statuses kept for the owner; beyond this the oldest give way.
    static constexpr size_t kMaxDeliveryStatuses = DeliveryStatuses::kCapacity;

    explicit SWConnection(const vosk::zarn::Clock& clock = vosk::zarn::monotonicClock());
    ~SWConnection();
    SWConnection(const SWConnection&) = delete;
    SWConnection& operator=(const SWConnection&) = delete;

    void reset();
    void setConnectionId(int id) { mConnectionId = id; }
    int getConnectionId() const { return mConnectionId; }
    void setPeerAddress(const vosk::network::ISocket::Address& address) { mPeerAddress = address; }
    const vosk::network::ISocket::Address& getPeerAddress() const { return mPeerAddress; }

    PResult addPacketToSendBuffer(const unsigned char* bytes, uint32_t length, uint32_t flags);
    PResult send(vosk::network::ISocket* socket);
    // False when the acknowledgement claims datagrams that were never sent; from then on every
    // acknowledgement is refused until reset (see ackRefused).
    bool confirmPacket(uint32_t ackSequence, uint32_t mask);
    bool ackRefused() const { return mAckRefused; }
    // Whether the acknowledgement claims datagrams that were never sent, as confirmPacket would refuse
    // it: the server then drops the datagram that carries it, which changes nothing and closes
    // nothing. The refusal's two lines are written the first time, every one is counted.
    bool claimsUnsent(uint32_t ackSequence);
    uint32_t claimsDropped() const { return mClaimsDropped; }
    bool getPacketDeliveryStatus(bool& delivered);
    bool addPacketToRecvQueue(const Packet& packet) { return mRecvQueue.insert(packet); }
    PResult getPacketFromRecvQueue(unsigned char* out, uint32_t* outLength);
    // The same outcome, with the block left in its slot: `block` points at it until the queue
    // takes another datagram.
    PResult takeFromRecvQueue(const unsigned char*& block, uint32_t& length) {
        Packet* p = mRecvQueue.getFront();
        if (p == nullptr) return PRNoPacket;
        if (p->event != PROk) {
            PResult event = p->event;
            mRecvQueue.popFront();
            return event;
        }
        // The block length must lie inside the datagram and the block must not be empty.
        if (uint64_t(p->readPos) + 2 > p->length) {
            mRecvQueue.popFront();
            return PRFailed;
        }
        uint32_t n = getU16(p->data + p->readPos);
        if (n == 0 || uint64_t(p->readPos) + 2 + n > p->length) {
            mRecvQueue.popFront();
            return PRFailed;
        }
        // Popped, the slot keeps its bytes until the queue is filled into it again.
        block = p->data + p->readPos + 2;
        length = n;
        mRecvQueue.popFront();
        return PROk;
    }
    bool recvQueueEmpty() const { return mRecvQueue.empty(); }
    PResult sendPingRequest(const PingRequestPacket& ping, vosk::network::ISocket* socket);
    PResult sendPingResponse(const PingResponsePacket& pong, vosk::network::ISocket* socket);
    // Answers the ping request datagram `p` (its length checked by the caller): catches up the
    // sequence when the peer asks for it and `catchUp` allows it, takes the acknowledgements it
    // carries (`ackOk`: whether they were accepted) and sends the response from `sourceId` stamped
    // `responderTime`. A send that fails is reported and stored as the event PRSocketFailed. The
    // server takes no catch-up from a ping (anyone can write a player's address on one): it probes,
    // and takes the one that the echo carries.
    PResult answerPingRequest(const unsigned char* p, uint8_t sourceId, uint32_t responderTime,
                              vosk::network::ISocket* socket, bool* ackOk, bool catchUp = true);
    // Takes the ping response datagram `p` (its length checked): sequence catch-up, the
    // acknowledgements and the round trip up to `now`. Returns whether the acknowledgements were accepted.
    bool takePingResponse(const unsigned char* p, uint32_t now);
    // The server's ping requests carry, where the peer's own carry its time, the time they were sent
    // masked with the connection's proof key (drawn for it at random): what the peer echoes shows
    // that it read them, which a sender that reads nothing cannot guess. sendProbe sends one
    // stamped `now`; takeProbeResponse takes the response `p` (its length checked) as
    // takePingResponse does, but counts a round trip only for an echo of one of the last
    // kProbesKept probes; only such an echo's acknowledgement and catch-up are taken.
    PResult sendProbe(uint32_t now, vosk::network::ISocket* socket);
    // The time the probe that the response `p` echoes was sent, false when it echoes none of the last
    // kProbesKept: such a response changes nothing.
    bool echoedProbe(const unsigned char* p, uint32_t& sentAt) const;
    bool takeProbeResponse(const unsigned char* p, uint32_t now);
    // Back to a new connection's state for another peer, its buffers kept.
    void recycle();
    void updateStats();
    bool getConnectionStats(CONNSTATSENTRY* out) const;

    // The receive procedure for a data datagram (header already checked to be present).
    // Returns PROk (queued), PRIgnored (duplicate or old) or PRRecvBufferOverflow; `ackRefused`
    // tells whether the acknowledgement it carried was refused by confirmPacket.
    PResult receiveData(const unsigned char* datagram, uint32_t length, uint32_t receiveTime, bool* ackRefused);
    // Sequence catch-up from a ping whose sequence-valid byte is 1: PROk or PRIgnored.
    PResult catchUpSequence(uint32_t sequence);
    // Stores a connection event in the receive queue (lost when the queue is full).
    bool storeEvent(PResult event);
    // A round-trip sample in milliseconds.
    void addRoundTrip(uint32_t sample);

    // ---- Fields the owner reads and writes ----
    int32_t mConnectionState = ConnIdle;
    uint32_t mLastHeard = 0;
    // The round trip the handshake's proof measured (coarse: its probes' windows), until the
    // connection's own probes measure one.
    uint32_t mProofRoundTrip = 0;
    // The accepts sent to the peer in the one-second window that began then (see NetServer::sendAccept).
    vosk::zarn::WindowedCount<uint32_t> mAccepts;  // the accepts of its requests' second
    bool mInvalidKindSaid = false;                 // a datagram of an unknown kind was reported
    // The game told the transport that the client answered its first message (NetServer::markJoined).
    bool mJoined = false;
    uint32_t mLastPingSent = 0;
    // See sendProbe: the key, the times of the last probes (the latest at mProbeNext - 1, a ring)
    // and how many of them were sent (at most kProbesKept): 24 s of them at the ping interval.
    static constexpr uint32_t kProbesKept = 8;
    uint32_t mProofKey = 0;
    uint32_t mProbeTimes[kProbesKept] = {};
    uint32_t mProbesSent = 0, mProbeNext = 0;
    uint32_t mLastRoundTrip = 0, mMinRoundTrip = 0xFFFFFFFFu, mRoundTripSum = 0, mRoundTripCount = 0, mMaxRoundTrip = 0;
    bool mStatsEnabled = true;
    uint32_t mNumSent = 0, mNumConfirmed = 0, mNumReceived = 0, mNumAccepted = 0, mBytesSent = 0, mBytesReceived = 0,
             mNumLost = 0, mNumNotifiedLost = 0;
    uint32_t mSendWindowFull = 0;
    uint32_t mNextSequence = 1;
    uint32_t mLastReceivedSequence = 0;
    uint32_t mLastConfirmedSequence = 0;
    int32_t mLastSentSequence = -1;
    uint32_t mAckMask = 0;

    uint32_t getConnectedTime() const { return mConnectedClock.getTime(); }
    uint32_t sendBufferSize() const { return mSendBuffer.size(); }
    uint32_t recvQueueSize() const { return mRecvQueue.size(); }
    size_t pendingStatuses() const { return mDeliveryStatus.size(); }

private:
    // Fills in the header and the last byte of the ping datagram `p` and sends it.
    PResult sendPing(unsigned char* p, uint32_t size, uint8_t sourceId, PacketKind kind,
                     vosk::network::ISocket* socket);

    std::unique_ptr<CONNSTATSENTRY[]> mStatsRing;
    float mPrevTotals[6] = {};
    uint32_t mLastStatsTime = 0;
    int mRingIndex = 0;
    PacketQueue mRecvQueue{kRecvQueueSize};
    PacketBuffer mSendBuffer{kSendBufferSize};
    int32_t mConnectionId = -1;
    vosk::network::ISocket::Address mPeerAddress;
    U32Timer mConnectedClock;
    DeliveryStatuses mDeliveryStatus;
    bool mAckRefused = false;
    bool mClaimSaid = false;
    uint32_t mClaimsDropped = 0;
};

}  // namespace vosk::zarn::io
