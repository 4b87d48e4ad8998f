// The transport server's connect handshake: who is answered, who is accepted into which slot and
// who gives way, by the rules of NetServer.h (bans, passwords, versions, the half-open shares of
// addresses, the reconnect slots, the newcomers of a full server).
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
// A peer's address and port as one key.
uint64_t peerKey(const ISocket::Address& a) { return uint64_t(a.ipv4()) << 16 | a.port(); }
}  // namespace

NetServer::AddressHold NetServer::holdOf(const ISocket::Address& from) const {
    AddressHold hold;
    for (const auto [id, c] : mConnections) {
        if (onRemovalList(id) || !mActiveSocket->equalAddress(&c->getPeerAddress(), &from)) continue;
        ++hold.all;
        if (c->mConnectionState == ConnPending) ++hold.halfOpen;
        if (c->mConnectionState != ConnConnected || !c->mProven) ++hold.unproven;
        if (c->mConnectionState == ConnConnected && c->mJoined && c->mProven)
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

bool NetServer::provedReceipt(int id) const {
    const SWConnection* c = getConnection(id);
    return c != nullptr && c->mConnectionState == ConnConnected && c->mProven && !onRemovalList(id);
}

uint32_t NetServer::nextProofKey() {
    if (mProofKeysLeft == 0) {
        // Without the system's random values the keys are 0 and a probe is as good as its clock:
        // said once, since a blind sender could then guess what proves a connection.
        static bool said = false;
        if (!fillSecureRandom(mProofKeys, sizeof mProofKeys) && !said) {
            said = true;
            streamWarning() << "The system gives no random values (getrandom): the keys of the connections' "
                               "probes are 0, and a sender that reads nothing may guess them";
        }
        mProofKeysLeft = kProofKeyBatch;
    }
    return mProofKeys[--mProofKeysLeft];
}

void NetServer::becomeConnected(SWConnection& c, int id, uint32_t receiveTime) {
    c.mConnectionState = ConnConnected;
    c.setConnectionId(id);
    c.mLastHeard = receiveTime;
    c.mProofKey = nextProofKey();
    c.storeEvent(PRNewConnection);
    // The first probe at once: the client proves it reads one round trip later.
    c.sendProbe(getTime(), mActiveSocket);
    mCheckConnectionsNow = true;
}

uint32_t NetServer::halfOpenShare(uint32_t held, uint32_t joined) const {
    const uint32_t others = static_cast<uint32_t>(mConnections.size()) - held;
    const uint32_t open = mMaxConnections > others ? mMaxConnections - others : 0;
    const uint32_t reserve = std::max(kMinHalfOpenReserve, mMaxConnections / kHalfOpenReserveShare);
    const uint32_t share = std::max(1u, open > reserve ? open - reserve : 0u);
    // Clients of the address that play (joined the game and proved they read what they are sent)
    // make it a group of real players: each brings one more of the free slots past the reserve, up
    // to all of them. A bare acknowledgement or a replayed answer brings none: anyone can send one.
    return std::min(share + joined, std::max(share, open));
}

void NetServer::openHalfOpen(int id, const ISocket::Address& from, uint32_t now, SWConnection* reuse) {
    auto* c = reuse != nullptr ? reuse : new (std::nothrow) SWConnection(mClock.clock());
    if (c == nullptr) {
        returnId(id);
        return;
    }
    c->mConnectionState = ConnPending;
    c->setPeerAddress(from);
    mConnections.insert(id, c);
    mCheckConnectionsNow = true;
    mActiveSocket->setPeerAddress(from);
    c->mLastHeard = c->mPendingSince = now;
    // A peer that asks again holds a connection of its own: the one that gave way is forgotten.
    if (!mEvicted.empty()) mEvicted.erase(peerKey(from));
    sendAccept(*c, id);
}

void NetServer::rememberEvicted(const ISocket::Address& peer, int id) {
    const uint32_t now = getTime();
    // Bounded: the oldest are forgotten first (an entry given again leaves its old place stale).
    while (!mEvictedOrder.empty() &&
           (mEvicted.size() >= kEvictedMemory || mEvictedOrder.size() >= 2 * kEvictedMemory)) {
        const auto [key, at] = mEvictedOrder.front();
        mEvictedOrder.pop_front();
        if (auto it = mEvicted.find(key); it != mEvicted.end() && it->second.at == at) mEvicted.erase(it);
    }
    const uint64_t key = peerKey(peer);
    mEvicted[key] = Evicted{id, now};
    mEvictedOrder.emplace_back(key, now);
}

SWConnection* NetServer::giveWay(int id) {
    SWConnection* gone = mConnections.erase(id);
    if (gone == nullptr) return nullptr;
    // The game may hold a client for the id of a connected one (or of one that took such an id).
    const bool announced = gone->mConnectionState == ConnConnected || gone->mIdWasAnnounced;
    if (gone->mConnectionState == ConnPending) {
        rememberEvicted(gone->getPeerAddress(), id);
    } else {
        // Its client believes it is connected: told once, it may ask again.
        unsigned char p[kDisconnectSize];
        buildDisconnect(p, 0, PRServerIsFull);
        mActiveSocket->setPeerAddress(gone->getPeerAddress());
        if (!mActiveSocket->send(p, kDisconnectSize)) formatDebug("send failed");
    }
    gone->recycle();
    gone->mIdWasAnnounced = announced;
    mReceiveCursor = 0;
    return gone;
}

int NetServer::oldestUnproven() const {
    const uint32_t now = getTime();
    int oldest = -1, oldestConnected = -1;
    uint32_t age = 0, connectedAge = 0;
    for (const auto [id, c] : mConnections) {
        if (onRemovalList(id)) continue;
        const uint32_t since = now - c->mPendingSince;
        if (c->mConnectionState == ConnPending && (oldest < 0 || since > age)) {
            oldest = id;
            age = since;
        } else if (c->mConnectionState == ConnConnected && !c->mProven &&
                   (oldestConnected < 0 || since > connectedAge)) {
            oldestConnected = id;
            connectedAge = since;
        }
    }
    return oldest >= 0 ? oldest : oldestConnected;
}

bool NetServer::readmit(const ISocket::Address& from, int id, uint32_t receiveTime) {
    auto it = mEvicted.find(peerKey(from));
    if (it == mEvicted.end() || it->second.id != id || getTime() - it->second.at > kPendingTimeOut) return false;
    const SWConnection* holder = getConnection(id);
    const bool free = holder == nullptr && mConnections.size() < mMaxConnections &&
                      std::find(mFreeIds.begin(), mFreeIds.end(), id) != mFreeIds.end();
    // The holder took the slot when the peer gave way or later: it gives it back unless it has proved
    // it reads. A half-open holder is remembered in turn, an acknowledged one told. A peer on a long
    // line is still half-open when the next newcomer comes, while forged handshakes acknowledge at
    // once: without this, every place it is given goes to the next forger.
    const bool unproven =
        holder != nullptr && !onRemovalList(id) &&
        (holder->mConnectionState == ConnPending || (holder->mConnectionState == ConnConnected && !holder->mProven));
    if (!free && !unproven) return false;
    mEvicted.erase(it);
    SWConnection* c = nullptr;
    if (free) {
        mFreeIds.erase(std::find(mFreeIds.begin(), mFreeIds.end(), id));
        c = new (std::nothrow) SWConnection(mClock.clock());
    } else {
        c = giveWay(id);
    }
    if (c == nullptr) {
        returnId(id);
        return false;
    }
    c->setPeerAddress(from);
    c->mPendingSince = receiveTime;
    mConnections.insert(id, c);
    becomeConnected(*c, id, receiveTime);
    return true;
}

void NetServer::noteUnanswered(const ISocket::Address& from) {
    const uint32_t now = getTime();
    if (mUnansweredAt.size() >= kMaxUnansweredAddresses && !mUnansweredAt.count(from.ipv4())) {
        for (auto it = mUnansweredAt.begin(); it != mUnansweredAt.end();)
            it = now - it->second >= kUnansweredMemoryMs ? mUnansweredAt.erase(it) : std::next(it);
        if (mUnansweredAt.size() >= kMaxUnansweredAddresses)
            mUnansweredAt.erase(
                std::min_element(mUnansweredAt.begin(), mUnansweredAt.end(),
                                 [now](const auto& a, const auto& b) { return now - a.second > now - b.second; }));
    }
    mUnansweredAt[from.ipv4()] = now;
}

bool NetServer::unansweredRecently(const ISocket::Address& from) {
    auto it = mUnansweredAt.find(from.ipv4());
    if (it == mUnansweredAt.end()) return false;
    if (getTime() - it->second < kUnansweredMemoryMs) return true;
    mUnansweredAt.erase(it);
    return false;
}

bool NetServer::allowConnectRequest(const ISocket::Address& from) {
    auto it = mWrongPasswords.find(from.ipv4());
    if (it == mWrongPasswords.end()) return true;
    WrongPasswords& entry = it->second;
    if (getTime() - entry.windowStart >= kWrongPasswordWindowMs) {
        mWrongPasswords.erase(it);
        return true;
    }
    if (entry.count < kWrongPasswordsPerMinute) return true;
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
            it = now - it->second.windowStart >= kWrongPasswordWindowMs ? mWrongPasswords.erase(it) : std::next(it);
    }
    auto [it, added] = mWrongPasswords.try_emplace(from.ipv4());
    if (added) it->second.windowStart = now;
    ++it->second.count;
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
    // A connection from the same address and port.
    int existingId = -1;
    for (auto [id, c] : mConnections)
        if (mActiveSocket->equalAddressAndPort(&c->getPeerAddress(), &from)) {
            existingId = id;
            break;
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
    uint32_t now = getTime();
    // The same client again: re-send the accept with its id. A connected client stays
    // connected and is not counted as heard: anyone can write its address and port on a request,
    // and the client answers the accept with an acknowledgement, which a connected connection
    // drops. A pending one keeps the time of its first request.
    if (existingId != -1) {
        SWConnection* c = mConnections.find(existingId);
        if (onRemovalList(existingId)) return;
        if (c->mConnectionState != ConnConnected) {
            if (c->mConnectionState != ConnPending) c->mPendingSince = now;
            mCheckConnectionsNow = true;
            c->mConnectionState = ConnPending;
            c->mLastHeard = now;
        }
        mActiveSocket->setPeerAddress(from);
        sendAccept(*c, existingId);
        return;
    }
    // An address that left accepts unanswered holds only a few half-open connections; beyond them
    // it is told the server is full.
    const AddressHold hold = holdOf(from);
    if (unansweredRecently(from) && hold.halfOpen >= kMaxPendingPerAddress) {
        sendDenied(PRServerIsFull);
        return;
    }
    // Reconnect slots.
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
    // Beyond its share of the free slots an address's request is not answered while a slot is
    // free: the client asks again, by when the address's others have joined.
    if (!reconnecting && mConnections.size() < mMaxConnections &&
        hold.notPlaying >= halfOpenShare(hold.notPlaying, hold.playing))
        return;
    if (reconnecting) --mReconnectSlots;
    // Capacity.
    if (mConnections.size() < mMaxConnections) {
        const int id = getNextFreeId();
        if (id >= 0) openHalfOpen(id, from, now);
        return;
    }
    // Full: a newcomer takes the place of the oldest connection that has not proved it reads what it
    // is sent (the oldest half-open one first), unless its own address holds such a connection: an
    // address whose connections all play, or a player back while its old connection lingers, gets
    // in as a new address does.
    if (const int id = hold.unproven == 0 ? oldestUnproven() : -1; id >= 0) {
        openHalfOpen(id, from, now, giveWay(id));
        return;
    }
    sendDenied(PRServerIsFull);
}

}  // namespace vosk::zarn::io
