/*
 * Keeps one end of a datagram connection whose sequence numbers run modulo 64. Outgoing blocks are
 * framed by addPacketToSendBuffer, and send passes them to the socket while the unconfirmed span
 * fits the window. Incoming datagrams enter through receiveData, which notes arrivals in mAckMask;
 * data and ping headers carry that mask back, and confirmPacket turns the peer's mask into
 * delivered or lost statuses in sending order. Lost data is reported, not sent again. The
 * connection id must be set before data can be queued.
 */
#include "Engine/IoNetworkProtocolNew/SWConnection.h"

#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::io {

using vosk::network::ISocket;

SWConnection::SWConnection(const vosk::zarn::Clock& clock) : mConnectedClock(clock) {
    // A container that got no memory has capacity 0 and so counts as full from the start: the
    // object still exists, but adding to it gives an overflow result.
    if (mRecvQueue.capacity() == 0) streamError() << "Failed to create recv queue";
    if (mSendBuffer.capacity() == 0) streamError() << "Failed to create send buffer";
    reset();
}

SWConnection::~SWConnection() {
    // A connection that was never connected has nothing to tell; one whose statistics are off
    // writes none.
    if (mConnectionId < 0 || !mStatsEnabled) return;
    formatDebug("~Connection %d", mConnectionId);
    formatDebug("%s", "");
    formatDebug("Connection Stats %d", mConnectionId);
    formatDebug("Num Packets Sent %d", static_cast<int>(mNumSent));
    formatDebug("Num Bytes Sent %d", static_cast<int>(mBytesSent));
    formatDebug("Total Num Packets Received %d", static_cast<int>(mNumReceived));
    formatDebug("Num Packets Accepted %d", static_cast<int>(mNumAccepted));
    formatDebug("Num Bytes Received %d", static_cast<int>(mBytesReceived));
    formatDebug("%s", "");
    formatDebug("Num Packets Lost %d", static_cast<int>(mNumLost));
    formatDebug("Num Packets Notified Lost %d", static_cast<int>(mNumNotifiedLost));
    // The middle figure is the mean, sum over count; without samples the division would be by
    // zero.
    if (mRoundTripCount > 0)
        formatDebug("max-med-min latency [mS] (%d - %d - %d)", static_cast<int>(mMaxRoundTrip),
                    static_cast<int>(mRoundTripSum / mRoundTripCount), static_cast<int>(mMinRoundTrip));
    uint32_t ms = mConnectedClock.getTime();
    formatDebug("Time connected %f", ms / 1000.0);
    // Despite its name this factor turns a total into a rate per second: 3000 bytes in 2000 ms
    // give 3000 * 0.5 = 1500. A connection time of 0 ms yields rates of 0.
    double perMs = ms ? 1000.0 / ms : 0.0;
    formatDebug("Sent Bytes/s %f", mBytesSent * perMs);
    formatDebug("Rcvd Bytes/s %f", mBytesReceived * perMs);
    formatDebug("Sent Packets/s %f", mNumSent * perMs);
    formatDebug("Rcvd Packets/s %f", mNumReceived * perMs);
    formatDebug("Acce Packets/s %f", mNumAccepted * perMs);
    formatDebug("Num Times sendwindow full\t%d", static_cast<int>(mSendWindowFull));
    formatDebug("%s", "");
}

