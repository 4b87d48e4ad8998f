/*
 * Runs the client end of a connection over one UDP socket: it sends the connect request, confirms
 * the accept, then answers pings, follows the server's clock and passes data datagrams to the
 * SWConnection. That object holds the queues and the state, while this code owns the socket, the
 * batch of read datagrams and the optional receive thread. Datagrams enter through nextDatagram,
 * called by connectStep during the handshake and by update afterwards. With a receive thread,
 * update runs there under mMutex, and the game's calls take the same mutex. The order is init,
 * connect, traffic, shutDown.
 */
#include "Engine/IoNetworkProtocolNew/NetClient.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/ThreadShims.h"

namespace vosk::zarn::io {

using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {
const char* const kSourcePath = "Engine/IoNetworkProtocolNew/NetClient";
// Datagrams read by one system call: a client is sent a few a frame.
constexpr int kClientBatchSize = 8;

// A control datagram of the wrong size is reported as an assertion naming the expected record;
// the caller then goes on.
void checkSize(bool ok, int line, const char* expression) {
    if (!ok) vosk::zarn::Debug::constdebug(vosk::zarn::DTAssert, kSourcePath, line, expression);
}

// Holds the client's mutex for a scope (nothing when there is no receive thread).
class Locked {
public:
    // The wait has no time limit. A null mutex makes both constructor and destructor do nothing,
    // so the same methods serve a client with and without a receive thread.
    explicit Locked(void* mutex) : mMutex(mutex) {
        if (mMutex) WaitForSingleObject(mMutex, 0xFFFFFFFFu);
    }
    ~Locked() {
        if (mMutex) ReleaseMutex(mMutex);
    }
    // A copy would release the same mutex a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    void* mMutex;
};
}  // namespace

vosk::zarn::IBase* NetClient::queryInterface(uint32_t iid) const {
    // Both ids yield the same INetClient pointer, and an unknown id yields null.
    if (iid == vosk::zarn::IID_IBase || iid == IID_INetClient)
        return const_cast<INetClient*>(static_cast<const INetClient*>(this));
    return nullptr;
}

vosk::zarn::IBase* NetClient::create(uint32_t iid, vosk::zarn::IBase* outer) {
    return vosk::zarn::createInstanceOf<NetClient>(iid, outer);
}

NetClient::NetClient() = default;

// The receive thread works on this object's members, so it has to be joined before they are
// destroyed.
NetClient::~NetClient() { shutDown(); }

PResult NetClient::init(bool useReceiveThread) {
    if (vosk::zarn::io::socketManager == nullptr || !vosk::zarn::io::socketManager->init()) {
        streamWarning() << "Failed to initialize socketlayer";
        return PRSocketFailed;
    }
    mConnection.reset(new (std::nothrow) SWConnection(mClock.clock()));
    if (!mConnection) {
        streamWarning() << "Failed to create connection";
        return PRAllocFailed;
    }
    mReceiveBuffer.reset(new (std::nothrow) unsigned char[kMaxPacketSize + 1]());
    mBlockBuffer.reset(new (std::nothrow) unsigned char[kMaxPacketSize + 1]());
    mBatch.reset(new (std::nothrow) vosk::network::DatagramBatch(kClientBatchSize, kMaxPacketSize));
    if (!mReceiveBuffer || !mBlockBuffer || !mBatch) {
        streamWarning() << "Failed to allocate memory";
        return PRAllocFailed;
    }
    // Set only after every allocation succeeded: connect, send and update refuse to work while it
    // is false, so a failed init leaves the client unusable rather than half ready.
    mInitialised = true;
    mUseReceiveThread = useReceiveThread;
    return PROk;
}

// Closes and deletes the socket and clears both other pointers to it, mActiveSocket and
// mBatchSocket, which own nothing. The batch is emptied as well, since datagrams left from the old
// socket would otherwise be handed out as if the next one had received them.
void NetClient::dropSocket() {
    if (mUdpSocket) mUdpSocket->close();
    delete mUdpSocket;
    mUdpSocket = nullptr;
    mActiveSocket = nullptr;
    mBatchSocket = nullptr;
    if (mBatch) mBatch->clear();
    mBatchNext = 0;
    mBatchEmptied = false;
}

// Hands out one datagram and leaves its sender as the active socket's peer address, where callers
// read it. `p` points into a shared buffer and holds only until the next read. With `endOfPass`, a
// batch that came back less than full counts as having emptied the socket: after a batch of 3, the
// fourth call returns 0 without a system call and the fifth reads again. After a full batch of 8,
// the ninth call reads at once, as more may be waiting.
int NetClient::nextDatagram(const unsigned char*& p, bool endOfPass) {
    // A socket that is not a UDPSocket has no batch read, so its datagrams come singly through
    // mReceiveBuffer.
    if (mBatchSocket == nullptr) {
        p = mReceiveBuffer.get();
        return mActiveSocket->receiveFrom(mReceiveBuffer.get(), static_cast<int>(kMaxPacketSize));
    }
    if (mBatchNext >= mBatch->count()) {
        const bool passOver = endOfPass && mBatchEmptied;
        // The flag ends one pass only; left set, it would keep the socket from being read again.
        mBatchEmptied = false;
        if (passOver) return 0;
        mBatchNext = 0;
        const int n = mBatchSocket->receiveBatch(*mBatch);
        if (n == 0) return 0;
        mBatchEmptied = endOfPass && n < mBatch->capacity();
    }
    const int i = mBatchNext++;
    mActiveSocket->setPeerAddress(mBatch->sender(i));
    p = mBatch->data(i);
    return mBatch->length(i);
}

bool NetClient::holdsDatagrams() const { return mBatchSocket != nullptr && mBatchNext < mBatch->count(); }

PResult NetClient::connect(const std::string& address, uint32_t port, bool blocking, const std::string& password,
                           uint32_t timeOut, const std::string& reconnectPassword) {
    if (!mInitialised || !mConnection) return PRFailed;
    // A new attempt resets the connection the receive thread works on: that thread ends first,
    // and a successful attempt starts the one thread again.
    endReceiveThread();
    PResult r;
    // A blocking call repeats the step until it succeeds or fails. Otherwise one step is made, and
    // the caller comes back while the result is PRConnecting; the pending state makes the next
    // call continue the same attempt.
    do {
        r = connectStep(address, port, blocking, password, timeOut, reconnectPassword);
    } while (blocking && r == PRConnecting);
    if (r == PROk && mUseReceiveThread) {
        if (!startReceiveThread()) {
            shutDown();
            return PRFailed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return r;
}

PResult NetClient::sendAcceptAck() {
    unsigned char p[kConnectAcceptAckSize];
    buildConnectAcceptAck(p, static_cast<uint8_t>(mConnectionId));
    if (mActiveSocket == nullptr) return PRSocketFailed;
    // The peer address may still be that of the last datagram's sender, so it is set before
    // sending. The connection's own address must therefore be known before this is called.
    mActiveSocket->setPeerAddress(mConnection->getPeerAddress());
    if (!mActiveSocket->send(p, kConnectAcceptAckSize)) {
        formatDebug("sendConnectAcceptAck failed");
        return PRSocketFailed;
    }
    return PROk;
}

PResult NetClient::connectStep(const std::string& address, uint32_t port, bool blocking, const std::string& password,
                               uint32_t timeOut, const std::string& reconnectPassword) {
    SWConnection& c = *mConnection;
    // Any state but pending begins a new attempt. A pending one skips this block and keeps its
    // socket, clock and remaining tries.
    if (c.mConnectionState != ConnPending) {
        c.reset();
        c.mConnectionState = ConnPending;
        // endReceiveThread leaves the flag set; a thread started after this attempt would end at
        // once if it stayed so.
        mStop = false;
        if (vosk::zarn::io::socketManager == nullptr) return PRSocketFailed;
        if (password.size() > 31) return PRInvalidPassword;
        if (mUdpSocket == nullptr) {
            std::string text = vosk::zarn::formatString("%s:%d", address.c_str(), static_cast<int>(port));
            mUdpSocket = vosk::zarn::io::socketManager->connect(text, blocking);
            if (mUdpSocket == nullptr) {
                streamWarning() << "Failed to create socket";
                c.mConnectionState = ConnIdle;
                return PRConnectFailed;
            }
            mActiveSocket = mUdpSocket;
            // Null for any other kind of socket, which turns batch reading off in nextDatagram.
            mBatchSocket = dynamic_cast<UDPSocket*>(mUdpSocket);
            mServerPeer = mUdpSocket->getPeerAddress();
        }
        mClock.reset();
        mClock.setOffset(0);
        mAttemptsLeft = 3;
        mRequestPending = true;
    }
    // Tested before the next request is sent, so the third unanswered request is the last one. The
    // socket goes too, and a later connect opens a new one.
    if (mAttemptsLeft <= 0) {
        c.mConnectionState = ConnIdle;
        dropSocket();
        streamWarning() << "Connection Denied, Timed oout";
        return PRConnectFailed;
    }
    if (mRequestPending) {
        mRequestSentTime = getLocalTime();
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, mVersion, password, reconnectPassword);
        streamWarning() << "Sending connect request";
        mActiveSocket->setPeerAddress(mServerPeer);
        if (!mActiveSocket->send(request, kConnectRequestSize)) {
            formatDebug("send failed");
            formatDebug("sendConnectReq failed");
            c.mConnectionState = ConnIdle;
            dropSocket();
            return PRSocketFailed;
        }
        mRequestPending = false;
    }
    // The time limit is shared by the three tries. With a timeOut of 3000, each request is given
    // 1000 ms; once more than that has passed, a try is used up and the next step sends the
    // request again. After three such waits the attempt fails.
    uint32_t wait = timeOut / 3;
    for (;;) {
        const unsigned char* p = nullptr;
        int n = nextDatagram(p, false);
        // The sender is saved before the peer address is set back to the server, because the read
        // has overwritten it and later sends go to whatever address the socket holds.
        ISocket::Address sender = mActiveSocket->getPeerAddress();
        mActiveSocket->setPeerAddress(mServerPeer);
        bool fromServer = mActiveSocket->equalAddressAndPort(&sender, &mServerPeer);
        if (n >= static_cast<int>(kHeaderSize) && fromServer) {
            uint8_t kind = packetKind(p);
            if (kind == KindConnectAccept) {
                streamDebug() << "Recvd connect accept packet at " << getLocalTime();
                // The size is checked before any field is read, and a different one is reported as
                // a version mismatch.
                if (n != static_cast<int>(kConnectAcceptSize)) return static_cast<PResult>(kReasonNewerVersion);
                mConnectionId = p[8];
                // The offset is the server's time minus the local one: 50000 from the server at
                // local time 120 gives 49880. The trip of the datagram itself is not allowed for
                // here; updateTimeSync corrects that later.
                mClock.setOffset(getU32(p + 9) - getLocalTime());
                // sendAcceptAck takes both the address and the connection id from what is stored
                // here, so these lines come before it.
                c.setPeerAddress(mServerPeer);
                if (sendAcceptAck() != PROk) return PRSocketFailed;
                c.mConnectionState = ConnConnected;
                c.setConnectionId(mConnectionId);
                // Counts the accept as the first sign of life; update measures the connection's
                // timeout from this moment.
                c.mLastHeard = getLocalTime();
                // Clock differences of up to 5 ms are tolerated, and pings go out about every 200
                // ms until enough round trips have been measured.
                enableTimeSync(5, 200);
                return PROk;
            }
            if (kind == KindConnectDenied) {
                streamDebug() << "Recvd connectDenied";
                if (n != static_cast<int>(kConnectDeniedSize)) return static_cast<PResult>(kReasonNewerVersion);
                // Read before dropSocket, since `p` points into the batch that dropSocket clears.
                uint32_t reason = getU32(p + 8);
                c.mConnectionState = ConnIdle;
                dropSocket();
                switch (reason) {
                    case PRServerIsFull: streamWarning() << "Connection Denied, Server is full"; break;
                    case PRInvalidPassword: streamWarning() << "Connection Denied, invalid Password"; break;
                    case kReasonKicked: streamWarning() << "Connection Denied, Kicked from Server"; break;
                    case kReasonBanned: streamWarning() << "Connection Denied, Banned from Server"; break;
                    case kReasonOlderVersion: streamWarning() << "Connection Denied, Old Version"; break;
                    case kReasonNewerVersion: streamWarning() << "Connection Denied, New Version"; break;
                    default: streamWarning() << "Connection Denied. Unknown Reason"; break;
                }
                return static_cast<PResult>(reason);
            }
        }
        // Without blocking, one call looks at one datagram at most, whoever sent it.
        if (!blocking || getLocalTime() - mRequestSentTime >= wait) break;
        // Sleeps for up to 10 ms only when nothing was read; after a datagram that was of no use,
        // the next is tried at once.
        if (n <= 0) {
            std::vector<ISocket*> sockets{mUdpSocket};
            vosk::zarn::io::socketManager->sleep(sockets, 0.01f);
        }
    }
    if (getLocalTime() - mRequestSentTime > wait) {
        mRequestPending = true;
        --mAttemptsLeft;
    }
    return PRConnecting;
}

void NetClient::shutDown() {
    // The thread uses the connection, the buffers and the socket, so it ends before they are
    // released. The disconnect has to go out while socket and connection still exist. A second
    // call finds nothing left to do, which lets the destructor follow an explicit shutDown.
    endReceiveThread();
    if (mUdpSocket) closeConnection(PRDisconnect);
    mReceiveBuffer.reset();
    mBlockBuffer.reset();
    dropSocket();
    mConnection.reset();
    mInitialised = false;
}

PResult NetClient::closeConnection(uint32_t reason) {
    Locked hold(mMutex);
    return sendDisconnect(reason);
}

// Takes no lock: update reaches this through dropBrokenServer while the receive thread already
// holds the mutex. Callers from outside go through closeConnection, which locks. Without a socket
// or connection there is nobody to tell, and that counts as success.
PResult NetClient::sendDisconnect(uint32_t reason) {
    if (mActiveSocket == nullptr || !mConnection) return PROk;
    unsigned char p[kDisconnectSize];
    buildDisconnect(p, static_cast<uint8_t>(mConnectionId), reason);
    mActiveSocket->setPeerAddress(mConnection->getPeerAddress());
    // UDP may lose a datagram and no answer is awaited here, so three copies are sent.
    for (int i = 0; i < 3; ++i) mActiveSocket->send(p, kDisconnectSize);
    return PROk;
}

PResult NetClient::bufferPacket(const unsigned char* bytes, uint32_t length, uint32_t flags) {
    if (!mConnection) return PRFailed;
    Locked hold(mMutex);
    return mConnection->addPacketToSendBuffer(bytes, length, flags);
}

PResult NetClient::bufferPacket(BitStream* stream, uint32_t flags) {
    if (stream == nullptr) return PRInvalidParam;
    return bufferPacket(stream->getData(), stream->getByteSize(), flags);
}

PResult NetClient::send() {
    if (!mInitialised || mActiveSocket == nullptr || !mConnection) return PRFailed;
    Locked hold(mMutex);
    // Blocks queued by bufferPacket leave through here; the connection is given the socket for
    // this call.
    return mConnection->send(mActiveSocket);
}

bool NetClient::getPacketDeliveryStatus(bool& delivered) {
    if (!mConnection) return false;
    Locked hold(mMutex);
    return mConnection->getPacketDeliveryStatus(delivered);
}

PResult NetClient::receive(unsigned char* buffer, uint32_t& length) {
    if (!mConnection) return PRNoPacket;
    Locked hold(mMutex);
    return mConnection->getPacketFromRecvQueue(buffer, &length);
}

PResult NetClient::receive(BitStream* stream) {
    if (stream == nullptr || !mBlockBuffer) return PRInvalidParam;
    uint32_t length = 0;
    // The inner receive has released the mutex by the time the stream is loaded. A buffer separate
    // from mReceiveBuffer keeps the receive thread from writing over the block meanwhile.
    PResult r = receive(mBlockBuffer.get(), length);
    if (r == PROk) {
        stream->loadReceived(mBlockBuffer.get(), length);
    }
    return r;
}

// Starts the measurement over: the old round trips no longer count, and 32 new ones are needed
// before the clock is adjusted again.
void NetClient::enableTimeSync(uint32_t threshold, uint32_t interval) {
    Locked hold(mMutex);
    mSyncThreshold = threshold;
    mSyncPingInterval = interval;
    mTimeSyncEnabled = true;
    mTimeSyncCalibrated = false;
    mSampleIndex = 0;
}

bool NetClient::isTimeSyncCalibrated() const {
    Locked hold(mMutex);
    return mTimeSyncCalibrated;
}

void NetClient::disableTimeSync() {
    Locked hold(mMutex);
    // Stops further corrections; the offset reached so far stays in the clock.
    mTimeSyncEnabled = false;
    mTimeSyncCalibrated = false;
}

// Keeps the last 32 round trips in a ring and nudges the clock by what a quick ping shows. Nothing
// is corrected until the ring has filled once, since sorting would otherwise include slots not yet
// measured.
void NetClient::updateTimeSync(uint32_t roundTrip, uint32_t serverTime, uint32_t clientTime) {
    // Round trips of 0 or of a second and more are not kept as samples.
    if (roundTrip >= 1 && roundTrip <= 999) {
        mRoundTripSamples[mSampleIndex++] = roundTrip;
        if (mSampleIndex >= 32) {
            mSampleIndex = 0;
            mTimeSyncCalibrated = true;
        }
    }
    if (!mTimeSyncCalibrated) return;
    uint32_t sorted[32];
    // The copy is sorted because the ring must keep its order for the oldest sample to be replaced
    // next.
    std::copy(mRoundTripSamples, mRoundTripSamples + 32, sorted);
    std::sort(sorted, sorted + 32);
    // Only a ping no slower than the 11th smallest of the 32 is used: the less it was delayed, the
    // closer half its round trip is to the true one-way time.
    if (roundTrip <= sorted[10]) {
        // The server's time now is estimated as its stamp plus half the round trip. A stamp of
        // 10000, a round trip of 40 and a client time of 10010 give 10, which is above a threshold
        // of 5 and is added; at a client time of 10017 the 3 left over would be ignored.
        uint32_t d = serverTime + roundTrip / 2 - clientTime;
        if (d > mSyncThreshold) mClock.addOffset(d);
    }
}

// Checks the timeout, sends a ping when one is due, then reads datagrams. Pings and repeated
// accepts are dealt with inside the loop, while a data datagram ends the call with its result, so
// a caller repeats the call until it returns PRNoPacket. It takes no lock of its own; the receive
// thread holds the mutex around it.
PResult NetClient::update() {
    if (!mInitialised || mActiveSocket == nullptr || !mConnection) return PRNoPacket;
    SWConnection& c = *mConnection;
    uint32_t now = getLocalTime();
    if ((c.mConnectionState == ConnPending || c.mConnectionState == ConnConnected) &&
        c.mLastHeard + mConnectionTimeOut < now) {
        formatDebug("Connection Timed out time %d last %d timeout %d", static_cast<int>(now),
                    static_cast<int>(c.mLastHeard), static_cast<int>(mConnectionTimeOut));
        c.storeEvent(PRTimeOut);
    }
    if (c.mConnectionState == ConnConnected) {
        uint32_t interval = 3000;
        // Calibration needs 32 answered pings. At 200 ms apart that takes somewhat over six
        // seconds, where the usual 3000 ms would need more than a minute and a half.
        if (mTimeSyncEnabled && !mTimeSyncCalibrated) interval = std::min<uint32_t>(mSyncPingInterval, 3000);
        if (now > c.mLastPingSent + interval) {
            PingRequestPacket ping;
            ping.sourceId = static_cast<uint8_t>(mConnectionId);
            ping.time = now;
            c.sendPingRequest(ping, mActiveSocket);
            c.mLastPingSent = now;
        }
    }
    for (;;) {
        const unsigned char* p = nullptr;
        int n = nextDatagram(p, true);
        if (n <= 0) return PRNoPacket;
        // The socket is not bound to the server at the system level: drop anyone else's datagrams.
        ISocket::Address sender = mActiveSocket->getPeerAddress();
        if (!mActiveSocket->equalAddressAndPort(&sender, &mServerPeer)) continue;
        if (c.ackRefused()) continue;  // a server that claimed datagrams never sent is heard no more
        if (n < static_cast<int>(kHeaderSize)) {
            formatDebug("Invalid packet received");
            return PRIgnored;
        }
        uint32_t length = static_cast<uint32_t>(n);
        now = getLocalTime();
        // Any datagram from the server that holds a full header keeps the connection alive, even
        // one of a kind not known here.
        c.mLastHeard = now;
        PacketHeader h = PacketHeader::read(p);
        switch (h.kind) {
            case KindConnectAccept:
                streamDebug() << "Got Connect Accept at " << now;
                // The accept arriving again suggests that the confirmation was lost, so it is
                // repeated; the connection is otherwise left as it is.
                if (length == kConnectAcceptSize && sendAcceptAck() != PROk) return PRSocketFailed;
                continue;
            case KindDisconnect: {
                checkSize(length == kDisconnectSize, __LINE__, "size == sizeof(DisconnectPacket)");
                // A datagram too short to hold the reason gives 0. The reason is stored as an
                // event ahead of PRDisconnect.
                uint32_t reason = length >= kDisconnectSize ? getU32(p + 8) : 0;
                c.storeEvent(static_cast<PResult>(reason));
                c.storeEvent(PRDisconnect);
                return PRDisconnect;
            }
            case KindPingRequest: {
                checkSize(length == kPingRequestSize, __LINE__, "size == sizeof(PingRequestPacket)");
                if (length < kPingRequestSize) continue;  // too short to hold its fields
                bool ok = false;
                // The reply carries getTime(), the client's clock with the server offset, whereas
                // round trips are measured with the local time.
                if (c.answerPingRequest(p, static_cast<uint8_t>(mConnectionId), getTime(), mActiveSocket, &ok) != PROk)
                    return PRSocketFailed;
                if (!ok) dropBrokenServer();
                continue;
            }
            case KindPingResponse: {
                checkSize(length == kPingResponseSize, __LINE__, "size == sizeof(PingResponsePacket)");
                if (length < kPingResponseSize) continue;
                bool ok = c.takePingResponse(p, now);
                // The response returns the ping's own local send time at byte 8, so the difference
                // is the round trip and needs no agreement between the two clocks. The server's
                // time follows at byte 12.
                if (mTimeSyncEnabled) updateTimeSync(now - getU32(p + 8), getU32(p + 12), getTime());
                if (!ok) dropBrokenServer();
                continue;
            }
            case KindData: {
                bool refused = false;
                PResult r = c.receiveData(p, length, now, &refused);
                if (refused) dropBrokenServer();
                // The overflow is stored as an event too. The receive thread stops its pass on
                // this result and releases the mutex, which gives the game a chance to take blocks
                // from the queue.
                if (r == PRRecvBufferOverflow) {
                    c.storeEvent(PRRecvBufferOverflow);
                    return PRRecvBufferOverflow;
                }
                return r;
            }
            default: formatDebug("Invalid packet type %d", static_cast<int>(h.kind)); return PRIgnored;
        }
    }
}

// Ends the connection from this side after the server's datagram was refused: the server is told,
// and the same event is stored as if it had disconnected by itself. The mutex may be held already,
// hence sendDisconnect and not closeConnection.
void NetClient::dropBrokenServer() {
    sendDisconnect(PRDisconnect);
    mConnection->storeEvent(PRDisconnect);
}

float NetClient::getPacketDropRatio() const {
    Locked hold(mMutex);
    // The cast also gives null when there is no socket, so the ratio reads as 0 then.
    auto* udp = dynamic_cast<UDPSocket*>(mActiveSocket);
    return udp ? udp->getPacketDropRatio() : 0.0f;
}

void NetClient::setPacketDropRatio(float ratio) {
    Locked hold(mMutex);
    // The ratio lives in the socket. Setting it before connect has no effect, and it is lost with
    // the socket.
    if (auto* udp = dynamic_cast<UDPSocket*>(mActiveSocket)) udp->setPacketDropRatio(ratio);
}

void NetClient::setStatsGatheringEnabled(bool on) {
    Locked hold(mMutex);
    if (mConnection) mConnection->mStatsEnabled = on;
}

bool NetClient::getStatsGatheringEnabled() const {
    Locked hold(mMutex);
    return mConnection && mConnection->mStatsEnabled;
}

bool NetClient::getIsConnected() const {
    Locked hold(mMutex);
    return mConnection && mConnection->mConnectionState == ConnConnected;
}

bool NetClient::getPing(int& ms) {
    Locked hold(mMutex);
    if (!mConnection) return false;
    ms = static_cast<int>(mConnection->mLastRoundTrip);
    return true;
}

bool NetClient::getConnectionStatus(ConnectionStatus& status) {
    CONNSTATSENTRY e;
    Locked hold(mMutex);
    // On false, `status` is left as the caller passed it.
    if (!mConnection || !mConnection->getConnectionStats(&e)) return false;
    status.fill(e);
    return true;
}

// ---- Receive thread ----------------------------------------------------------------------------

unsigned long _clientReceiveThread(void* arg) {
    // The client must outlive the thread, which endReceiveThread ensures by joining it.
    auto* client = static_cast<NetClient*>(arg);
    for (;;) {
        if (client->mStop) {
            formatDebug("Exiting clientReceiveThread");
            return 0;
        }
        // Datagrams read with the last batch are taken before the socket is waited on.
        if (client->mUdpSocket && vosk::zarn::io::socketManager && !client->holdsDatagrams()) {
            // The mutex is not held during this wait of up to three seconds, so the game's calls
            // are not held up by a quiet socket.
            std::vector<ISocket*> sockets{client->mUdpSocket};
            vosk::zarn::io::socketManager->sleep(sockets, 3.0f);
        }
        // The flag may have been set during the wait; going back to the top ends the thread
        // without another update.
        if (client->mStop) continue;
        Locked hold(client->mMutex);
        PResult r;
        // Reads on until nothing is left or the receive queue is full, all under one hold of the
        // mutex.
        do {
            r = client->update();
        } while (r != PRNoPacket && r != PRRecvBufferOverflow);
    }
}

bool NetClient::startReceiveThread() {
    if (mReceiveThread) return true;  // one thread per client
    // Created before the thread, which locks through it from its first pass. A null mutex would
    // mean no locking on either side.
    if (mMutex == nullptr) mMutex = CreateMutex(nullptr, false, nullptr);
    unsigned long threadId = 0;
    mReceiveThread = mMutex ? CreateThread(nullptr, 0, _clientReceiveThread, this, 0, &threadId) : nullptr;
    if (mReceiveThread == nullptr) {
        streamError() << "clientReceiveThread was not created successfully";
        // With the mutex gone again, Locked does nothing and the client is back in its state
        // without a thread.
        DestroyMutex(mMutex);
        mMutex = nullptr;
        return false;
    }
    if (vosk::zarn::profiler != nullptr)
        vosk::zarn::profiler->registerThread(0, static_cast<unsigned int>(threadId), "NetClientThread");
    return true;
}

void NetClient::endReceiveThread() {
    if (mReceiveThread == nullptr && mMutex == nullptr) return;
    // Set before the waking datagram is sent, so that the thread finds it when its wait ends.
    mStop = true;
    if (mReceiveThread) {
        // Wake the thread from its wait on the socket with a datagram of our own (dropped as it
        // does not come from the server), so that it ends now rather than within three seconds.
        auto* udp = dynamic_cast<UDPSocket*>(mUdpSocket);
        UDPSocket waker;
        // Needs a UDP socket that already has a local port. If the waking datagram cannot be sent,
        // the join below simply lasts until the thread's own wait runs out.
        if (udp && udp->getLocalPort() != 0 && waker.create(false)) {
            const unsigned char nudge = 0;
            waker.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001u, udp->getLocalPort()));
            waker.send(&nudge, 1);
        }
        JoinThread(mReceiveThread);
        mReceiveThread = nullptr;
    }
    if (mMutex) {
        // Destroyed only after the join, as the thread may hold the mutex until it ends.
        DestroyMutex(mMutex);
        mMutex = nullptr;
    }
}

}  // namespace vosk::zarn::io
