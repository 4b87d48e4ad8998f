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
    uint64_t seeds[4] = {};
    fillUnpredictable(seeds, sizeof seeds);
    mProbeCounts.seed(seeds[0]);
    mAcceptCounts.seed(seeds[1]);
    mStrangerProbes.seed(seeds[2]);
    mStrangerAccepts.seed(seeds[2] >> 1 ^ seeds[0]);
    mRepeatAccepts.seed(seeds[1] >> 1 ^ seeds[2]);
    mUnanswered.seed(seeds[3]);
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
    // A ping's cookie names the window after its own (see the handshake): one ahead is taken too.
    if (age > kJoinWindows && age != kCookieWindowMask) return false;
    window = age == kCookieWindowMask ? now + 1 : now - age;
    return cookie(from, wireId, window) == value;
}

void NetServer::rememberRequest(const ISocket::Address& from, int wireId, bool reconnecting, bool wrongPassword) {
    mRequests.insert(peerKey(from), networkOf(from), getTime(), RequestRecord{wireId, reconnecting, wrongPassword});
    mRequestsForgotten += mRequests.takeForgotten();
}

const NetServer::RequestRecord* NetServer::requestOf(const ISocket::Address& from, uint8_t wireId) {
    const RequestTable::Entry* e = mRequests.find(peerKey(from));
    if (e == nullptr || e->value.wireId != wireId) return nullptr;
    if (getTime() - e->at > kJoinTimeMs) return nullptr;
    return &e->value;
}

void NetServer::forgetOldStrangers(uint32_t now) {
    if (static_cast<int32_t>(now - mNextStrangerSweep) < 0) return;
    mNextStrangerSweep = now + 1000;
    mProvers.eraseIf([this, now](const ProverTable::Entry& e) {
        const bool old = now - e.at > kJoinTimeMs;
        if (old && e.value.wireId >= 0 && mProverIds[e.value.wireId] > 0) --mProverIds[e.value.wireId];
        return old;
    });
    mRequests.eraseIf([now](const RequestTable::Entry& e) { return now - e.at > kJoinTimeMs; });
    mWrongPasswords.eraseIf([now](const ShareTable<WrongPasswords>::Entry& e) {
        return e.value.count.over(now, kWrongPasswordWindowMs) && e.value.proved.over(now, kWrongPasswordWindowMs);
    });
    reportStrangers(now);
}

void NetServer::reportStrangers(uint32_t now) {
    if (static_cast<int32_t>(now - mNextStrangerReport) < 0) return;
    mNextStrangerReport = now + 60000;
    if (mStrangersDropped == 0 && mProversForgotten == 0 && mRequestsForgotten == 0 && mIdsTaken == 0) return;
    if (mPeerLines == nullptr || mPeerLines->allow(mClock.clock().seconds()))
        streamLog() << "Handshake in the last minute: " << mStrangersDropped
                    << " datagrams of peers without a slot left unanswered beyond their bounds, " << mProversForgotten
                    << " provers and " << mRequestsForgotten
                    << " request records forgotten for others of their network, " << mIdsTaken
                    << " clients told to ask again (their id taken by an earlier proof)";
    mStrangersDropped = mProversForgotten = mRequestsForgotten = mIdsTaken = 0;
}

void NetServer::probeProvers(uint32_t now) {
    const uint32_t window = now / kProbeWindowMs;
    if (mProvers.empty() || window == mLastProbedWindow) return;
    mLastProbedWindow = window;
    mProvers.forEach([this, now, window](uint64_t key, ProverTable::Entry& e) {
        Prover& prover = e.value;
        if (prover.probedWindow == window || prover.owed == 0 || prover.deaf) return;
        sendOwnProbe(
            ISocket::Address::ipv4Address(static_cast<uint32_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF)),
            prover, now);
    });
}

void NetServer::creditProver(const ISocket::Address& from, Prover& prover) {
    prover.owed = std::min(prover.owed + 1, kMaxOwedProbes);
    // Sent at once where this window has none for it yet; else in the next (probeProvers).
    const uint32_t now = getTime();
    if (!prover.deaf && prover.probedWindow != now / kProbeWindowMs) sendOwnProbe(from, prover, now);
}

