#include "Engine/IoNetworkProtocolNew/NetServer.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"

namespace vosk::zarn::io {

using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {
bool gOutputDebugInfo = false;
bool gRealTimeReads = true;
// Datagrams read by one system call: what a full server's clients send during a frame and its
// pause, a few each, is read by one.
constexpr int kServerBatchSize = ConnectionTable::kSlots;
// How long what arrives after a read gathers, when the caller asks for it on a clock that passes
// by itself, before the socket is read again: one wake for what two milliseconds bring instead of
// one for every datagram, and what comes meanwhile (a ping, an accept, a server-info request) is
// answered within them.
constexpr double kGatherSeconds = 0.002;
// What the system may hold of the datagrams waiting on the listening socket (it caps the request
// at its own limit): a flood that arrives while the server works or gathers waits there instead
// of pushing out everyone else's datagrams.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// The gathering's wakes are learnt as a running mean over about this many of them.
constexpr double kWakeLatenessWeight = 16.0;
// The byte whose high four bits give a datagram's kind, and the kinds the game data socket takes:
// all but those the transport answers at once.
constexpr int kKindByte = 2;
constexpr uint16_t kAnsweredKinds =
    (1u << KindConnectRequest) | (1u << KindPingRequest) | (1u << KindServerInfoRequest);
constexpr uint16_t kGameDataKinds = static_cast<uint16_t>(~kAnsweredKinds);
// Game datagrams between two of the frame's reads beyond which the game data socket counts as
// flooded: at the dedicated frame cap a full server's clients (one a connection slot) send about
// one each between two frames, so twice what one system call takes is more than they send.
constexpr uint32_t kFloodedFrameData = 2 * kServerBatchSize;
// Whether the transport time `now` has reached `due` (both wrap with the 32-bit time).
bool reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

void NetServer::setOutputDebugInfo(bool on) { gOutputDebugInfo = on; }
void NetServer::setRealTimeReads(bool on) { gRealTimeReads = on; }
bool NetServer::getOutputDebugInfo() { return gOutputDebugInfo; }

vosk::zarn::IBase* NetServer::queryInterface(uint32_t iid) const {
    if (iid == vosk::zarn::IID_IBase) return const_cast<INetServer*>(static_cast<const INetServer*>(this));
    if (iid == IID_INetServer) return const_cast<INetServer*>(static_cast<const INetServer*>(this));
    return nullptr;
}

vosk::zarn::IBase* NetServer::create(uint32_t iid, vosk::zarn::IBase* outer) {
    return vosk::zarn::createInstanceOf<NetServer>(iid, outer);
}

NetServer::NetServer() = default;

NetServer::~NetServer() {
    if (mInitialised || mUdpSocket) shutDown();
    for (auto [id, c] : mConnections) delete c;
    mConnections.clear();
}

PResult NetServer::init(const std::string& address, uint32_t port, bool) {
    if (vosk::zarn::io::socketManager == nullptr) return PRSocketFailed;
    if (!vosk::zarn::io::socketManager->init()) {
        streamWarning() << "Failed to initialize socketlayer";
        return PRSocketFailed;
    }
    mClock.reset();
    std::string text = vosk::zarn::formatString("%s:%d", address.c_str(), static_cast<int>(port));
    // The run before a restart hands its sockets on: the port never closes, and port 0 stays the
    // port the system picked at the first start.
    bool sharingWarned = false;
    std::vector<std::unique_ptr<UDPSocket>> handed = vosk::network::adoptHandedGamePort(text, sharingWarned);
    if (const PResult r = openListeningSocket(text, port, handed); r != PROk) return r;
    if (!openGameDataSocket(handed)) {
        streamWarning() << "Failed to bind socket";
        shutDown();
        return PRSocketFailed;
    }
    tuneSockets(sharingWarned);
    resetHandshake();
    mInitialised = true;
    return PROk;
}

PResult NetServer::openListeningSocket(const std::string& text, uint32_t port,
                                       std::vector<std::unique_ptr<UDPSocket>>& handed) {
    mUdpSocket = !handed.empty() ? handed[0].release() : vosk::zarn::io::socketManager->listen(text, false);
    if (mUdpSocket == nullptr) {
        streamWarning() << "Failed to bind socket";
        shutDown();
        return PRSocketFailed;
    }
    mActiveSocket = mUdpSocket;
    mServerAddress = text;
    mPort = port;
    mSecureLayer.reset(new (std::nothrow) vosk::network::SecureBlowfish());
    if (!mSecureLayer || !mSecureLayer->init(mUdpSocket) || !mSecureLayer->listen()) {
        streamWarning() << "Failed to init secure socket";
        shutDown();
        return PRSocketFailed;
    }
    mReceiveBuffer.reset(new (std::nothrow) unsigned char[kMaxPacketSize + 1]());
    if (!mReceiveBuffer) {
        streamWarning() << "Failed to allocate memory";
        return PRAllocFailed;
    }
    // The listening socket reads its datagrams a batch at a time when it can.
    mBatchSocket = dynamic_cast<UDPSocket*>(mUdpSocket);
    if (mBatchSocket != nullptr)
        mBatch.reset(new (std::nothrow) vosk::network::DatagramBatch(kServerBatchSize, kMaxPacketSize));
    if (!mBatch) mBatchSocket = nullptr;
    return PROk;
}

bool NetServer::openGameDataSocket(std::vector<std::unique_ptr<UDPSocket>>& handed) {
    // Where reads may gather, what the transport answers at once comes on the listening socket and
    // the rest on a second one beside it, which the pause leaves to the frame (see tick).
    mGameDataSocket.reset();
    if (gathers() && handed.size() > 1) {
        // The pair shares the port already; the system keeps steering its datagrams between them.
        mGameDataSocket = std::move(handed[1]);
        mBatchSocket->steerSharedPort(kKindByte, kGameDataKinds);
    } else if (gathers() && handed.empty()) {
        mGameDataSocket.reset(new (std::nothrow) UDPSocket());
        std::string why;
        if (mGameDataSocket && !mBatchSocket->shareByKind(*mGameDataSocket, kKindByte, kGameDataKinds, &why)) {
            mGameDataSocket.reset();
            // Both closed: another socket joined the port while they were bound (an error said so).
            if (mBatchSocket->getDescriptor() != -1)
                streamWarning() << "The game port " << mBatchSocket->getLocalPort()
                                << " is served by one socket, not two (one for what the server answers at once, one "
                                   "for the game data): "
                                << why;
        }
        if (mBatchSocket->getDescriptor() == -1) return false;
    }
    return true;
}

void NetServer::tuneSockets(bool sharingWarned) {
    // What a pass or the game's frame sends goes out at its end, in one system call.
    if (mBatchSocket != nullptr) mBatchSocket->setBatchedSends(true);
    // A datagram read a moment after it came keeps the time it came (see tick).
    for (UDPSocket* s : {mBatchSocket, mGameDataSocket.get()}) {
        if (s == nullptr) continue;
        s->setArrivalTimes(true);
        s->setReceiveBufferSize(kReceiveBufferBytes);
    }
    // A sleep ends up to the system's timer slack late, and the scheduler adds its own delay: the
    // gathering's wait ends as much early as its wakes come late, at first the slack.
    const int slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    mWakeLateSeconds = slack > 0 ? std::min(slack / 1e9, kGatherSeconds / 2) : 0.0;
    mWaitSockets.assign(1, mUdpSocket);
    mPauseSockets = mWaitSockets;
    if (mGameDataSocket) mWaitSockets.push_back(mGameDataSocket.get());
    mSharingWatch.stop();
    if (mGameDataSocket)
        mSharingWatch.start({mBatchSocket->getDescriptor(), mGameDataSocket->getDescriptor()}, sharingWarned,
                            getTime());
    mGameDataRead = 0;
    mCheckConnectionsNow = true;
    mReceiveCursor = 0;
}

void NetServer::resetHandshake() {
    mFreeIds.clear();
    for (int i = static_cast<int>(mMaxConnections) - 1; i >= 0; --i) mFreeIds.push_back(i);
    mProvers.clear();
    mRequests.clear();
    mWrongPasswords.clear();
    mSlotsByPeer.clear();
    std::fill(std::begin(mOffered), std::end(mOffered), false);
    mOfferOrder.clear();
    mRecentOffers = 0;
    std::fill(std::begin(mProverIds), std::end(mProverIds), uint16_t(0));
    mProbeCounts.clear();
    mAcceptCounts.clear();
    mUnanswered.clear();
    drawSecrets();
}

void NetServer::shutDown() {
    formatDebug("Netserver shutdown");
    auto* udp = dynamic_cast<UDPSocket*>(mUdpSocket);
    streamDebug() << " Server:Total Packets received " << mDatagramsReceived;
    streamDebug() << " Server:Total Packets sent " << (udp ? udp->getNumSent() : 0u);
    for (auto [id, c] : mConnections)
        if (c->mConnectionState == ConnConnected) close(id, PRDisconnect);
    mReceiveBuffer.reset();
    mBatch.reset();
    // A restart keeps the game port open for the run it executes.
    if (vosk::network::keepsGamePortAtShutDown() && mBatchSocket != nullptr) {
        std::vector<int> kept{mBatchSocket->release()};
        if (mGameDataSocket) kept.push_back(mGameDataSocket->release());
        vosk::network::keepGamePort(kept, mSharingWatch.warned());
    }
    mSharingWatch.stop();
    mBatchSocket = nullptr;
    mWaitSockets.clear();
    mPauseSockets.clear();
    mGameDataSocket.reset();
    mSecureLayer.reset();
    delete mUdpSocket;
    mUdpSocket = nullptr;
    mActiveSocket = nullptr;
    mInitialised = false;
}

SWConnection* NetServer::getConnection(int id) const { return mConnections.find(id); }

int NetServer::getNextFreeId() {
    if (mFreeIds.empty()) return -1;
    int id = mFreeIds.back();
    mFreeIds.pop_back();
    return id;
}

void NetServer::returnId(int id) { mFreeIds.push_back(id); }

uint16_t NetServer::getLocalPort() const {
    auto* udp = dynamic_cast<UDPSocket*>(mUdpSocket);
    return udp ? udp->getLocalPort() : 0;
}

PResult NetServer::bufferPacket(int id, const unsigned char* bytes, uint32_t length, uint32_t flags) {
    SWConnection* c = getConnection(id);
    if (c == nullptr) return PRInvalidParam;
    return c->addPacketToSendBuffer(bytes, length, flags);
}

PResult NetServer::bufferPacket(int id, BitStream* stream, uint32_t flags) {
    if (stream == nullptr) return PRInvalidParam;
    const BitStream& bytes = *stream;  // read only: the stream's next reset clears what it wrote, no more
    return bufferPacket(id, bytes.getData(), bytes.getByteSize(), flags);
}

PResult NetServer::send() {
    if (!mInitialised) return PRFailed;
    for (auto [id, c] : mConnections) c->send(mActiveSocket);
    return PROk;
}

PResult NetServer::send(int id) {
    SWConnection* c = getConnection(id);
    if (c == nullptr) return PRFailed;
    c->send(mActiveSocket);
    return PROk;
}

PResult NetServer::receive(int& id, unsigned char* buffer, uint32_t& length) {
    const unsigned char* block = nullptr;
    const PResult r = receiveInPlace(id, block, length, buffer);
    if (r == PROk && buffer != nullptr) std::memcpy(buffer, block, length);
    return r;
}

PResult NetServer::receiveInPlace(int& id, const unsigned char*& block, uint32_t& length, unsigned char*) {
    for (auto it = mConnections.from(mReceiveCursor); it != mConnections.end(); ++it) {
        const auto [cid, c] = *it;
        // What a closed connection still held is not handed out: it is gone for its owner.
        // An empty queue answers no packet: the walk goes on as after asking it.
        if (onRemovalList(cid) || c->recvQueueEmpty()) continue;
        mReceiveCursor = cid;
        PResult r = c->takeFromRecvQueue(block, length);
        if (r != PRNoPacket) {
            id = cid;
            return r;
        }
    }
    mReceiveCursor = 0;
    return PRNoPacket;
}

PResult NetServer::update(int& id) {
    if (!mInitialised) return PRNoPacket;
    vosk::network::SendBatch answers;
    updateConnections(id);
    receiveLoop(id);
    return PRNoPacket;
}

bool NetServer::setPassword(const std::string& text) {
    if (text.size() > 32) return false;
    mPassword = text;
    return true;
}

bool NetServer::setReconnectPassword(const std::string& text, uint32_t slots) {
    if (text.size() > 4) return false;
    mReconnectPassword = text;
    mReconnectSlots = slots;
    mReconnectWindow = 180000;
    return true;
}

bool NetServer::setReservedPassword(const std::string& text, uint32_t slots) {
    if (text.size() > 32) return false;
    mReservedPassword = text;
    mReservedSlots = slots;
    return true;
}

void NetServer::setMaxNumberOfConnections(uint32_t count) {
    if (count <= 256) mMaxConnections = count;
}

bool NetServer::addAddressToBanList(const std::string& text) {
    UDPSocket parser;
    ISocket* s = mUdpSocket ? mUdpSocket : &parser;
    BanEntry e;
    if (s->nameToAddress(text, &e.address, nullptr) != 0) return false;
    e.remaining = mBanTime;
    mBanList.push_back(e);
    return true;
}

bool NetServer::removeAddressFromBanList(const std::string& text) {
    UDPSocket parser;
    ISocket* s = mUdpSocket ? mUdpSocket : &parser;
    ISocket::Address a;
    if (s->nameToAddress(text, &a, nullptr) != 0) return false;
    for (auto it = mBanList.begin(); it != mBanList.end(); ++it)
        if (s->equalAddress(&it->address, &a)) {
            mBanList.erase(it);
            return true;
        }
    return false;
}

bool NetServer::getBanList(std::list<std::string>& out) {
    out.clear();
    UDPSocket parser;
    ISocket* s = mUdpSocket ? mUdpSocket : &parser;
    for (const BanEntry& e : mBanList) {
        std::string text;
        if (!s->addressToString(e.address, &text)) return false;
        out.push_back(text);
    }
    return true;
}

void NetServer::updateBanList(float seconds) {
    for (auto it = mBanList.begin(); it != mBanList.end();) {
        if (it->remaining != 0.0f) {
            it->remaining -= seconds;
            if (it->remaining < 0.0f) {
                it = mBanList.erase(it);
                continue;
            }
        }
        ++it;
    }
}

bool NetServer::getPacketDeliveryStatus(int id, bool& delivered) {
    SWConnection* c = getConnection(id);
    return c != nullptr && c->getPacketDeliveryStatus(delivered);
}

bool NetServer::listedForRemoval(int id) const {
    return std::find(mRemovalList.begin(), mRemovalList.end(), id) != mRemovalList.end();
}

uint32_t NetServer::getNumberOfLiveConnections() const {
    uint32_t n = 0;
    for (const auto [id, c] : mConnections)
        if (c->mConnectionState == ConnConnected && !onRemovalList(id)) ++n;
    return n;
}

PResult NetServer::closeConnection(int id, uint32_t reason) { return close(id, reason); }

PResult NetServer::close(int id, uint32_t reason, bool tell) {
    SWConnection* c = getConnection(id);
    if (c == nullptr || onRemovalList(id)) return PRFailed;
    mRemovalList.push_back(id);
    if (!tell) return PROk;
    if (mActiveSocket == nullptr) return PRSocketFailed;
    mActiveSocket->setPeerAddress(c->getPeerAddress());
    unsigned char p[kDisconnectSize];
    buildDisconnect(p, 0, reason);
    for (int i = 0; i < 3; ++i)
        if (!mActiveSocket->send(p, kDisconnectSize)) {
            formatDebug("send failed");
            return PRSocketFailed;
        }
    return PROk;
}

float NetServer::getPacketDropRatio() const {
    auto* udp = dynamic_cast<UDPSocket*>(mUdpSocket);
    return udp ? udp->getPacketDropRatio() : 0.0f;
}

void NetServer::setPacketDropRatio(float ratio) {
    if (auto* udp = dynamic_cast<UDPSocket*>(mUdpSocket)) udp->setPacketDropRatio(ratio);
}

void NetServer::setStatsGatheringEnabled(int id, bool on) {
    if (SWConnection* c = getConnection(id)) c->mStatsEnabled = on;
}

bool NetServer::getStatsGatheringEnabled(int id) const {
    SWConnection* c = getConnection(id);
    return c != nullptr && c->mStatsEnabled;
}

bool NetServer::getConnectionStatus(int id, ConnectionStatus& status) {
    SWConnection* c = getConnection(id);
    CONNSTATSENTRY e;
    if (c == nullptr || !c->getConnectionStats(&e)) return false;
    status.fill(e);
    return true;
}

bool NetServer::getPing(int id, int& ms) {
    SWConnection* c = getConnection(id);
    if (c == nullptr) return false;
    ms = static_cast<int>(c->mLastRoundTrip);
    return true;
}

bool NetServer::getConnectionIp(int id, std::string& out) {
    SWConnection* c = getConnection(id);
    if (c == nullptr) return false;
    UDPSocket parser;
    ISocket* s = mUdpSocket ? mUdpSocket : &parser;
    return s->addressToString(c->getPeerAddress(), &out);
}

uint32_t NetServer::getChallengeIp(int id) {
    UDPSocket parser;
    ISocket* s = mUdpSocket ? mUdpSocket : &parser;
    if (id == -1) {
        ISocket::Address a;
        if (s->nameToAddress(mServerAddress, &a, nullptr) != 0) return 0;
        return s->getChallengeIp(a);
    }
    SWConnection* c = getConnection(id);
    return c ? s->getChallengeIp(c->getPeerAddress()) : 0;
}

std::string NetServer::getServerAddress() {
    if (!mInitialised || mUdpSocket == nullptr) return std::string();
    ISocket::Address a;
    std::string text, host;
    unsigned short port = 0;
    if (mUdpSocket->nameToAddress(mServerAddress, &a, nullptr) != 0) return std::string();
    if (!mUdpSocket->addressToString(a, &text)) return std::string();
    if (!mUdpSocket->stringToNameAndPort(text, &host, &port)) return std::string();
    return host;
}

// ---- Datagrams ---------------------------------------------------------------------------------

PResult NetServer::sendAccept(SWConnection& c, int id) {
    if (!c.mAccepts.allow(getTime(), 1000u, kAcceptsPerConnectionPerSecond)) return PROk;
    unsigned char p[kConnectAcceptSize];
    buildConnectAccept(p, static_cast<uint8_t>(id), getTime());
    mActiveSocket->setPeerAddress(c.getPeerAddress());
    if (!mActiveSocket->send(p, kConnectAcceptSize)) {
        formatDebug("send failed");
        return PRSocketFailed;
    }
    return PROk;
}

PResult NetServer::sendDenied(uint32_t reason) {
    // The request's sender: the socket's peer since its datagram was read.
    const uint32_t now = getTime();
    // One second for all the senders' counts: the table is emptied when it ends.
    if (mDenialWindow.over(now, 1000u)) mDenialsPerSource.clear();
    mDenialWindow.add(now, 1000u);
    const uint32_t source = mActiveSocket->getPeerAddress().ipv4();
    auto it = mDenialsPerSource.find(source);
    // So many senders within the second (forged ones): the table stays bounded, the rest are not told.
    if (it == mDenialsPerSource.end() && mDenialsPerSource.size() >= kMaxDenialSources) return PROk;
    if (it == mDenialsPerSource.end()) it = mDenialsPerSource.emplace(source, 0u).first;
    if (it->second >= kDenialsPerSourcePerSecond) return PROk;
    ++it->second;
    unsigned char p[kConnectDeniedSize];
    buildConnectDenied(p, reason);
    if (!mActiveSocket->send(p, kConnectDeniedSize)) {
        formatDebug("send failed");
        return PRSocketFailed;
    }
    return PROk;
}

void NetServer::processDatagram(const unsigned char* p, uint32_t length, const ISocket::Address& from, int& id) {
    if (!mInitialised || mActiveSocket == nullptr || p == nullptr) return;
    ++mDatagramsReceived;
    if (gOutputDebugInfo) {
        streamDebug() << " received packet  at time " << getTime() << " size " << length;
        std::string text;
        mActiveSocket->addressToString(from, &text);
        streamDebug() << "socket->peerAddress " << text;
    }
    if (length <= 6 || length > kMaxPacketSize) return;
    mActiveSocket->setPeerAddress(from);
    // When it came: a peer is heard and a round trip ends then, however soon it was read.
    const uint32_t receiveTime = (mInBatch ? mBatchTime : getTime()) - mArrivalAge;
    uint8_t kind = packetKind(p);
    if (kind == KindServerInfoRequest) {
        if (!mInfoReplies.allow(from.ipv4(), getTime())) return;
        unsigned char reply[kServerInfoSize];
        buildServerInfo(reply, mName);
        if (!mActiveSocket->send(reply, kServerInfoSize)) formatDebug("send failed");
        return;
    }
    if (kind == KindConnectRequest) {
        if (length == kConnectRequestSize) handleConnectRequest(p, from);
        return;
    }
    const int connectionId = slotOf(p[0], from);
    if (connectionId < 0) {
        handleStranger(p, length, kind, from, id);
        return;
    }
    // A closed connection waiting for its removal takes nothing more: it stores no more events.
    if (onRemovalList(connectionId)) return;
    takeFromPeer(*getConnection(connectionId), connectionId, p, length, kind, receiveTime, id);
}

uint32_t NetServer::getDatagramsRefused() const {
    uint32_t n = mDatagramsRefused;
    for (const auto [cid, c] : mConnections) n += c->claimsDropped();
    return n;
}

void NetServer::takeFromPeer(SWConnection& c, int connectionId, const unsigned char* p, uint32_t length, uint8_t kind,
                             uint32_t receiveTime, int& id) {
    // What does not check out (an echo of no probe, an acknowledgement of datagrams never sent) is
    // dropped whole: it changes nothing, not even when the peer was last heard.
    const PacketHeader h = PacketHeader::read(p);
    const bool acknowledges = kind == KindPingRequest || kind == KindPingResponse || kind == KindData;
    if (kind == KindPingResponse && length == kPingResponseSize) {
        uint32_t sentAt = 0;
        if (!c.echoedProbe(p, sentAt)) {
            ++mDatagramsRefused;
            return;
        }
    }
    if (acknowledges && c.claimsUnsent(h.ackSequence)) return;
    c.mLastHeard = receiveTime;
    id = connectionId;
    switch (kind) {
        case KindConnectAcceptAck: return;  // connected already
        case KindDisconnect:
            if (length != kDisconnectSize) return;
            if (gOutputDebugInfo) formatDebug("Connection %d rcvd disconnect %d", connectionId, getTime());
            c.storeEvent(static_cast<PResult>(getU32(p + 8)));
            c.storeEvent(PRDisconnect);
            return;
        case KindPingRequest: {
            if (length != kPingRequestSize) return;
            bool ok = false;
            c.answerPingRequest(p, 0, getTime(), mActiveSocket, &ok, false);
            // A catch-up the ping asks for is not taken (anyone can write the peer's address on a
            // ping): it draws a probe, one a round trip of the peer's (the probes of a far peer
            // stay among those kept until their echoes come), whose echo, which only the peer can
            // give, carries it.
            if (p[12] == 1 && h.sequence != (c.mLastReceivedSequence & 63u) &&
                getTime() - c.mLastPingSent >= std::max(c.mLastRoundTrip, c.mProofRoundTrip) + kProbeWindowMs)
                c.sendProbe(getTime(), mActiveSocket);
            return;
        }
        case KindPingResponse:
            if (length == kPingResponseSize) c.takeProbeResponse(p, receiveTime);
            return;
        case KindData: {
            bool refused = false;
            if (c.receiveData(p, length, receiveTime, &refused) == PRRecvBufferOverflow)
                c.storeEvent(PRRecvBufferOverflow);
            return;
        }
        default:
            // Said once per connection: the peer chooses the kind of every datagram.
            if (!c.mInvalidKindSaid) formatDebug("Invalid packet type %d", static_cast<int>(kind));
            c.mInvalidKindSaid = true;
            return;
    }
}

int NetServer::readBatch(UDPSocket& socket) { return socket.receiveBatch(*mBatch); }

void NetServer::processBatch(int& id) {
    // Only where the clock passes by itself has the time since the arrival passed on it too.
    const bool aged = mClock.clock().passesByItself() && gRealTimeReads;
    mInBatch = true;
    mBatchTime = getTime();
    for (int i = 0; i < mBatch->count(); ++i) {
        const int length = mBatch->length(i);
        mArrivalAge = aged ? static_cast<uint32_t>(mBatch->age(i) / 1000000) : 0;
        // An empty datagram is no datagram, as a read of none.
        if (length > 0) processDatagram(mBatch->data(i), static_cast<uint32_t>(length), mBatch->sender(i), id);
    }
    mArrivalAge = 0;
    mInBatch = false;
}

uint32_t NetServer::readAll(UDPSocket& socket, int& id) {
    uint32_t read = 0;
    // Until the socket is empty, or a flood brought more than one read takes: the rest waits for
    // the next read, and the frame and its sends run meanwhile.
    while (read < kMaxReadPerCall) {
        const int n = readBatch(socket);
        processBatch(id);
        read += static_cast<uint32_t>(n);
        if (n < mBatch->capacity()) return read;
    }
    return read;
}

PResult NetServer::receiveLoop(int& id) { return readPort(id, false); }

PResult NetServer::readPort(int& id, bool eitherOne) {
    if (!mInitialised || mActiveSocket == nullptr || !mReceiveBuffer) return PRNoPacket;
    // Right after a pause whose wait ended with the listening socket empty, a read there would find
    // nothing: what comes now ends the next pause's wait at once instead.
    const bool empty = mPauseFoundNothing;
    mPauseFoundNothing = false;
    if (mBatchSocket != nullptr) {
        // Game data first, then what the transport answers at once (a ping's catch-up is taken
        // only from the echo of the probe it draws, which comes with the game data).
        const uint32_t data = mGameDataSocket ? readAll(*mGameDataSocket, id) : 0;
        mGameDataRead += data;
        if (!empty && !(eitherOne && data > 0)) readAll(*mBatchSocket, id);
        return PRNoPacket;
    }
    if (empty) return PRNoPacket;
    for (uint32_t read = 0; read < kMaxReadPerCall; ++read) {
        int n = mActiveSocket->receiveFrom(mReceiveBuffer.get(), static_cast<int>(kMaxPacketSize));
        if (n <= 0) return PRNoPacket;
        ISocket::Address from = mActiveSocket->getPeerAddress();
        processDatagram(mReceiveBuffer.get(), static_cast<uint32_t>(n), from, id);
    }
    return PRNoPacket;
}

uint32_t NetServer::checkConnections(uint32_t now, int& id) {
    // The nearest due time; a ping is due at the latest one interval from now.
    uint32_t next = now + kPingInterval + 1;
    auto soonest = [&](uint32_t due) {
        if (static_cast<int32_t>(due - next) < 0) next = due;
    };
    for (auto [cid, c] : mConnections) {
        if (c->mConnectionState != ConnConnected) continue;
        if (c->mLastPingSent + kPingInterval < now) c->sendProbe(now, mActiveSocket);
        soonest(c->mLastPingSent + kPingInterval + 1);
        if (onRemovalList(cid)) continue;
        if (c->mLastHeard + mConnectionTimeOut < now) {
            // Told again at every update until the game closes it.
            id = cid;
            c->storeEvent(PRTimeOut);
            next = now;
            continue;
        }
        soonest(c->mLastHeard + mConnectionTimeOut + 1);
    }
    return next;
}

PResult NetServer::updateConnections(int& id) {
    if (!mInitialised) return PRNoPacket;
    uint32_t now = getTime();
    if (!mConnectionUpdateStarted) {
        mConnectionUpdateStarted = true;
        mLastConnectionUpdate = now;
    }
    if (gOutputDebugInfo) streamDebug() << " update at time " << now;
    mSharingWatch.look(now);
    forgetOldStrangers(now);
    probeProvers(now);
    if (mCheckConnectionsNow || reached(now, mNextConnectionCheck)) {
        mCheckConnectionsNow = false;
        mNextConnectionCheck = checkConnections(now, id);
    }
    mReconnectWindow -= static_cast<int64_t>(now - mLastConnectionUpdate);
    if (mReconnectWindow < 0 && mReconnectSlots > 0) mReconnectSlots = 0;
    if (!mRemovalList.empty()) {
        for (int rid : mRemovalList) {
            SWConnection* c = mConnections.erase(rid);
            if (c == nullptr) continue;
            if (auto it = mSlotsByPeer.find(peerKey(c->getPeerAddress()));
                it != mSlotsByPeer.end() && it->second == rid)
                mSlotsByPeer.erase(it);
            delete c;
            returnId(rid);
        }
        mRemovalList.clear();
        mReceiveCursor = 0;
    }
    mLastConnectionUpdate = now;
    return PROk;
}

bool NetServer::gathers() const { return mBatchSocket != nullptr && mClock.clock().passesByItself() && gRealTimeReads; }

void NetServer::learnWakeLateness(double late) {
    // A signal ends the sleep early: that wake says nothing of the lateness.
    if (late < 0.0) return;
    mWakeLateSeconds = std::min(mWakeLateSeconds + (late - mWakeLateSeconds) / kWakeLatenessWeight, kGatherSeconds / 2);
}

void NetServer::readAndGather(int& id, bool gather, bool eitherOne) {
    const uint32_t before = mDatagramsReceived, dataBefore = mGameDataRead;
    readPort(id, eitherOne);
    // Only what the pause waits on counts: the game data socket's datagrams while it watches it.
    uint32_t read = mDatagramsReceived - before;
    if (mPauseSockets.size() < mWaitSockets.size()) read -= mGameDataRead - dataBefore;
    if (read == 0) {
        mGatherEnd = 0.0;
        return;
    }
    // Datagrams come one by one, further apart than two gatherings: each is read as it comes (a
    // gathering after it would mostly end on an empty socket, a wake for nothing). A read that found
    // more than one system call takes: the socket fills faster than a gathering would leave room
    // for, so what comes is read at once too.
    const double now = mClock.clock().seconds();
    const bool dense = now - mLastReadSeconds < 2 * kGatherSeconds;
    mLastReadSeconds = now;
    const bool rest = gather && gathers() && dense && read < static_cast<uint32_t>(kServerBatchSize);
    mGatherEnd = rest ? now + kGatherSeconds - mWakeLateSeconds : 0.0;
}

void NetServer::tick(float seconds, bool gather) {
    const bool wait = seconds > 0.00000001f && mUdpSocket != nullptr && vosk::zarn::io::socketManager != nullptr;
    int id = -1;
    if (!wait || mBatchSocket == nullptr) {
        if (wait) vosk::zarn::io::socketManager->sleep(mWaitSockets, seconds);
        // The pass's answers (pings, accepts) leave together at its end.
        vosk::network::SendBatch answers;
        updateConnections(id);
        if (mBatchSocket != nullptr)
            readAndGather(id, gather, false);
        else
            receiveLoop(id);
        if (!gather) watchGameDataWhenFlooded();
        return;
    }
    const vosk::zarn::Clock& clock = mClock.clock();
    const double start = clock.seconds();
    // A caller that does not gather ends the gathering: what has come is read at once.
    if (!gather) mGatherEnd = 0.0;
    if (gathers() && mGatherEnd > 0.0 && start >= mGatherEnd) {
        // A gathering whose end passed before this tick came: its read, owed since then, comes
        // first, as it would have at the end (the game data that came meanwhile too). The wait
        // follows only when it found nothing.
        const uint32_t before = mDatagramsReceived;
        vosk::network::SendBatch answers;
        updateConnections(id);
        readAndGather(id, gather, false);
        if (mDatagramsReceived != before) return;
    }
    if (gathers() && start < mGatherEnd) {
        // What comes in the moments after a read is read together at their end (or when the
        // caller's wait ends first); a signal ends the wait as a datagram would. Pings and
        // time-outs that fell due meanwhile are seen to then, as at any wake.
        const double left = std::min<double>(seconds, mGatherEnd - start);
        if (left > 0.0) vosk::zarn::io::socketManager->sleep(mNoSockets, static_cast<float>(left));
        if (left > 0.0 && left >= mGatherEnd - start) learnWakeLateness(clock.seconds() - mGatherEnd);
        vosk::network::SendBatch answers;
        updateConnections(id);
        if (clock.seconds() >= mGatherEnd) readAndGather(id, gather, false);
        return;
    }
    // A caller that reads at once reads what is there before it waits (a datagram answered without
    // the wait's system call), and waits only when nothing was. Within the gathering pause the
    // wakes come just after the previous read, where such a read would find nothing: a datagram
    // already waiting ends the wait at once instead. A wait that ends without a datagram (or a
    // signal) leaves nothing to read.
    // The connections' update comes first, as at every wake: a connection closed meanwhile gives
    // back its id before a request that is read could take another.
    if (!gather) {
        vosk::network::SendBatch answers;
        updateConnections(id);
        if (readNow(id)) {
            watchGameDataWhenFlooded();
            return;
        }
    }
    std::vector<ISocket*>& waitedOn = gather ? mPauseSockets : mWaitSockets;
    const int readable = vosk::zarn::io::socketManager->sleep(waitedOn, seconds);
    // A gathering wait that ends with the socket empty (its time is up, or a watched socket ended
    // it) spares the frame's read after it; the next wait that finds a datagram takes that back.
    mPauseFoundNothing = gather && readable == 0;
    vosk::network::SendBatch answers;
    updateConnections(id);
    // A wait on both sockets that found one readable: what came to the other since ends the next
    // wait at once.
    if (readable > 0) readAndGather(id, gather, waitedOn.size() > 1 && readable == 1);
    if (!gather) watchGameDataWhenFlooded();
}

void NetServer::pauseTick(float seconds) { tick(seconds, true); }

void NetServer::watchGameDataWhenFlooded() {
    if (!mGameDataSocket) return;
    const bool flooded = mGameDataRead > kFloodedFrameData;
    mGameDataRead = 0;
    mPauseSockets.resize(1);

    if (flooded) mPauseSockets.push_back(mGameDataSocket.get());
}

bool NetServer::readNow(int& id) {
    const uint32_t before = mDatagramsReceived;
    // Game data that is there is read with one system call, as on a single socket; what the
    // transport answers waits at most for the frame's read or the wait's wake, which read both.
    readPort(id, true);
    return mDatagramsReceived != before;
}

void _serverSingleThreadedTick(NetServer* server, float seconds, bool gather) {
    if (server == nullptr) return;
    server->tick(seconds, gather);
}

void _serverPauseTick(NetServer* server, float seconds) {
    if (server != nullptr) server->pauseTick(seconds);
}

}  // namespace vosk::zarn::io
