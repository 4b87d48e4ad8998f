// The transport server's connect handshake: who is answered, who proves that it reads what it is
// sent and so takes which slot, by the rules of NetServer.h (bans, passwords, versions, the reconnect
// slots, the cookies of the probes, the shares of addresses).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/Secrets.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

namespace vosk::zarn::io {

using vosk::network::ISocket;

namespace {
// A cookie is the window (its low 8 bits) below 24 bits of the keyed hash.
constexpr uint32_t kCookieWindowBits = 8;
constexpr uint32_t kCookieWindowMask = (1u << kCookieWindowBits) - 1;
constexpr uint32_t kJoinWindows = NetServer::kJoinTimeMs / NetServer::kProbeWindowMs;
static_assert(kJoinWindows < kCookieWindowMask, "a cookie's window must tell every window of the join time");
}  // namespace

NetServer::AddressHold NetServer::holdOf(const ISocket::Address& from) const {
    AddressHold hold;
    for (const auto [id, c] : mConnections) {
        if (onRemovalList(id) || !mActiveSocket->equalAddress(&c->getPeerAddress(), &from)) continue;
        ++hold.all;
        if (c->mJoined)
            ++hold.playing;
        else
            ++hold.notPlaying;
    }
    return hold;
}

void NetServer::markJoined(int id) {
    SWConnection* c = getConnection(id);
    if (c != nullptr && c->mConnectionState == ConnConnected) c->mJoined = true;
}

void NetServer::drawSecrets() {
    // Never 0 nor predictable: where the kernel refuses its secure source another one serves, named.
    const RandomSource source = fillUnpredictable(mCookieKey, sizeof mCookieKey);
    static bool said = false;
    if (source != RandomSource::Kernel && !said) {
        said = true;
        streamWarning() << "The system gives no random values through getrandom: the keys of the handshake and of "
                           "the connections' probes come from "
                        << randomSourceName(source);
    }
    mProofKeysLeft = 0;
}

uint32_t NetServer::nextProofKey() {
    if (mProofKeysLeft == 0) {
        fillUnpredictable(mProofKeys, sizeof mProofKeys);
        mProofKeysLeft = kProofKeyBatch;
    }
    return mProofKeys[--mProofKeysLeft];
}

uint32_t NetServer::cookie(const ISocket::Address& from, uint8_t wireId, uint32_t window) const {
    unsigned char input[12];
    putU32(input, from.ipv4());
    putU16(input + 4, from.port());
    input[6] = wireId;
    input[7] = 0;
    putU32(input + 8, window);
    const uint64_t hash = keyedHash(mCookieKey, input, sizeof input);
    return (window & kCookieWindowMask) | static_cast<uint32_t>(hash << kCookieWindowBits);
}

bool NetServer::checkCookie(uint32_t value, const ISocket::Address& from, uint8_t wireId, uint32_t& window) const {
    const uint32_t now = getTime() / kProbeWindowMs;
    const uint32_t age = (now - value) & kCookieWindowMask;
    if (age > kJoinWindows) return false;
    window = now - age;
    return cookie(from, wireId, window) == value;
}

void NetServer::rememberRequest(const ISocket::Address& from, int wireId, bool reconnecting) {
    const uint32_t now = getTime();
    while (!mRequestOrder.empty() &&
           (mRequests.size() >= kMaxRequestRecords || mRequestOrder.size() >= 2 * kMaxRequestRecords)) {
        const auto [key, at] = mRequestOrder.front();
        mRequestOrder.pop_front();
        if (auto it = mRequests.find(key); it != mRequests.end() && it->second.at == at) mRequests.erase(it);
    }
    const uint64_t key = peerKey(from);
    mRequests[key] = RequestRecord{wireId, now, reconnecting};
    mRequestOrder.emplace_back(key, now);
}

const NetServer::RequestRecord* NetServer::requestOf(const ISocket::Address& from, uint8_t wireId) {
    auto it = mRequests.find(peerKey(from));
    if (it == mRequests.end() || it->second.wireId != wireId) return nullptr;
    if (getTime() - it->second.at > kJoinTimeMs) return nullptr;
    return &it->second;
}

void NetServer::forgetOldStrangers(uint32_t now) {
    if (static_cast<int32_t>(now - mNextStrangerSweep) < 0) return;
    mNextStrangerSweep = now + 1000;
    std::erase_if(mProvers, [now](const auto& p) { return now - p.second.since > kJoinTimeMs; });
    while (!mRequestOrder.empty() && now - mRequestOrder.front().second > kJoinTimeMs) {
        const auto [key, at] = mRequestOrder.front();
        mRequestOrder.pop_front();
        if (auto it = mRequests.find(key); it != mRequests.end() && it->second.at == at) mRequests.erase(it);
    }
}

void NetServer::probeProvers(uint32_t now) {
    if (mProvers.empty()) return;
    const uint32_t window = now / kProbeWindowMs;
    for (auto& [key, prover] : mProvers) {
        if (prover.probedWindow == window) continue;
        prover.probedWindow = window;
        sendCookie(ISocket::Address::ipv4Address(static_cast<uint32_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF)),
                   static_cast<uint8_t>(prover.wireId), window);
    }
}

