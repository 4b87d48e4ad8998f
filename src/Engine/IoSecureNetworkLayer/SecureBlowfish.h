#pragma once
// The secure datagram layer: per peer, a handshake exchanges two 52-byte Blowfish session keys (the accepting
// end's under RSA, the connecting end's under Blowfish); afterwards every datagram of that peer is padded,
// check-summed and encrypted. Datagrams of peers without a secure connection pass through unchanged on a
// listening layer.
#include <deque>
#include <map>
#include <memory>

#include "Engine/IoNetwork/SocketForwarder.h"
#include "Engine/IoSecureNetworkLayer/Blowfish.h"
#include "Engine/IoSecureNetworkLayer/ISecure.h"
#include "Engine/IoSecureNetworkLayer/Rsa.h"

namespace vosk::network {

class SecureBlowfish : public SocketForwarder<ISecure> {
public:
    static constexpr int WorkBufferSize = 1536;
    static constexpr int MaxPayload = WorkBufferSize - 4;  // 1532: payload, one padding byte, count, check value
    static constexpr int SessionKeySize = 52;
    static constexpr int RsaBlockSize = 64;
    static constexpr std::uint16_t ProtocolVersion = 1;
    static constexpr float PulseInterval = 0.1f;
    static constexpr float RenewalPeriod = 1000.0f;

    // Handshake datagram kinds (their first byte); the Challenge is the four bytes "chal".
    enum Kind : unsigned char {
        KindChallengeResponse = 1,
        KindConnect = 2,
        KindReject = 3,
        KindAccept = 4,
        KindAcceptConfirmation = 5,
        KindConnectionConfirmed = 6,
    };
    static constexpr int ChallengeLength = 4;
    static constexpr int ChallengeResponseLength = 5;
    static constexpr int ConnectLength = 9;
    static constexpr int RejectLength = 2;
    static constexpr int AcceptLength = 1 + RsaBlockSize;
    static constexpr int AcceptConfirmationLength = 65;
    static constexpr int ConnectionConfirmedLength = 9;

    // One peer with a handshake in progress or a secure connection.
    class Connection {
    public:
        enum State {
            Created = 0,
            Challenging = 1,        // connecting: Challenge sent
            Connecting = 2,         // connecting: Connect sent
            Accepting = 3,          // accepting: Accept sent
            Confirming = 4,         // connecting: AcceptConfirmation sent
            GaveUpChallenging = 7,  // connecting: inert until connect is called again
            GaveUpAccepting = 8,    // accepting: deleted by the same pulse
            Established = 9,        // both: encrypted
            WrongChallenge = 10,    // accepting: the confirmation carried a wrong challenge; inert
        };

        explicit Connection(SecureBlowfish* owner, const Address& peer);
        Connection(const Connection&) = default;
        ~Connection();

        // Timers and retries; false when the connection gave up (states 7 and 8).
        bool pulse(float elapsed);
        void setState(State state);

        Address mPeer;
        crypto::Blowfish mReceiveCipher;  // keyed with this end's own session key
        crypto::Blowfish mSendCipher;     // keyed with the peer's session key
        State mState = Created;
        float mTimer = 0;
        std::uint32_t mChallengeValue = 0;  // connecting end: the accepting end's challenge number
        SecureBlowfish* mOwner;
        unsigned char mRsaBlock[RsaBlockSize] = {};
        unsigned char mOwnKey[SessionKeySize] = {};
        std::uint32_t mNonce = 0;  // connecting end: echoed in ConnectionConfirmed
        int mRetryCounter = 0;
        bool mEncrypted = false;
    };

    SecureBlowfish();
    ~SecureBlowfish() override;
    // A copy of the whole state (key record, connections with their keys, ciphers and timers, events,
    // challenge number) that goes through no socket until init() names one. A prepared state can so be
    // taken up again without a new handshake.
    SecureBlowfish(const SecureBlowfish& other);
    SecureBlowfish& operator=(const SecureBlowfish&) = delete;

    // ISocket
    void close() override {}
    bool send(const unsigned char* data, int length) override;
    int receiveFrom(unsigned char* buffer, int size) override;
    int receive(unsigned char* buffer, int size) override;
    bool setBroadcast(unsigned short port) override { return false; }
    void setPeerAddress(const Address& address) override;
    const Address& getPeerAddress() const override;
    bool getBlockingMode() const override { return false; }
    bool setBlockingMode(bool blocking) override { return false; }

    // ISecure
    bool init(ISocket* wrapped) override;
    bool connect(const Address& peer) override;
    bool listen() override;
    void close(const Address& peer) override;
    bool pulse(float seconds) override;
    bool getNextEvent(Event* out) override;
    bool accept(const Address& peer) override;
    bool reject(const Address& peer, signed char reason) override;
    State getState(const Address& peer) override { return Unknown; }

    // The key record: the connecting end decrypts with it, the accepting end encrypts with its public half.
    void setPrivateKey(const crypto::Rsa::PrivateKey& key);
    void setTitleVersionId(unsigned short version) { mTitleVersion = version; }
    void changeChallengeNumber();
    bool verifyPacketIntegrity(unsigned char* data, int length) { return false; }

    // Inspection, for the server's reports and for tests.
    std::size_t getConnectionCount() const { return mConnections.size(); }
    // The state of the peer's connection, or -1 when it has none.
    int getConnectionState(const Address& peer) const;
    bool isListening() const { return mListening; }

private:
    struct AddressLess {
        bool operator()(const Address& a, const Address& b) const;
    };

    Connection* find(const Address& peer) const;
    Connection& findOrCreate(const Address& peer);
    void deleteConnection(const Address& peer);
    void queueEvent(const Address& peer, State state, unsigned char reason = 0);
    int process(unsigned char* buffer, int length);
    void processConnect(const unsigned char* datagram);
    void processAccept(Connection& c, const unsigned char* datagram);
    void processAcceptConfirmation(Connection& c, unsigned char* datagram);
    void processConnectionConfirmed(Connection& c, unsigned char* datagram);
    int decryptData(Connection& c, unsigned char* buffer, int length);
    void trace(const char* what);

    // Handshake datagrams. Those of a connection go to its peer; the replies to an unknown peer go to the
    // wrapped socket's current peer, the sender of the datagram being answered.
    void sendRaw(const unsigned char* data, int length);
    void sendToPeer(const Address& peer, const unsigned char* data, int length);
    void sendChallenge(Connection& c);
    void sendChallengeResponse();
    void sendConnect(Connection& c);
    void sendReject(unsigned char reason);
    void sendAccept(Connection& c);
    void sendAcceptConfirmation(Connection& c);
    void sendConnectionConfirmed(Connection& c, std::uint32_t nonce);

    crypto::Rsa mRsa;
    crypto::Rsa::PrivateKey mKey;
    std::unique_ptr<unsigned char[]> mWork;
    std::map<Address, std::unique_ptr<Connection>, AddressLess> mConnections;
    std::deque<Event> mEvents;
    std::uint32_t mChallengeNumber = 0;
    Connection* mCurrent = nullptr;
    std::uint16_t mTitleVersion = 0;
    float mPulseAccumulator = 0;
    bool mListening = false;
    float mRenewalClock = 0;
    mutable Address mPeerCopy;
};

}  // namespace vosk::network