// Starts counters, queues and sequence state over but leaves the connection id, state and probe
// data alone; recycle() clears those too.
void SWConnection::reset() {
    // The previous totals, the time of the last sample and the clock must start over together with
    // the counters, or updateStats would measure its first rates against the earlier run.
    for (float& t : mPrevTotals) t = 0;
    mLastStatsTime = 0;
    mNumSent = mNumConfirmed = mNumReceived = mNumAccepted = mBytesSent = mBytesReceived = mNumLost = mNumNotifiedLost =
        0;
    mSendWindowFull = 0;
    mLastRoundTrip = mRoundTripSum = mRoundTripCount = mMaxRoundTrip = 0;
    mMinRoundTrip = 0xFFFFFFFFu;
    mRecvQueue.clear();
    mSendBuffer.clear();
    mDeliveryStatus.clear();
    mAckRefused = false;
    // The first datagram carries 1 while the receiving side starts at 0, so it arrives with a gap
    // of 1; starting at 0 it would be taken for a duplicate.
    mNextSequence = 1;
    mLastReceivedSequence = 0;
    mLastConfirmedSequence = 0;
    // -1 lies outside the range 0 to 63 and marks that no data has gone out yet; sendPing tells
    // the peer so.
    mLastSentSequence = -1;
    mAckMask = 0;
    mConnectedClock.reset();
}

PResult SWConnection::addPacketToSendBuffer(const unsigned char* bytes, uint32_t length, uint32_t) {
    if (mConnectionId == -1) {
        formatDebug("connection ID must be set");
        return PRFailed;
    }
    // Added in 64 bits, since a length near the 32-bit limit would wrap around and pass the check.
    if (uint64_t(length) + kDataHeaderSize > kMaxPacketSize) {
        formatDebug("Packet to big %d, packet splitting is not supported.", static_cast<int>(length));
        return PRPacketTooBig;
    }
    if (length > 0 && bytes == nullptr) return PRFailed;
    // The datagram is put together in the send buffer's own slot.
    Packet* slot = mSendBuffer.backToFill();
    if (slot == nullptr) return PRSendBufferOverflow;
    // The acknowledgement fields stay at their defaults here; send() stamps them when the datagram
    // leaves, so they are current even after a long wait in the buffer.
    PacketHeader h;
    h.sourceId = static_cast<uint8_t>(mConnectionId);
    h.sequence = static_cast<uint8_t>(mNextSequence & 63u);
    h.kind = KindData;
    h.write(slot->data);
    putU16(slot->data + 7, length);
    if (length) std::memcpy(slot->data + kDataHeaderSize, bytes, length);
    slot->sequence = mNextSequence & 63u;
    // The read position points at the block's 16-bit length, which sits between the header and the
    // payload.
    slot->readPos = kHeaderSize;
    slot->receiveTime = 0;
    slot->length = length + kDataHeaderSize;
    mSendBuffer.pushFilled();
    // Advanced only once the datagram is queued: a refused block uses up no number, which the peer
    // would otherwise count as lost.
    ++mNextSequence;
    return PROk;
}

// Sends from the front until the buffer is empty. When the window is full or the socket fails, the
// datagram stays at the front and the next call tries it again. PRSendBufferOverflow here means a
// full window, not a full buffer.
PResult SWConnection::send(ISocket* socket) {
    if (socket == nullptr) return PRInvalidParam;
    socket->setPeerAddress(mPeerAddress);
    while (Packet* p = mSendBuffer.getFront()) {
        // The distance is taken modulo 64 so that it survives the wrap: sequence 2 with 62
        // confirmed gives (2 - 62) & 63 = 4.
        if (((p->sequence - mLastConfirmedSequence) & 63u) > kSendWindow) {
            ++mSendWindowFull;
            return PRSendBufferOverflow;
        }
        stampAck(p->data, mLastReceivedSequence & 63u, mAckMask);
        if (!socket->send(p->data, static_cast<int>(p->length))) {
            formatDebug("SEND FAILED???");
            return PRSocketFailed;
        }
        mLastSentSequence = static_cast<int32_t>(p->sequence);
        ++mNumSent;
        mBytesSent += p->length;
        mSendBuffer.popFront();
    }
    updateStats();
    return PROk;
}

