/*
 * Runs a handshake with each peer over a wrapped socket, then encrypts that peer's datagrams both
 * ways. The connecting end sends Challenge, Connect and AcceptConfirmation; the accepting end
 * answers with ChallengeResponse, Accept and ConnectionConfirmed, the Accept going out when the
 * caller answers a ConnectRequest event with accept. Received datagrams go through process, which
 * advances the handshake or returns payload, while pulse repeats steps that got no answer. Both
 * send and process act on mCurrent, which receiveFrom and setPeerAddress look up. init must come
 * before connect or accept, since they need the socket and the scratch buffer mWork.
 */
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"

#include <string.h>

#include <cstring>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoSecureNetworkLayer/ChecksumFletchers.h"
#include "Engine/IoSecureNetworkLayer/SecureRandom.h"

namespace vosk::network {

using crypto::ChecksumFletchers;
using crypto::Rsa;
using crypto::RsaRandom;

namespace {

const unsigned char kChallenge[SecureBlowfish::ChallengeLength] = {'c', 'h', 'a', 'l'};

std::uint32_t readBE32(const unsigned char* p) {
    // The casts come before the shifts because a byte promotes to signed int: 0x80 << 24 would not
    // fit in 31 value bits. In readBE16 the largest result is 0xFFFF, so plain int is enough
    // there.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint16_t readBE16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

void writeBE32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

void writeBE16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

std::uint32_t readLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// explicit_bzero is not optimised away, whereas a memset on a buffer that is about to go out of
// scope may be.
void wipe(void* p, std::size_t n) { explicit_bzero(p, n); }

// The event a connection that gave up raises.
ISecure::State eventOf(SecureBlowfish::Connection::State state) {
    switch (state) {
        case SecureBlowfish::Connection::GaveUpChallenging: return ISecure::NoReply;
        case SecureBlowfish::Connection::GaveUpAccepting: return ISecure::AcceptFailed;
        case SecureBlowfish::Connection::Established: return ISecure::Connected;
        default: return ISecure::Unknown;
    }
}

}  // namespace

// ---- Connection ---------------------------------------------------------------------------------

SecureBlowfish::Connection::Connection(SecureBlowfish* owner, const Address& peer) : mPeer(peer), mOwner(owner) {}

SecureBlowfish::Connection::~Connection() {
    wipe(mOwnKey, sizeof mOwnKey);
    wipe(&mNonce, sizeof mNonce);
}

void SecureBlowfish::Connection::setState(State state) {
    mState = state;
    mRetryCounter = 0;
}

// Counts the timer down and does the state's next step when it expires. False is returned only in
// the call that enters a gave-up state, so the layer queues one event for it, not one per pulse.
bool SecureBlowfish::Connection::pulse(float elapsed) {
    mTimer -= elapsed;
    if (mTimer > 0) return true;
    mTimer = 0;
    switch (mState) {
        case Challenging:
            mOwner->sendChallenge(*this);
            // The count is tested after sending, so the tenth expiry still sends a Challenge and
            // then gives up at once. With the one sent by connect that makes eleven.
            if (++mRetryCounter > 9) {
                setState(GaveUpChallenging);
                return false;
            }
            mTimer = 0.3f;
            break;
        case Connecting:
            mOwner->sendConnect(*this);
            mTimer = 2.0f;
            // setState clears the retry counter, so the return to Challenging starts with a full
            // allowance; the 2 second timer set above delays the next Challenge.
            setState(Challenging);
            break;
        case Accepting:
            // Tested before sending: five expiries resend the Accept and the sixth gives up.
            if (++mRetryCounter > 5) {
                setState(GaveUpAccepting);
                return false;
            }
            mOwner->sendAccept(*this);
            mTimer = 0.5f;
            break;
        case Confirming:
            mTimer = 1.0f;
            // Ten expiries resend the confirmation; the eleventh starts again from Challenging,
            // with the counter back at 0.
            if (++mRetryCounter > 10)
                setState(Challenging);
            else
                mOwner->sendAcceptConfirmation(*this);
            break;
        // Parks the timer. Neighbouring floats near 1e12 lie 65536 apart, so subtracting a
        // fraction of a second leaves the value unchanged and it does not run down. connect must
        // therefore reset the timer to revive the connection.
        case GaveUpChallenging: mTimer = 1e12f; break;
        default: break;
    }
    return true;
}

// ---- Layer ----------------------------------------------------------------------------------------

bool SecureBlowfish::AddressLess::operator()(const Address& a, const Address& b) const {
    // Compares all kSize raw bytes, so two addresses name the same peer only when every byte
    // matches, including any that the address family leaves unused.
    return std::memcmp(a.sockAddr, b.sockAddr, Address::kSize) < 0;
}

SecureBlowfish::SecureBlowfish() { changeChallengeNumber(); }

SecureBlowfish::SecureBlowfish(const SecureBlowfish& other)
    : SocketForwarder<ISecure>(), mKey(other.mKey), mEvents(other.mEvents), mChallengeNumber(other.mChallengeNumber),
      mTitleVersion(other.mTitleVersion), mPulseAccumulator(other.mPulseAccumulator), mListening(other.mListening),
      mRenewalClock(other.mRenewalClock) {
    // The default copy of a Connection still points at the other layer, so mOwner is redirected;
    // otherwise its retries would go out through the other layer's socket. mCurrent is likewise
    // mapped to the matching copy, not to the original. mWork stays empty until init.
    for (const auto& [peer, c] : other.mConnections) {
        auto copy = std::make_unique<Connection>(*c);
        copy->mOwner = this;
        if (other.mCurrent == c.get()) mCurrent = copy.get();
        mConnections.emplace(peer, std::move(copy));
    }
}

SecureBlowfish::~SecureBlowfish() {
    mCurrent = nullptr;
    mConnections.clear();
    mEvents.clear();
    // The buffer has held outgoing payloads and session keys, so it is cleared before its memory
    // is released.
    if (mWork) wipe(mWork.get(), WorkBufferSize);
    mKey.wipe();
}

bool SecureBlowfish::init(ISocket* wrapped) {
    mWrapped = wrapped;
    mWork.reset(new unsigned char[WorkBufferSize]());
    return true;
}

void SecureBlowfish::setPrivateKey(const Rsa::PrivateKey& key) { mKey = key; }

void SecureBlowfish::changeChallengeNumber() {
    std::uint32_t value;
    // When no random bytes are available the previous number stays in force. One number serves all
    // connecting peers and is checked both in the Connect and in the AcceptConfirmation, so a
    // handshake that spans a change fails at whichever check comes next.
    if (SecureRandom::fill(&value, sizeof value)) mChallengeNumber = value;
}

SecureBlowfish::Connection* SecureBlowfish::find(const Address& peer) const {
    auto it = mConnections.find(peer);
    return it == mConnections.end() ? nullptr : it->second.get();
}

SecureBlowfish::Connection& SecureBlowfish::findOrCreate(const Address& peer) {
    // operator[] inserts an empty pointer for a new peer, which is filled here; a known peer gets
    // its existing Connection with all its state.
    auto& slot = mConnections[peer];
    if (!slot) slot = std::make_unique<Connection>(this, peer);
    return *slot;
}

void SecureBlowfish::deleteConnection(const Address& peer) {
    auto it = mConnections.find(peer);
    if (it == mConnections.end()) return;
    // mCurrent is a bare pointer into the map's objects, so it must be cleared before the erase
    // destroys its target.
    if (mCurrent == it->second.get()) mCurrent = nullptr;
    mConnections.erase(it);
}

int SecureBlowfish::getConnectionState(const Address& peer) const {
    const Connection* c = find(peer);
    return c ? c->mState : -1;
}

void SecureBlowfish::queueEvent(const Address& peer, State state, unsigned char reason) {
    Event e;
    e.address = peer;
    e.state = state;
    e.reason = reason;
    mEvents.push_back(e);
}

bool SecureBlowfish::getNextEvent(Event* out) {
    // A null out leaves the event in the queue.
    if (mEvents.empty() || !out) return false;
    *out = mEvents.front();
    mEvents.pop_front();
    return true;
}

bool SecureBlowfish::listen() {
    mListening = true;
    return true;
}

void SecureBlowfish::close(const Address& peer) { deleteConnection(peer); }

bool SecureBlowfish::connect(const Address& peer) {
    if (!mWrapped || !mWork) return false;
    Connection& c = findOrCreate(peer);
    // A new handshake starts from scratch: plain traffic and an armed timer, so the retries run even
    // after a connection that gave up.
    c.mEncrypted = false;
    c.mTimer = 0;
    c.setState(Connection::Challenging);
    sendChallenge(c);
    return true;
}

bool SecureBlowfish::accept(const Address& peer) {
    if (!mWrapped || !mWork) return false;
    unsigned char key[SessionKeySize];
    if (!SecureRandom::fill(key, sizeof key)) return false;

    // A fresh padding source seeded with as many kernel random bytes as it asks for.
    RsaRandom random;
    random.init();
    const unsigned needed = random.getRandomBytesNeeded();
    if (needed > static_cast<unsigned>(WorkBufferSize)) return false;
    // mWork is borrowed for the seed bytes, which explains the size check above and the wipe once
    // they are handed over.
    if (!SecureRandom::fill(mWork.get(), needed)) return false;
    random.setRandom(mWork.get(), needed);
    wipe(mWork.get(), needed);

    const Rsa::PublicKey pub = mKey.publicHalf();
    unsigned char block[crypto::Rsa::NumberBytes];
    unsigned length = 0;
    // Nothing is stored for the peer until encryption has succeeded with a block of exactly 64
    // bytes, the size the Accept datagram carries. A failure leaves an existing connection as it
    // was.
    const bool ok = mRsa.publicEncrypt(block, &length, key, SessionKeySize, &pub, random) && length == RsaBlockSize;
    if (ok) {
        Connection& c = findOrCreate(peer);
        std::memcpy(c.mOwnKey, key, SessionKeySize);
        // Each end receives under the key it generated itself: the peer will use this one for
        // sending.
        c.mReceiveCipher.init(key, SessionKeySize);
        // The encrypted block is kept so that retries resend the same Accept without another RSA
        // operation.
        std::memcpy(c.mRsaBlock, block, RsaBlockSize);
        c.mEncrypted = false;
        c.mTimer = 0;
        sendAccept(c);
        c.setState(Connection::Accepting);
    }
    wipe(key, sizeof key);
    wipe(block, sizeof block);
    return ok;
}

bool SecureBlowfish::reject(const Address& peer, signed char reason) {
    if (!mWrapped) return false;
    mWrapped->setPeerAddress(peer);
    sendReject(static_cast<unsigned char>(reason));
    return true;
}

bool SecureBlowfish::pulse(float seconds) {
    mPulseAccumulator += seconds;
    mRenewalClock += seconds;
    // Runs on every call, even one that returns early below. Events not fetched with getNextEvent
    // before the next pulse are lost.
    mEvents.clear();
    // Short steps add up until the interval is reached, and the connections then get the whole
    // sum: with steps of 0.04 s the third call passes on 0.12 s.
    if (mPulseAccumulator < PulseInterval) return true;
    if (mRenewalClock >= RenewalPeriod) {
        mRenewalClock = 0;
        changeChallengeNumber();
    }
    // Retries go to each connection's peer; the caller's peer is restored afterwards.
    const Address callerPeer = mWrapped ? mWrapped->getPeerAddress() : Address();
    // Erasing inside the loop would invalidate its iterator, so the addresses are collected and
    // deleted afterwards. A connection in GaveUpChallenging is kept and still reports its state.
    std::vector<Address> gone;
    for (auto& [address, c] : mConnections) {
        if (!c->pulse(mPulseAccumulator)) {
            queueEvent(address, eventOf(c->mState));
            if (c->mState == Connection::GaveUpAccepting) gone.push_back(address);
        }
    }
    for (const Address& a : gone) deleteConnection(a);
    if (mWrapped) mWrapped->setPeerAddress(callerPeer);
    mPulseAccumulator = 0;
    return true;
}

// ---- Sending ---------------------------------------------------------------------------------------

void SecureBlowfish::sendRaw(const unsigned char* data, int length) {
    if (mWrapped) mWrapped->send(data, length);
}

void SecureBlowfish::sendToPeer(const Address& peer, const unsigned char* data, int length) {
    if (!mWrapped) return;
    mWrapped->setPeerAddress(peer);
    mWrapped->send(data, length);
}

void SecureBlowfish::sendChallenge(Connection& c) { sendToPeer(c.mPeer, kChallenge, ChallengeLength); }

void SecureBlowfish::sendChallengeResponse() {
    unsigned char d[ChallengeResponseLength];
    d[0] = KindChallengeResponse;
    writeBE32(d + 1, mChallengeNumber);
    sendRaw(d, sizeof d);
}

void SecureBlowfish::sendConnect(Connection& c) {
    unsigned char d[ConnectLength];
    d[0] = KindConnect;
    writeBE16(d + 1, ProtocolVersion);
    writeBE16(d + 3, mTitleVersion);
    writeBE32(d + 5, c.mChallengeValue);
    sendToPeer(c.mPeer, d, sizeof d);
}

void SecureBlowfish::sendReject(unsigned char reason) {
    const unsigned char d[RejectLength] = {KindReject, reason};
    sendRaw(d, sizeof d);
}

void SecureBlowfish::sendAccept(Connection& c) {
    unsigned char d[AcceptLength];
    d[0] = KindAccept;
    std::memcpy(d + 1, c.mRsaBlock, RsaBlockSize);
    sendToPeer(c.mPeer, d, sizeof d);
}

void SecureBlowfish::sendAcceptConfirmation(Connection& c) {
    // Built afresh on each retry because encryption overwrites it in place. The 65 bytes are the
    // kind, then challenge 4, nonce 4, key 52 and random filler 4; the filler brings the encrypted
    // part to 64 bytes, eight whole cipher blocks.
    unsigned char* d = mWork.get();
    d[0] = KindAcceptConfirmation;
    writeBE32(d + 1, c.mChallengeValue);
    writeBE32(d + 5, c.mNonce);
    std::memcpy(d + 9, c.mOwnKey, SessionKeySize);
    SecureRandom::fill(d + 9 + SessionKeySize, 4);
    c.mSendCipher.encrypt(d + 1, AcceptConfirmationLength - 1);
    sendToPeer(c.mPeer, d, AcceptConfirmationLength);
}

void SecureBlowfish::sendConnectionConfirmed(Connection& c, std::uint32_t nonce) {
    unsigned char d[ConnectionConfirmedLength];
    d[0] = KindConnectionConfirmed;
    writeBE32(d + 1, nonce);
    SecureRandom::fill(d + 5, 4);
    c.mSendCipher.encrypt(d + 1, ConnectionConfirmedLength - 1);
    sendToPeer(c.mPeer, d, sizeof d);
}

bool SecureBlowfish::send(const unsigned char* data, int length) {
    if (!mWrapped) return false;
    // Without an encrypted connection for the current peer the data goes out unchanged.
    if (!mCurrent || !mCurrent->mEncrypted) return mWrapped->send(data, length);
    if (length < 0 || length > MaxPayload || (!data && length > 0) || !mWork) {
        zarn::streamWarning() << "Secure layer: a payload of " << length << " bytes cannot be framed (at most "
                              << MaxPayload << "); not sent";
        return false;
    }
    unsigned char* d = mWork.get();
    if (length > 0) std::memcpy(d, data, static_cast<std::size_t>(length));
    // Adds 1 to 8 bytes so that payload, padding, count byte and two check bytes fill whole 8-byte
    // blocks. A payload of 10 gives 13 % 8 = 5, pad 3, total 16; 5 gives pad 8, also 16. The
    // maximum of 1532 gives pad 1 and exactly 1536, the buffer size.
    const int pad = 8 - ((length + 3) % 8);
    SecureRandom::fill(d + length, static_cast<std::size_t>(pad));
    d[length + pad] = static_cast<unsigned char>(pad);
    const int checked = length + pad + 1;
    // The check value covers payload, padding and count byte, and is encrypted along with them.
    writeBE16(d + checked, ChecksumFletchers::calc(d, checked));
    const int total = checked + 2;
    mCurrent->mSendCipher.encrypt(d, total);
    return mWrapped->send(d, total);
}

// ---- Receiving -------------------------------------------------------------------------------------

void SecureBlowfish::trace(const char* what) {
    if (!mWrapped) return;
    const Address& peer = mWrapped->getPeerAddress();
    zarn::formatDebug("%s 0x%x 0x%x", what, readLE32(peer.sockAddr), readLE32(peer.sockAddr + 4));
}

int SecureBlowfish::receiveFrom(unsigned char* buffer, int size) {
    if (!mWrapped || !buffer || size <= 0) return 0;
    int result = 0;
    const int length = mWrapped->receiveFrom(buffer, size);
    if (length > 0) {
        // Must precede process, which works on mCurrent. It also makes the sender the target of
        // the next send.
        mCurrent = find(mWrapped->getPeerAddress());
        result = process(buffer, length < size ? length : size);
        trace("m_PeerConnection1");
    }
    trace("m_PeerConnection2");
    return result;
}

int SecureBlowfish::receive(unsigned char* buffer, int size) {
    if (!mWrapped || !buffer || size <= 0) return 0;
    const int length = mWrapped->receive(buffer, size);
    if (length <= 0) return 0;
    // Keeps the mCurrent chosen earlier, as no sender is looked up here. The length is capped at
    // size so that process stays inside the buffer.
    return process(buffer, length < size ? length : size);
}

// Returns the number of payload bytes at the start of the buffer, or 0 when the datagram was part
// of the handshake or was dropped.
int SecureBlowfish::process(unsigned char* buffer, int length) {
    Connection* c = mCurrent;
    if (!c) {
        if (!mListening) return 0;
        if (length == ChallengeLength && std::memcmp(buffer, kChallenge, ChallengeLength) == 0) {
            sendChallengeResponse();
            return 0;
        }
        if (length == ConnectLength && buffer[0] == KindConnect) {
            processConnect(buffer);
            return 0;
        }
        return length;
    }
    if (c->mEncrypted) {
        // The peer repeats its confirmation when the ConnectionConfirmed got lost, so it is still
        // answered here. It cannot be mistaken for data: encrypted frames are multiples of 8 bytes
        // long, and this one has 65.
        if (length == AcceptConfirmationLength && buffer[0] == KindAcceptConfirmation) {
            processAcceptConfirmation(*c, buffer);
            return 0;
        }
        return decryptData(*c, buffer, length);
    }
    switch (c->mState) {
        case Connection::Challenging:
            if (length == ChallengeResponseLength && buffer[0] == KindChallengeResponse) {
                c->mChallengeValue = readBE32(buffer + 1);
                c->setState(Connection::Connecting);
                sendConnect(*c);
            }
            break;
        case Connection::Connecting:
            if (length == AcceptLength && buffer[0] == KindAccept) {
                processAccept(*c, buffer);
            } else if (length == RejectLength && buffer[0] == KindReject) {
                // Only reports the refusal; the state and its timer stay as they are until the
                // caller acts.
                queueEvent(c->mPeer, Rejected, buffer[1]);
            }
            break;
        case Connection::Accepting:
            if (length == AcceptConfirmationLength && buffer[0] == KindAcceptConfirmation)
                processAcceptConfirmation(*c, buffer);
            break;
        case Connection::Confirming:
            if (length == ConnectionConfirmedLength && buffer[0] == KindConnectionConfirmed)
                processConnectionConfirmed(*c, buffer);
            break;
        default: break;
    }
    return 0;
}

void SecureBlowfish::processConnect(const unsigned char* d) {
    // Version mismatches are answered with reason 1 or 2, which the connecting end receives in its
    // Rejected event.
    if (readBE16(d + 1) != ProtocolVersion) {
        sendReject(1);
        return;
    }
    if (readBE16(d + 3) != mTitleVersion) {
        sendReject(2);
        return;
    }
    // A wrong number gets no reply. With the right one still no Connection is created; that waits
    // for accept, so a repeated Connect before then queues another request.
    if (readBE32(d + 5) != mChallengeNumber) return;
    queueEvent(mWrapped->getPeerAddress(), ConnectRequest);
}

void SecureBlowfish::processAccept(Connection& c, const unsigned char* d) {
    // The block must decrypt with the key record to exactly one session key.
    unsigned char peerKey[crypto::Rsa::NumberBytes];
    unsigned length = 0;
    if (!mRsa.privateDecrypt(peerKey, &length, d + 1, RsaBlockSize, &mKey) || length != SessionKeySize) {
        wipe(peerKey, sizeof peerKey);
        return;
    }
    unsigned char ownKey[SessionKeySize];
    std::uint32_t nonce;
    // If random bytes run out the state stays Connecting, and a later pulse carries on from there.
    if (SecureRandom::fill(ownKey, sizeof ownKey) && SecureRandom::fill(&nonce, sizeof nonce)) {
        c.mSendCipher.init(peerKey, SessionKeySize);
        std::memcpy(c.mOwnKey, ownKey, SessionKeySize);
        c.mReceiveCipher.init(ownKey, SessionKeySize);
        c.mNonce = nonce;
        c.setState(Connection::Confirming);
        c.mTimer = 1.0f;
        // Comes last because it reads the send cipher, own key and nonce set above. The timer of 1
        // s keeps the next pulse from repeating it at once.
        sendAcceptConfirmation(c);
    }
    wipe(peerKey, sizeof peerKey);
    wipe(ownKey, sizeof ownKey);
}

void SecureBlowfish::processAcceptConfirmation(Connection& c, unsigned char* d) {
    if (!c.mReceiveCipher.decrypt(d + 1, AcceptConfirmationLength - 1)) return;
    if (readBE32(d + 1) != mChallengeNumber) {
        c.setState(Connection::WrongChallenge);
        return;
    }
    const std::uint32_t nonce = readBE32(d + 5);
    c.mEncrypted = true;
    // The send cipher must be keyed before sendConnectionConfirmed, which encrypts with it. The
    // plain key is then cleared from the caller's receive buffer.
    c.mSendCipher.init(d + 9, SessionKeySize);
    wipe(d + 9, SessionKeySize);
    sendConnectionConfirmed(c, nonce);
    // A repeated confirmation gets its reply again but raises no second Connected event.
    if (c.mState != Connection::Established) {
        c.setState(Connection::Established);
        queueEvent(c.mPeer, Connected);
    }
}

void SecureBlowfish::processConnectionConfirmed(Connection& c, unsigned char* d) {
    if (!c.mReceiveCipher.decrypt(d + 1, ConnectionConfirmedLength - 1)) return;
    // The nonce travelled encrypted, so its echo shows that the peer decrypted the confirmation
    // and holds this end's key.
    if (readBE32(d + 1) != c.mNonce) return;
    c.setState(Connection::Established);
    c.mEncrypted = true;
    queueEvent(c.mPeer, Connected);
}

int SecureBlowfish::decryptData(Connection& c, unsigned char* buffer, int length) {
    // Zero-fills a buffer of a wrong length.
    if (!c.mReceiveCipher.decrypt(buffer, length)) return 0;
    // Ensures that the count byte and check value read below lie inside the buffer.
    if (length < crypto::Blowfish::BlockSize) return 0;
    const int checked = length - 2;
    if (ChecksumFletchers::calc(buffer, checked) != readBE16(buffer + checked)) return 0;
    const int pad = buffer[length - 3];
    // Keeps the result from going negative. In a 16-byte frame the count is at offset 13: a pad of
    // 3 yields 16 - 3 - 3 = 10 payload bytes, while 14 is refused.
    if (pad > length - 3) return 0;
    return length - pad - 3;
}

// ---- Forwarded socket operations ------------------------------------------------------------------

void SecureBlowfish::setPeerAddress(const Address& address) {
    // The lookup happens only now. A connection created later by connect or accept is not picked
    // up until this is called again or receiveFrom hears from the peer.
    mCurrent = find(address);
    if (mWrapped) mWrapped->setPeerAddress(address);
}

const ISocket::Address& SecureBlowfish::getPeerAddress() const {
    // The returned reference is to a member that the next call overwrites, so a caller that needs
    // the address for longer must copy it.
    mPeerCopy = mWrapped ? mWrapped->getPeerAddress() : Address();
    return mPeerCopy;
}

}  // namespace vosk::network