bool NetServer::sendOwnProbe(const ISocket::Address& to, Prover& prover, uint32_t now) {
    // A free place, else the older unanswered probe once its echo is overdue.
    constexpr uint32_t kEchoSlackMs = 300;
    uint32_t slot = !prover.probeOpen[0] ? 0u : !prover.probeOpen[1] ? 1u : 2u;
    if (slot == 2) {
        slot = static_cast<int32_t>(prover.probeSentAt[0] - prover.probeSentAt[1]) <= 0 ? 0u : 1u;
        if (now - prover.probeSentAt[slot] < prover.roundTrip + kEchoSlackMs) return false;
    }
    const uint32_t window = now / kProbeWindowMs;
    prover.probedWindow = window;
    --prover.owed;
    const uint32_t value = nextProofKey();
    prover.probes[slot] = value;
    prover.probeWindows[slot] = window;
    prover.probeSentAt[slot] = now;
    prover.probeOpen[slot] = true;
    sendProbeValue(to, value);
    return true;
}

void NetServer::sendProbeValue(const ISocket::Address& to, uint32_t value) {
    unsigned char probe[kPingRequestSize] = {};
    PacketHeader h;
    h.kind = KindPingRequest;
    h.write(probe);
    putU32(probe + 8, value);
    mActiveSocket->setPeerAddress(to);
    if (!mActiveSocket->send(probe, kPingRequestSize)) formatDebug("send failed");
}