// Takes the peer's acknowledgement: bit 0 of the mask stands for ack itself, bit 1 for the one
// before it, and so on. With 62 confirmed and ack 1, n is 3 and bits 2, 1 and 0 settle 63, 0 and
// 1. False means the claim is refused, now or earlier.
bool SWConnection::confirmPacket(uint32_t ack, uint32_t mask) {
    if (mAckRefused) return false;
    uint32_t n = (ack - mLastConfirmedSequence) & 63u;
    // More than half the number range ahead means an older acknowledgement that arrived late; its
    // datagrams are already settled, so it is ignored without being an error.
    if (n > 31) return true;
    if (n == 0) {
        mLastConfirmedSequence = ack & 63u;
        return true;
    }
    // A peer that acknowledges datagrams never sent is broken or hostile: nothing of the claim is
    // taken, the refusal is reported once and sticks, and the owner closes the connection.
    if (uint64_t(mNumConfirmed) + n > mNumSent) {
        mAckRefused = true;
        streamWarning() << "numconfirmed > numSent nc: " << (uint64_t(mNumConfirmed) + n) << " ns: " << mNumSent;
        streamError() << "numconfirmed > numSent nc: " << (uint64_t(mNumConfirmed) + n) << " ns: " << mNumSent;
        return false;
    }
    mLastConfirmedSequence = ack & 63u;
    // Runs from the highest bit down, so the statuses are queued oldest datagram first and an
    // owner can match them to its blocks by order alone.
    for (uint32_t i = n; i-- > 0;) {
        // An owner that never asks for the statuses loses the oldest ones, not its memory.
        const bool delivered = (mask & (1u << i)) != 0;
        mDeliveryStatus.push(delivered);
        if (!delivered) ++mNumNotifiedLost;
        ++mNumConfirmed;
    }
    return true;
}

// Makes the same test as confirmPacket but leaves the confirmation state untouched, so the refusal
// does not stick. With 5 confirmed, 7 sent and n = 3, the claim reaches 8 and is counted as
// dropped. The log gets it once until recycle().
bool SWConnection::claimsUnsent(uint32_t ack) {
    const uint32_t n = (ack - mLastConfirmedSequence) & 63u;
    if (n == 0 || n > 31 || uint64_t(mNumConfirmed) + n <= mNumSent) return false;
    ++mClaimsDropped;
    if (!mClaimSaid) {
        mClaimSaid = true;
        streamWarning() << "numconfirmed > numSent nc: " << (uint64_t(mNumConfirmed) + n) << " ns: " << mNumSent;
        streamError() << "numconfirmed > numSent nc: " << (uint64_t(mNumConfirmed) + n) << " ns: " << mNumSent;
    }
    return true;
}

// Hands out one status per call, in sending order; on false nothing is waiting and `delivered` is
// left as it was.
bool SWConnection::getPacketDeliveryStatus(bool& delivered) {
    if (mDeliveryStatus.empty()) return false;
    delivered = mDeliveryStatus.front();
    mDeliveryStatus.popFront();
    return true;
}

PResult SWConnection::getPacketFromRecvQueue(unsigned char* out, uint32_t* outLength) {
    const unsigned char* block = nullptr;
    uint32_t n = 0;
    const PResult r = takeFromRecvQueue(block, n);
    if (r != PROk) return r;
    // The size of `out` is not passed in, so it must have room for the whole block; with null only
    // the length is reported.
    if (out) std::memcpy(out, block, n);
    if (outLength) *outLength = n;
    return PROk;
}

// A ping carries the connection's current sequence and acknowledgements in its header and, in
// its last byte, whether any data datagram has gone out yet.
PResult SWConnection::sendPing(unsigned char* p, uint32_t size, uint8_t sourceId, PacketKind kind, ISocket* socket) {
    PacketHeader h;
    h.sourceId = sourceId;
    // Before any data has gone out this yields 63 (-1 & 63), a number without meaning; the flag in
    // the last byte tells the peer not to use it.
    h.sequence = static_cast<uint8_t>(mLastSentSequence & 63);
    h.ackSequence = static_cast<uint8_t>(mLastReceivedSequence & 63u);
    h.kind = kind;
    h.ackMask = mAckMask;
    h.write(p);
    p[size - 1] = mLastSentSequence != -1 ? 1 : 0;
    socket->setPeerAddress(mPeerAddress);
    if (!socket->send(p, static_cast<int>(size))) {
        formatDebug("send failed");
        return PRSocketFailed;
    }
    return PROk;
}