void NetServer::sendCookie(const ISocket::Address& to, uint8_t wireId, uint32_t window) {
    unsigned char probe[kPingRequestSize] = {};
    PacketHeader h;
    h.kind = KindPingRequest;
    h.write(probe);
    putU32(probe + 8, cookie(to, wireId, window));
    mActiveSocket->setPeerAddress(to);
    if (!mActiveSocket->send(probe, kPingRequestSize)) formatDebug("send failed");
}

int NetServer::slotOf(uint8_t wireId, const ISocket::Address& from) const {
    if (const SWConnection* c = mConnections.find(wireId);
        c != nullptr && c->getConnectionId() == wireId &&
        mActiveSocket->equalAddressAndPort(&from, &c->getPeerAddress()))
        return wireId;
    auto it = mSlotsByPeer.find(peerKey(from));
    if (it == mSlotsByPeer.end()) return -1;
    const SWConnection* c = mConnections.find(it->second);
    return c != nullptr && c->getConnectionId() == wireId ? it->second : -1;
}

void NetServer::tellPeer(const ISocket::Address& to, uint32_t reason) {
    unsigned char p[kDisconnectSize];
    buildDisconnect(p, 0, reason);
    mActiveSocket->setPeerAddress(to);
    if (!mActiveSocket->send(p, kDisconnectSize)) formatDebug("send failed");
}

void NetServer::handleStranger(const unsigned char* p, uint32_t length, uint8_t kind, const ISocket::Address& from,
                               int& id) {
    // A connection's peer under another id: a forger's guess.
    if (mSlotsByPeer.count(peerKey(from)) != 0) {
        ++mDatagramsRefused;
        return;
    }
    const bool asks = (kind == KindConnectAcceptAck && length == kConnectAcceptAckSize) ||
                      (kind == KindPingRequest && length == kPingRequestSize);
    if (kind == KindPingResponse && length == kPingResponseSize) {
        takeStrangerEcho(p, from, id);
        return;
    }
    if (!asks) return;
    // Probed only as what it was accepted under: its request passed, and a prover keeps its id.
    if (needsRequestRecord() && requestOf(from, p[0]) == nullptr) return;
    if (auto it = mProvers.find(peerKey(from)); it != mProvers.end() && it->second.wireId != p[0]) return;
    sendCookie(from, p[0], getTime() / kProbeWindowMs);
}

void NetServer::takeStrangerEcho(const unsigned char* p, const ISocket::Address& from, int& id) {
    const uint64_t key = peerKey(from);
    auto known = mProvers.find(key);
    if (known != mProvers.end() && getTime() - known->second.since > kJoinTimeMs) {
        mProvers.erase(known);
        known = mProvers.end();
    }
    if (known != mProvers.end() && known->second.wireId != p[0]) return;
    uint32_t window = 0;
    if (!checkCookie(getU32(p + 8), from, p[0], window) || (needsRequestRecord() && requestOf(from, p[0]) == nullptr)) {
        ++mDatagramsRefused;
        // A prover's guesses are few: beyond them it is forgotten and starts again.
        if (known != mProvers.end() && ++known->second.wrong > kWrongEchoesAllowed) mProvers.erase(known);
        return;
    }
    if (known == mProvers.end()) {
        if (mProvers.size() >= kMaxProvers) {
            forgetOldStrangers(getTime());
            if (mProvers.size() >= kMaxProvers)
                mProvers.erase(std::min_element(mProvers.begin(), mProvers.end(), [](const auto& a, const auto& b) {
                    return a.second.since < b.second.since;
                }));
        }
        Prover fresh;
        fresh.wireId = p[0];
        fresh.since = getTime();
        fresh.probedWindow = getTime() / kProbeWindowMs;
        known = mProvers.emplace(key, fresh).first;
    }
    Prover& prover = known->second;
    if (std::find(prover.windows, prover.windows + prover.echoed, window) != prover.windows + prover.echoed) return;
    prover.windows[prover.echoed++] = window;
    if (prover.echoed < kProofWindows) return;
    if (admit(from, prover, id))
        mProvers.erase(key);
    else
        --prover.echoed;  // waits: its next new echo asks again
}

