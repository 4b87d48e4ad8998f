// The transport server's connect handshake: who is answered and who is accepted into which slot,
// by the rules of NetServer.h (bans, passwords, versions, the half-open shares of addresses, the
// reconnect slots).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Secrets.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

namespace vosk::zarn::io {

using vosk::network::ISocket;

uint32_t NetServer::connectionsFrom(const ISocket::Address& from, ConnectionState state) const {
    uint32_t n = 0;
    for (const auto [id, c] : mConnections)
        if (c->mConnectionState == state && !onRemovalList(id) &&
            mActiveSocket->equalAddress(&c->getPeerAddress(), &from))
            ++n;
    return n;
}

uint32_t NetServer::halfOpenShare(uint32_t held, uint32_t joined) const {
    const uint32_t others = static_cast<uint32_t>(mConnections.size()) - held;
    const uint32_t open = mMaxConnections > others ? mMaxConnections - others : 0;
    const uint32_t reserve = std::max(kMinHalfOpenReserve, mMaxConnections / kHalfOpenReserveShare);
    const uint32_t share = std::max(1u, open > reserve ? open - reserve : 0u);
    // Clients of the address that completed their handshakes make it a group of real players:
    // each brings one more of the free slots past the reserve, up to all of them.
    return std::min(share + joined, std::max(share, open));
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
    const uint32_t held = connectionsFrom(from, ConnPending);
    if (unansweredRecently(from) && held >= kMaxPendingPerAddress) {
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
    // free: the client asks again, by when the address's others have answered.
    if (!reconnecting && mConnections.size() < mMaxConnections &&
        held >= halfOpenShare(held, connectionsFrom(from, ConnConnected)))
        return;
    if (reconnecting) --mReconnectSlots;
    // Capacity.
    if (mConnections.size() < mMaxConnections) {
        int id = getNextFreeId();
        if (id < 0) return;
        auto* c = new (std::nothrow) SWConnection(mClock.clock());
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
        sendAccept(*c, id);
        return;
    }
    // Full.
    sendDenied(PRServerIsFull);
}

}  // namespace vosk::zarn::io