PResult SWConnection::sendPingRequest(const PingRequestPacket& ping, ISocket* socket) {
    if (socket == nullptr) return PRInvalidParam;
    unsigned char p[kPingRequestSize] = {};
    putU32(p + 8, ping.time);
    return sendPing(p, kPingRequestSize, ping.sourceId, KindPingRequest, socket);
}

PResult SWConnection::sendPingResponse(const PingResponsePacket& pong, ISocket* socket) {
    if (socket == nullptr) return PRInvalidParam;
    unsigned char p[kPingResponseSize] = {};
    putU32(p + 8, pong.echoedTime);
    putU32(p + 12, pong.responderTime);
    return sendPing(p, kPingResponseSize, pong.sourceId, KindPingResponse, socket);
}

PResult SWConnection::answerPingRequest(const unsigned char* p, uint8_t sourceId, uint32_t responderTime,
                                        ISocket* socket, bool* ackOk, bool catchUp) {
    PacketHeader h = PacketHeader::read(p);
    // The flag is checked first because the header's sequence counts only once the peer has sent
    // data.
    if (p[12] == 1 && catchUp) catchUpSequence(h.sequence);
    *ackOk = confirmPacket(h.ackSequence, h.ackMask);
    PingResponsePacket pong;
    pong.sourceId = sourceId;
    pong.echoedTime = getU32(p + 8);
    pong.responderTime = responderTime;
    // A null socket fails here as well. The event is queued so that the owner also learns of the
    // failure when it reads the receive queue; *ackOk is already set by then.
    if (sendPingResponse(pong, socket) != PROk) {
        formatDebug("Failed to send ping response, closing connection");
        storeEvent(PRSocketFailed);
        return PRSocketFailed;
    }
    return PROk;
}

bool SWConnection::takePingResponse(const unsigned char* p, uint32_t now) {
    PacketHeader h = PacketHeader::read(p);
    if (p[16] == 1) catchUpSequence(h.sequence);
    bool ok = confirmPacket(h.ackSequence, h.ackMask);
    // Unsigned subtraction gives the right round trip even if the millisecond clock wrapped in
    // between.
    addRoundTrip(now - getU32(p + 8));
    return ok;
}

// Sends a ping whose time is masked with mProofKey and remembers the plain time. For example, time
// 0x03E8 with key 0x0F0F travels as 0x0CE7, and the same XOR in echoedProbe brings back 0x03E8.
PResult SWConnection::sendProbe(uint32_t now, ISocket* socket) {
    if (socket == nullptr) return PRInvalidParam;
    unsigned char p[kPingRequestSize] = {};
    putU32(p + 8, now ^ mProofKey);
    mProbeTimes[mProbeNext] = now;
    // The times form a ring in which a new probe replaces the oldest, so an answer to a probe that
    // has dropped out no longer matches.
    mProbeNext = (mProbeNext + 1) % kProbesKept;
    if (mProbesSent < kProbesKept) ++mProbesSent;
    mLastPingSent = now;
    return sendPing(p, kPingRequestSize, 0, KindPingRequest, socket);
}

bool SWConnection::echoedProbe(const unsigned char* p, uint32_t& sentAt) const {
    sentAt = getU32(p + 8) ^ mProofKey;
    // Only slots that were filled are compared; the zeros in the others would otherwise match a
    // decoded time of 0.
    for (uint32_t i = 0; i < mProbesSent; ++i)
        if (mProbeTimes[i] == sentAt) return true;
    return false;
}