uint32_t NetServer::notPlayingShare(uint32_t held, uint32_t joined) const {
    const uint32_t others = static_cast<uint32_t>(mConnections.size()) - held;
    const uint32_t open = mMaxConnections > others ? mMaxConnections - others : 0;
    const uint32_t reserve = std::max(kMinReserve, mMaxConnections / kReserveShare);
    const uint32_t share = std::max(1u, open > reserve ? open - reserve : 0u);
    // Clients of the address that play make it a group of real players: each brings one more of the
    // free slots past the reserve, up to all of them.
    return std::min(share + joined, std::max(share, open));
}

bool NetServer::admit(const ISocket::Address& from, const Prover& prover, int& id) {
    const uint8_t wireId = static_cast<uint8_t>(prover.wireId);
    for (const BanEntry& e : mBanList)
        if (mActiveSocket->equalAddress(&e.address, &from)) {
            tellPeer(from, kReasonBanned);
            return true;
        }
    if (mSlotsByPeer.count(peerKey(from)) != 0) return true;
    const RequestRecord* request = mReconnectSlots > 0 ? requestOf(from, wireId) : nullptr;
    const bool reconnecting = request != nullptr && request->reconnecting;
    const bool full =
        mConnections.size() >= mMaxConnections ||
        (mReconnectSlots > 0 && !reconnecting && mMaxConnections <= mReconnectSlots + mConnections.size());
    if (full) {
        // Every slot is held by a peer that proved it reads (or kept for one coming back).
        tellPeer(from, PRServerIsFull);
        return true;
    }
    const AddressHold hold = holdOf(from);
    if (hold.notPlaying >= notPlayingShare(hold.notPlaying, hold.playing)) return false;
    // The slots are handed out in the order of the proofs, the next free id first.
    const int slot = getNextFreeId();
    if (slot < 0) return true;
    auto* c = new (std::nothrow) SWConnection(mClock.clock());
    if (c == nullptr) {
        returnId(slot);
        return true;
    }
    if (reconnecting) --mReconnectSlots;
    c->setPeerAddress(from);
    c->mPendingSince = getTime();
    mConnections.insert(slot, c);
    mSlotsByPeer[peerKey(from)] = slot;
    mRequests.erase(peerKey(from));
    c->setConnectionId(wireId);
    becomeConnected(*c, getTime());
    id = slot;
    return true;
}

void NetServer::becomeConnected(SWConnection& c, uint32_t receiveTime) {
    c.mConnectionState = ConnConnected;
    c.mLastHeard = receiveTime;
    c.mProofKey = nextProofKey();
    c.storeEvent(PRNewConnection);
    // Its own probes from now on: their echoes give the round trips.
    c.sendProbe(getTime(), mActiveSocket);
    mCheckConnectionsNow = true;
    mReceiveCursor = 0;
}

bool NetServer::allowConnectRequest(const ISocket::Address& from) {
    auto it = mWrongPasswords.find(from.ipv4());
    if (it == mWrongPasswords.end()) return true;
    WrongPasswords& entry = it->second;
    if (entry.count.over(getTime(), kWrongPasswordWindowMs)) {
        mWrongPasswords.erase(it);
        return true;
    }
    if (!entry.count.full(getTime(), kWrongPasswordWindowMs, kWrongPasswordsPerMinute)) return true;
    if (!entry.warned) {
        entry.warned = true;
        uint32_t ip = from.ipv4();
        // Once a window for each address; within the budget of the lines about all peers.
        if (mPeerLines == nullptr || mPeerLines->allow(mClock.clock().seconds()))
            streamWarning() << "Too many wrong passwords from " << (ip >> 24) << '.' << ((ip >> 16) & 255u) << '.'
                            << ((ip >> 8) & 255u) << '.' << (ip & 255u)
                            << ", its connect requests are dropped for the rest of the minute";
    }
    return false;
}