void NetServer::sendCookie(const ISocket::Address& to, uint8_t wireId, uint32_t window) {
    sendProbeValue(to, cookie(to, wireId, window));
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

bool NetServer::strangerMayDraw(const ISocket::Address& from, SourceCounts& counts, EvenBudget& all, uint32_t window,
                                const uint32_t (&limits)[3], EvenBudget* besides) {
    // Three kinds of source in one table of counts: the port, the address, the network.
    constexpr uint64_t kAddressSource = uint64_t(1) << 48, kNetworkSource = uint64_t(2) << 48;
    const bool drawn = counts.take(peerKey(from), window, limits[0], limits[0]) &&
                       counts.take(kAddressSource | from.ipv4(), window, limits[1], limits[1] / 2) &&
                       counts.take(kNetworkSource | networkOf(from), window, limits[2], limits[2] / 2) &&
                       (all.take(window) || (besides != nullptr && besides->take(window)));
    if (!drawn) ++mStrangersDropped;
    return drawn;
}

void NetServer::handleStranger(const unsigned char* p, uint32_t length, uint8_t kind, const ISocket::Address& from,
                               int& id) {
    // A connection's peer under another id: a forger's guess.
    if (mSlotsByPeer.count(peerKey(from)) != 0) {
        ++mDatagramsRefused;
        return;
    }
    if (kind == KindPingResponse && length == kPingResponseSize) {
        takeStrangerEcho(p, from, id);
        return;
    }
    const bool asks = (kind == KindConnectAcceptAck && length == kConnectAcceptAckSize) ||
                      (kind == KindPingRequest && length == kPingRequestSize);
    if (!asks) return;
    // A prover's datagrams each earn it one probe of its own, a window at a time (probeProvers).
    if (ProverTable::Entry* known = mProvers.find(peerKey(from)); known != nullptr) {
        if (known->value.wireId == p[0]) creditProver(from, known->value);
        return;
    }
    // Probed only as what it was accepted under: its request passed.
    if (needsRequestRecord() && requestOf(from, p[0]) == nullptr) return;
    static constexpr uint32_t kProbeLimits[3] = {kStrangerProbesPerPort, kStrangerProbesPerAddress,
                                                 kStrangerProbesPerNetwork};
    const uint32_t window = getTime() / kProbeWindowMs;
    if (!strangerMayDraw(from, mProbeCounts, mStrangerProbes, window, kProbeLimits)) return;
    sendCookie(from, p[0], kind == KindPingRequest ? window + 1 : window);
}

void NetServer::becomeProver(const ISocket::Address& from, uint8_t wireId, uint32_t window,
                             const RequestRecord* request) {
    const uint32_t now = getTime();
    Prover fresh;
    fresh.wireId = wireId;
    fresh.since = now;
    fresh.windows[0] = window;
    fresh.echoed = 1;
    fresh.probedWindow = now / kProbeWindowMs - 1;
    fresh.owed = 1;
    // The round trip as the echoed window tells it (a ping's window is the one after its own).
    fresh.roundTrip = std::min(now - std::min(now, window * kProbeWindowMs), kJoinTimeMs);
    if (request != nullptr) {
        fresh.reconnecting = request->reconnecting;
        fresh.wrongPassword = request->wrongPassword;
    }
    ProverTable::Entry* e = mProvers.insert(peerKey(from), from.ipv4(), now, fresh, networkOf(from));
    if (e == nullptr) {
        // Its network holds its share, none of it this address's: it stays a stranger.
        ++mStrangersDropped;
        return;
    }
    ++mProverIds[wireId];
    // The shares made room: the prover forgotten gives back the id it kept.
    if (mProvers.takeForgotten() > 0) {
        ++mProversForgotten;
        const int gone = mProvers.lastForgotten().wireId;
        if (gone >= 0 && mProverIds[gone] > 0) --mProverIds[gone];
    }
    // The echo earned one probe: sent at once, in a window of its own.
    sendOwnProbe(from, e->value, now);
}

void NetServer::forgetProver(uint64_t key) {
    if (const ProverTable::Entry* e = mProvers.find(key); e != nullptr) {
        if (e->value.wireId >= 0 && mProverIds[e->value.wireId] > 0) --mProverIds[e->value.wireId];
        mProvers.erase(key);
    }
}

void NetServer::takeStrangerEcho(const unsigned char* p, const ISocket::Address& from, int& id) {
    const uint64_t key = peerKey(from);
    const uint32_t value = getU32(p + 8);
    ProverTable::Entry* known = mProvers.find(key);
    if (known != nullptr && getTime() - known->at > kJoinTimeMs) {
        forgetProver(key);
        known = nullptr;
    }
    if (known != nullptr) {
        if (known->value.wireId != p[0]) return;
        if (!takeProverEcho(*known, value, from, p[0])) return;
        const Prover proved = known->value;
        if (admit(from, proved, id))
            forgetProver(key);
        else if (ProverTable::Entry* waiting = mProvers.find(key); waiting != nullptr)
            --waiting->value.echoed;  // waits: its next new echo asks again
        return;
    }
    uint32_t window = 0;
    const RequestRecord* request = needsRequestRecord() ? requestOf(from, p[0]) : nullptr;
    if (!checkCookie(value, from, p[0], window) || (needsRequestRecord() && request == nullptr)) {
        ++mDatagramsRefused;
        return;
    }
    becomeProver(from, p[0], window, request);
}

bool NetServer::takeProverEcho(ProverTable::Entry& entry, uint32_t value, const ISocket::Address& from,
                               uint8_t wireId) {
    Prover& prover = entry.value;
    if (prover.deaf) {
        ++mDatagramsRefused;
        return false;
    }
    // Its own probes first (two comparisons), then, while it may, the cookies (one hash).
    uint32_t window = 0;
    bool own = false;
    for (uint32_t k = 0; k < 2 && !own; ++k)
        if (prover.probeOpen[k] && value == prover.probes[k]) {
            own = true;
            window = prover.probeWindows[k];
            prover.probeOpen[k] = false;
            prover.roundTrip = std::min(getTime() - prover.probeSentAt[k], kJoinTimeMs);
        }
    if (!own && (prover.strict || !checkCookie(value, from, wireId, window))) {
        ++mDatagramsRefused;
        // Wrong echoes undo nothing: beyond the first few the prover takes only its own probes,
        // beyond many more none until its time is over.
        ++prover.wrong;
        if (prover.wrong > kWrongEchoesAllowed) prover.strict = true;
        if (prover.wrong > kWrongEchoesAllowed + kStrictGuesses) prover.deaf = true;
        return false;
    }
    creditProver(from, prover);
    if (std::find(prover.windows, prover.windows + prover.echoed, window) != prover.windows + prover.echoed)
        return false;
    if (prover.echoed < kProverWindows) prover.windows[prover.echoed++] = window;
    if (own) ++prover.ownEchoed;
    if (prover.echoed < kProofWindows) return false;
    return !prover.strict || prover.ownEchoed >= kStrictOwnWindows;
}

int NetServer::offerId() {
    // The lowest id that no connection holds, no prover keeps and no request was offered within
    // kOfferSpacingMs; failing that, of the ids no connection holds, the one offered longest ago
    // (under a flood of requests the offers go round the free ids in turn). The offers of the
    // spacing are kept in the order they were made, so a flood costs no walk of the ids.
    const uint32_t ids = std::min<uint32_t>(mMaxConnections, ConnectionTable::kSlots);
    const uint32_t now = getTime();
    const auto latest = [this](const std::pair<int, uint32_t>& o) {
        return mOffered[o.first] && mOfferedAt[o.first] == o.second;
    };
    while (!mOfferOrder.empty() && now - mOfferOrder.front().second >= kOfferSpacingMs) {
        if (latest(mOfferOrder.front())) {
            mOffered[mOfferOrder.front().first] = false;
            --mRecentOffers;
        }
        mOfferOrder.pop_front();
    }
    int chosen = -1;
    if (mRecentOffers + mConnections.size() < ids)
        for (uint32_t candidate = 0; candidate < ids && chosen < 0; ++candidate)
            if (!mOffered[candidate] && mProverIds[candidate] == 0 &&
                mConnections.find(static_cast<int>(candidate)) == nullptr)
                chosen = static_cast<int>(candidate);
    while (chosen < 0 && !mOfferOrder.empty()) {
        const std::pair<int, uint32_t> oldest = mOfferOrder.front();
        mOfferOrder.pop_front();
        if (!latest(oldest)) continue;
        mOffered[oldest.first] = false;
        --mRecentOffers;
        if (mConnections.find(oldest.first) == nullptr && oldest.first < static_cast<int>(ids)) chosen = oldest.first;
    }
    for (uint32_t candidate = 0; candidate < ids && chosen < 0; ++candidate)
        if (mConnections.find(static_cast<int>(candidate)) == nullptr) chosen = static_cast<int>(candidate);
    if (chosen < 0) return -1;
    if (!mOffered[chosen]) ++mRecentOffers;
    mOffered[chosen] = true;
    mOfferedAt[chosen] = now;
    mOfferOrder.emplace_back(chosen, now);
    return chosen;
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
    // A wrong password is told, and counted, only to a sender that reads.
    if (prover.wrongPassword) {
        countWrongPassword(from, true);
        tellPeer(from, PRInvalidPassword);
        return true;
    }
    const bool reconnecting = mReconnectSlots > 0 && prover.reconnecting;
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
    // One id, one player: the slot is the id of the accept, which the client keeps as its own. An
    // earlier proof under the same id took it: the client is told to ask again.
    const int slot = wireId;
    const auto freeAt = std::find(mFreeIds.begin(), mFreeIds.end(), slot);
    if (freeAt == mFreeIds.end() || mConnections.find(slot) != nullptr) {
        ++mIdsTaken;
        tellPeer(from, kReasonIdTaken);
        return true;
    }
    auto* c = new (std::nothrow) SWConnection(mClock.clock());
    if (c == nullptr) return true;
    mFreeIds.erase(freeAt);
    // Its offer is settled: once its connection goes, the id is free at once.
    if (mOffered[slot]) --mRecentOffers;
    mOffered[slot] = false;
    if (reconnecting) --mReconnectSlots;
    c->setPeerAddress(from);
    mConnections.insert(slot, c);
    mSlotsByPeer[peerKey(from)] = slot;
    mRequests.erase(peerKey(from));
    c->setConnectionId(wireId);
    c->mProofRoundTrip = prover.roundTrip;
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

NetServer::PasswordCheck NetServer::passwordCheckOf(const ISocket::Address& from) {
    ShareTable<WrongPasswords>::Entry* e = mWrongPasswords.find(from.ipv4());
    if (e == nullptr) return PasswordCheck::AtOnce;
    WrongPasswords& entry = e->value;
    const uint32_t now = getTime();
    if (entry.count.over(now, kWrongPasswordWindowMs) && entry.proved.over(now, kWrongPasswordWindowMs)) {
        mWrongPasswords.erase(from.ipv4());
        return PasswordCheck::AtOnce;
    }
    if (!entry.proved.full(now, kWrongPasswordWindowMs, kWrongPasswordsPerMinute))
        return entry.count.full(now, kWrongPasswordWindowMs, kWrongPasswordsPerMinute) ? PasswordCheck::AtTheProof
                                                                                       : PasswordCheck::AtOnce;
    if (!entry.warned) {
        entry.warned = true;
        uint32_t ip = from.ipv4();
        // Once a window for each address; within the budget of the lines about all peers.
        if (mPeerLines == nullptr || mPeerLines->allow(mClock.clock().seconds()))
            streamWarning() << "Too many wrong passwords from " << (ip >> 24) << '.' << ((ip >> 16) & 255u) << '.'
                            << ((ip >> 8) & 255u) << '.' << (ip & 255u)
                            << ", its connect requests are dropped for the rest of the minute";
    }
    return PasswordCheck::Dropped;
}

void NetServer::countWrongPassword(const ISocket::Address& from, bool proved) {
    const uint32_t now = getTime();
    ShareTable<WrongPasswords>::Entry* e = mWrongPasswords.find(from.ipv4());
    if (e == nullptr) e = mWrongPasswords.insert(from.ipv4(), networkOf(from), now, WrongPasswords{});
    (proved ? e->value.proved : e->value.count).add(now, kWrongPasswordWindowMs);
}

void NetServer::handleConnectRequest(const unsigned char* p, const ISocket::Address& from) {
    // An address that keeps guessing the password is answered alike for a while, then not at all.
    const PasswordCheck check = needsRequestRecord() ? passwordCheckOf(from) : PasswordCheck::AtOnce;
    if (check == PasswordCheck::Dropped) return;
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
    // Password: a wrong one is denied at once, or, from an address that guessed too often, answered
    // as a right one and told at the proof (see the handshake).
    const std::string password = getText(p + 16, 32);
    const bool wrongPassword = !mPassword.empty() && !zarn::sameSecret(password, mPassword);
    if (wrongPassword && check == PasswordCheck::AtOnce) {
        countWrongPassword(from, false);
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
    // the sender keeps, or the next one offered; nothing is kept of a request but where it is needed.
    if (mConnections.size() >= mMaxConnections || mFreeIds.empty()) {
        sendDenied(PRServerIsFull);
        return;
    }
    // One that was left unanswered a moment ago draws from the budget of those asking again, and
    // where that is spent, as any other stranger.
    static constexpr uint32_t kAcceptLimits[3] = {kAcceptsPerPort, kAcceptsPerAddress, kAcceptsPerNetwork};
    const uint32_t second = getTime() / 1000u;
    const bool again = mUnanswered.askedBefore(peerKey(from), second, kAskedAgainSeconds);
    if (!(again ? strangerMayDraw(from, mAcceptCounts, mRepeatAccepts, second, kAcceptLimits, &mStrangerAccepts)
                : strangerMayDraw(from, mAcceptCounts, mStrangerAccepts, second, kAcceptLimits))) {
        mUnanswered.remember(peerKey(from), second);
        return;
    }
    // A peer on its way asks again under the id it was offered (a prover's, or that of its passed
    // request while no connection took it): the accept it may still read names the same.
    const ProverTable::Entry* prover = mProvers.find(peerKey(from));
    const RequestTable::Entry* asked = prover == nullptr ? mRequests.find(peerKey(from)) : nullptr;
    const bool askedAgain =
        asked != nullptr && getTime() - asked->at <= kJoinTimeMs && mConnections.find(asked->value.wireId) == nullptr;
    const int wireId = prover != nullptr ? prover->value.wireId : askedAgain ? asked->value.wireId : offerId();
    if (wireId < 0) {
        sendDenied(PRServerIsFull);
        return;
    }
    if (needsRequestRecord()) rememberRequest(from, wireId, reconnecting, wrongPassword);
    unsigned char accept[kConnectAcceptSize];
    buildConnectAccept(accept, static_cast<uint8_t>(wireId), getTime());
    mActiveSocket->setPeerAddress(from);
    if (!mActiveSocket->send(accept, kConnectAcceptSize)) formatDebug("send failed");
}

}  // namespace vosk::zarn::io