bool SWConnection::takeProbeResponse(const unsigned char* p, uint32_t now) {
    uint32_t sentAt = 0;
    // An answer matching no remembered probe changes nothing, and true is returned because no
    // acknowledgement was refused.
    if (!echoedProbe(p, sentAt)) return true;
    PacketHeader h = PacketHeader::read(p);
    if (p[16] == 1) catchUpSequence(h.sequence);
    const bool ok = confirmPacket(h.ackSequence, h.ackMask);
    addRoundTrip(now - sentAt);
    return ok;
}

// Readies the object for another connection. The statistics ring keeps its memory and only its
// entries are cleared, so updateStats need not allocate again.
void SWConnection::recycle() {
    reset();
    mConnectionState = ConnIdle;
    mConnectionId = -1;
    mLastHeard = mProofRoundTrip = 0;
    mAccepts = {};
    mInvalidKindSaid = mJoined = mClaimSaid = false;
    mClaimsDropped = 0;
    mLastPingSent = mProofKey = mProbesSent = mProbeNext = 0;
    for (uint32_t& t : mProbeTimes) t = 0;
    mStatsEnabled = true;
    mRingIndex = 0;
    if (mStatsRing)
        for (int i = 0; i < kStatsRingSize; ++i) mStatsRing[i].reset();
}

// The result tells what became of the datagram, while *ackRefused reports its acknowledgement
// separately: data can be queued although the claim was refused.
PResult SWConnection::receiveData(const unsigned char* datagram, uint32_t length, uint32_t receiveTime,
                                  bool* ackRefused) {
    if (ackRefused) *ackRefused = false;
    ++mNumReceived;
    if (datagram == nullptr || length < kHeaderSize || length > kMaxPacketSize) return PRIgnored;
    PacketHeader h = PacketHeader::read(datagram);
    uint32_t s = h.sequence;
    uint32_t gap = (s - mLastReceivedSequence) & 63u;
    // A gap of 0 is a duplicate and 32 or more is a late arrival; neither may move the sequence
    // back, and their acknowledgements are not read.
    if (s == mLastReceivedSequence || gap >= 32) return PRIgnored;
    bool ok = confirmPacket(h.ackSequence, h.ackMask);
    if (ackRefused) *ackRefused = !ok;
    // Skipped numbers enter the mask as zeros. From 5 to 8 the gap is 3: two zeros for 6 and 7,
    // then the bit for 8, turning 0b111 into 0b111001.
    if (gap > 1) {
        mNumLost += gap - 1;
        mAckMask <<= (gap - 1);
    }
    // The sequence advances with a zero bit, so the peer learns that this datagram was lost. Its
    // acknowledgement has been taken already, so a full queue does not hold up the sending side.
    if (mRecvQueue.full()) {
        mAckMask <<= 1;
        mLastReceivedSequence = s;
        ++mNumLost;
        return PRRecvBufferOverflow;
    }
    mAckMask = (mAckMask << 1) | 1u;
    mLastReceivedSequence = s;
    ++mNumAccepted;
    mBytesReceived += length;
    Packet p;
    p.length = length;
    p.readPos = kHeaderSize;
    p.sequence = s;
    p.event = PROk;
    p.receiveTime = receiveTime;
    // The cast is harmless because insert() only copies from the buffer into its own slot.
    p.data = const_cast<unsigned char*>(datagram);
    mRecvQueue.insert(p);
    return PROk;
}

// Moves up to the sequence a ping announces and marks everything up to and including it as lost:
// from 5 to 8 that is three zero bits. A data datagram overtaken by the ping is then ignored by
// receiveData.
PResult SWConnection::catchUpSequence(uint32_t sequence) {
    uint32_t s = sequence & 63u;
    uint32_t gap = (s - mLastReceivedSequence) & 63u;
    if (s == mLastReceivedSequence || gap >= 32) return PRIgnored;
    if (gap > 1) {
        mNumLost += gap - 1;
        mAckMask <<= (gap - 1);
    }
    mAckMask <<= 1;
    ++mNumLost;
    mLastReceivedSequence = s;
    return PROk;
}