void NetServer::countWrongPassword(const ISocket::Address& from) {
    uint32_t now = getTime();
    // Many senders: forget the ones whose minute is over, so the table stays small.
    if (mWrongPasswords.size() >= 1024) {
        for (auto it = mWrongPasswords.begin(); it != mWrongPasswords.end();)
            it = it->second.count.over(now, kWrongPasswordWindowMs) ? mWrongPasswords.erase(it) : std::next(it);
    }
    mWrongPasswords[from.ipv4()].count.add(now, kWrongPasswordWindowMs);
}

void NetServer::handleConnectRequest(const unsigned char* p, const ISocket::Address& from) {
    // An address that keeps guessing the password is not answered for a while.
    if (!allowConnectRequest(from)) return;
    // Banned addresses (port ignored).
    for (const BanEntry& e : mBanList)
        if (mActiveSocket->equalAddress(&e.address, &from)) {
            sendDenied(kReasonBanned);
            return;
        }
    // The same client again: the accept again with its id. A connected client stays connected and is
    // not counted as heard: anyone can write its address and port on a request, and the client
    // answers the accept with an acknowledgement, which a connection drops.
    if (auto known = mSlotsByPeer.find(peerKey(from)); known != mSlotsByPeer.end()) {
        SWConnection* c = mConnections.find(known->second);
        if (c == nullptr || onRemovalList(known->second)) return;
        mActiveSocket->setPeerAddress(from);
        sendAccept(*c, c->getConnectionId());
        return;
    }
    // Password.
    std::string password = getText(p + 16, 32);
    if (!mPassword.empty() && !zarn::sameSecret(password, mPassword)) {
        countWrongPassword(from);
        sendDenied(PRInvalidPassword);
        return;
    }
    // Versions.
    uint32_t protocol = getU32(p + 8), version = getU32(p + 12);
    if (protocol > kProtocolVersion || (protocol == kProtocolVersion && version > mVersion)) {
        sendDenied(kReasonNewerVersion);
        return;
    }
    if (protocol < kProtocolVersion || version < mVersion) {
        sendDenied(kReasonOlderVersion);
        return;
    }
    // Reconnect slots: held for the players a restart sent away.
    bool reconnecting = false;
    if (mReconnectSlots > 0) {
        unsigned char theirs[4], ours[4] = {0, 0, 0, 0};
        std::memcpy(theirs, p + 80, 4);
        std::memcpy(ours, mReconnectPassword.data(), std::min<size_t>(4, mReconnectPassword.size()));
        reconnecting =
            mReconnectPassword.empty() || zarn::sameSecret(std::string_view(reinterpret_cast<const char*>(theirs), 4),
                                                           std::string_view(reinterpret_cast<const char*>(ours), 4));
        if (!reconnecting && mMaxConnections <= mReconnectSlots + mConnections.size()) {
            sendDenied(PRServerIsFull);
            return;
        }
    }
    // Every slot held by a peer that proved it reads: full. Else the accept under the id a prover of
    // the sender keeps, or the lowest free one; nothing is kept of a request but where it is needed.
    if (mConnections.size() >= mMaxConnections || mFreeIds.empty()) {
        sendDenied(PRServerIsFull);
        return;
    }
    const auto prover = mProvers.find(peerKey(from));
    const int wireId = prover != mProvers.end() ? prover->second.wireId : mFreeIds.back();
    if (needsRequestRecord()) rememberRequest(from, wireId, reconnecting);
    unsigned char accept[kConnectAcceptSize];
    buildConnectAccept(accept, static_cast<uint8_t>(wireId), getTime());
    mActiveSocket->setPeerAddress(from);
    if (!mActiveSocket->send(accept, kConnectAcceptSize)) formatDebug("send failed");
}

}  // namespace vosk::zarn::io