// An event takes a queue slot like data does, so it is read after the data queued before it; false
// means the queue was full and the event is not stored.
bool SWConnection::storeEvent(PResult event) {
    Packet p;
    p.event = event;
    return mRecvQueue.insert(p);
}

void SWConnection::addRoundTrip(uint32_t sample) {
    mLastRoundTrip = sample;
    ++mRoundTripCount;
    if (sample > mMaxRoundTrip)
        mMaxRoundTrip = sample;
    else if (sample < mMinRoundTrip)
        mMinRoundTrip = sample;
    mRoundTripSum += sample;
}

void SWConnection::updateStats() {
    if (!mStatsEnabled) return;
    // Allocated on first use; if that fails, this sample is skipped and the next call tries again.
    if (!mStatsRing) mStatsRing.reset(new (std::nothrow) CONNSTATSENTRY[kStatsRingSize]);
    if (!mStatsRing) return;
    uint32_t now = mConnectedClock.getTime();
    uint32_t elapsed = now - mLastStatsTime;
    if (elapsed < 500) return;
    const float totals[6] = {float(mBytesSent),   float(mBytesReceived), float(mNumSent),
                             float(mNumReceived), float(mNumLost),       float(mNumNotifiedLost)};
    float rates[6];
    // The growth since the last sample is scaled by the time that really passed: 3000 more bytes
    // in 600 ms give 3000 * 1000 / 600 = 5000 per second.
    for (int i = 0; i < 6; ++i) rates[i] = (totals[i] - mPrevTotals[i]) * 1000.0f / float(elapsed);
    CONNSTATSENTRY& e = mStatsRing[mRingIndex];
    e.bytesSentPerSec = rates[0];
    e.bytesReceivedPerSec = rates[1];
    e.packetsSentPerSec = rates[2];
    e.packetsReceivedPerSec = rates[3];
    e.packetsLostPerSec = rates[4];
    e.packetsNotifiedLostPerSec = rates[5];
    e.lastRoundTrip = mLastRoundTrip;
    mRingIndex = (mRingIndex + 1) % kStatsRingSize;
    mLastStatsTime = now;
    for (int i = 0; i < 6; ++i) mPrevTotals[i] = totals[i];
}

bool SWConnection::getConnectionStats(CONNSTATSENTRY* out) const {
    if (!mStatsEnabled || !mStatsRing || out == nullptr) return false;
    CONNSTATSENTRY sum;
    // Summed in 64 bits, since the 32-bit round trips of a whole ring could overflow a 32-bit
    // total.
    uint64_t roundTrips = 0;
    for (int i = 0; i < kStatsRingSize; ++i) {
        const CONNSTATSENTRY& e = mStatsRing[i];
        sum.bytesSentPerSec += e.bytesSentPerSec;
        sum.bytesReceivedPerSec += e.bytesReceivedPerSec;
        sum.packetsSentPerSec += e.packetsSentPerSec;
        sum.packetsReceivedPerSec += e.packetsReceivedPerSec;
        sum.packetsLostPerSec += e.packetsLostPerSec;
        sum.packetsNotifiedLostPerSec += e.packetsNotifiedLostPerSec;
        roundTrips += e.lastRoundTrip;
    }
    // The divisor is the full ring size, so entries not yet written also weigh in the averages.
    out->bytesSentPerSec = sum.bytesSentPerSec / kStatsRingSize;
    out->bytesReceivedPerSec = sum.bytesReceivedPerSec / kStatsRingSize;
    out->packetsSentPerSec = sum.packetsSentPerSec / kStatsRingSize;
    out->packetsReceivedPerSec = sum.packetsReceivedPerSec / kStatsRingSize;
    out->packetsLostPerSec = sum.packetsLostPerSec / kStatsRingSize;
    out->packetsNotifiedLostPerSec = sum.packetsNotifiedLostPerSec / kStatsRingSize;
    out->lastRoundTrip = static_cast<uint32_t>(roundTrips / kStatsRingSize);
    return true;
}

}  // namespace vosk::zarn::io
