#pragma once
// The transport's server side: admits clients through the connect handshake, keeps one
// connection per client under an 8-bit id, pings and times them out, and exchanges data.
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/IoNetwork/GamePortHandover.h"
#include "Engine/Core/WindowedCount.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/ConnectionTable.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/Core/ReplyBudget.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/SourceShares.h"
#include "Engine/IoNetworkProtocolNew/U32Timer.h"

namespace vosk::network {
class UDPSocket;
class DatagramBatch;
class SecureBlowfish;
}  // namespace vosk::network

namespace vosk::zarn::io {

class NetServer : public INetServer, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override;
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase* outer);

    NetServer();
    ~NetServer() override;

    PResult init(const std::string& address, uint32_t port, bool flag) override;
    void shutDown() override;
    PResult bufferPacket(int id, const unsigned char* bytes, uint32_t length, uint32_t flags) override;
    PResult bufferPacket(int id, BitStream* stream, uint32_t flags) override;
    PResult send() override;
    PResult send(int id) override;
    PResult receive(int& id, unsigned char* buffer, uint32_t& length) override;
    PResult receiveInPlace(int& id, const unsigned char*& block, uint32_t& length, unsigned char* spare) override;
    PResult update(int& id) override;
    // The handshake. A connect request that passes the checks (ban, versions, the reconnect slots, a
    // free slot) is answered with one accept and leaves nothing behind (but for a request record,
    // below). Its id is the lowest one that no connection holds, no prover keeps and no other
    // request was offered within kOfferSpacingMs (else the one offered longest ago), so that
    // clients that ask at the same time are offered ids of their own. A peer that acknowledges an accept, or pings, without a
    // connection is sent a probe: a ping request whose bytes 8-11 are a cookie, a window of the
    // server's time (kProbeWindowMs each, its low 8 bits; an acknowledgement's the present one, a
    // ping's the one after, so that a client's acknowledgement and first ping are two windows)
    // and 24 bits of the keyed hash of the server's secret, the peer's address, port, id and that
    // window. Only a peer that reads what it is sent can echo it. A peer whose echo checks out is a
    // prover (kept in a table shared out by address and /24 network, see SourceShares.h); from then on each of
    // its datagrams earns it one probe of its own in a later window, a value drawn at random and
    // kept with it, and its pings and acknowledgements draw nothing else. Once it has echoed probes
    // of kProofWindows different windows within kJoinTimeMs, it has proved it reads and takes the
    // slot of its id: a connection, connected, announced to the game (PRNewConnection). Where
    // another proof took that id first, it is told so (a disconnect of reason kReasonIdTaken) and
    // asks again. What a stranger draws back is bounded: for probes kStrangerProbesPerPort a window
    // for an address and port, kStrangerProbesPerAddress for an address, kStrangerProbesPerNetwork
    // for a /24, and kStrangerProbesPerWindow for all strangers together, beyond a first-come
    // share an even chance for each; accepts as many a second (see kAccepts...). Beyond its
    // bounds a datagram is dropped, counted, and said once a minute within the budget of lines.
    // Within each bound but the port's, the first half of a window is first come, the rest an even
    // chance for each datagram.
    //
    // The proof's worth. A guessed cookie is right with 2^-24. A prover takes wrong echoes without
    // losing its right ones: its first kWrongEchoesAllowed are checked against the cookies too;
    // beyond them it takes only echoes of its own probes (32 random bits each, its last two kept)
    // and needs kStrictOwnWindows of those, and beyond kStrictGuesses more wrong ones it takes no
    // echo until its join time is over. A forger that reads nothing must guess the first echo
    // (2^24 tries, no record is kept before it), then two windows: within the cookie guesses at
    // most 8 * 2^-24 = 2^-21 each, or, once it guessed more, two own probes within kStrictGuesses
    // = 2^13 guesses, 2^13 * 2 * 2^-32 = 2^-18 each. So a proof costs at least 2^24 * 2^36 = 2^60
    // guesses, whatever the rate; some 36,000 years at 1,000,000 a second. A player pinging every
    // 200 ms has echoed three windows one round trip after its acknowledgement and its second ping.
    //
    // Where the server has a join password, or holds reconnect slots, a peer is probed only once its
    // request passed (remembered for kJoinTimeMs in a table of kMaxRequestRecords shared out by /24
    // network). A wrong password is denied at once and counted for its address. An address with
    // kWrongPasswordsPerMinute of them is, for the rest of its minute, answered alike whatever its
    // password says (so a guess learns nothing there), and its password is judged at the proof: a
    // wrong one is told then (a disconnect of reason PRInvalidPassword) and counted apart, where
    // only senders that read count; with kWrongPasswordsPerMinute of those, the address is not
    // answered for the rest of the minute. So forged wrong passwords lock no one out, and a guesser
    // that reads is held to some ten a minute an address.
    //
    // The connections of one address whose clients do not play (have not joined the game, markJoined)
    // hold at most the free slots less a reserve (a quarter of the server, at least two; one slot at
    // least), and one more for each of its connections whose client plays: a prover beyond them waits
    // (within its join time) for the others of its address to join.
    static constexpr uint32_t kProbeWindowMs = 100;
    static constexpr uint32_t kJoinTimeMs = 15000;
    static constexpr uint32_t kProofWindows = 3;
    static constexpr uint32_t kOfferSpacingMs = 1000;
    static constexpr uint32_t kWrongEchoesAllowed = 8;
    static constexpr uint32_t kStrictOwnWindows = 2;
    static constexpr uint32_t kStrictGuesses = 8192;
    static constexpr size_t kMaxProvers = 1024;
    // An address's share is a full server of players (64): players behind one address who join
    // together each keep their prover, where a smaller share would have each newcomer forget one
    // still on its way, over and over, until their join times run out.
    static constexpr uint32_t kProverShare = 64;          // of an address
    static constexpr uint32_t kProverNetworkShare = 128;  // of a /24 network
    static constexpr size_t kMaxRequestRecords = 65536;
    static constexpr uint32_t kRequestShare = 4096;
    static constexpr uint32_t kStrangerProbesPerPort = 2;
    static constexpr uint32_t kStrangerProbesPerAddress = 64;
    static constexpr uint32_t kStrangerProbesPerNetwork = 128;
    static constexpr uint32_t kStrangerProbesPerWindow = 4096;
    static constexpr uint32_t kStrangerProbesFirstCome = 512;
    static constexpr uint32_t kAcceptsPerPort = 2;
    static constexpr uint32_t kAcceptsPerAddress = 1024;
    static constexpr uint32_t kAcceptsPerNetwork = 2048;
    static constexpr uint32_t kAcceptsPerSecond = 65536;
    static constexpr uint32_t kAcceptsFirstCome = 4096;
    // A request from a source left unanswered within kAskedAgainSeconds draws from a budget of its
    // own (kRepeatAcceptsPerSecond, the first half first come), and where that is spent from the one
    // all strangers share: a client asks again each second while unanswered, a flood of ever new
    // sources does not, so a player among one is answered on its next try (and a flood that asks
    // twice from each source leaves it no less than a newcomer's chance). The sources are remembered in a table
    // of 2^kUnansweredBucketsLog2 buckets (4 MB, made at the first request left unanswered; see
    // UnansweredAskers).
    static constexpr uint32_t kAskedAgainSeconds = 3;
    static constexpr uint32_t kRepeatAcceptsPerSecond = 16384;
    static constexpr uint32_t kUnansweredBucketsLog2 = 17;
    // A prover's probes earned and not yet sent, at most.
    static constexpr uint32_t kMaxOwedProbes = 4;
    // Datagrams one read of a socket takes at most: the frame and its sends run however fast a
    // flood comes.
    static constexpr uint32_t kMaxReadPerCall = 8192;
    static constexpr uint32_t kReserveShare = 4;
    static constexpr uint32_t kMinReserve = 2;
    // A connection is sent a ping request (a probe of its own, see SWConnection::sendProbe) once
    // this long has passed since its last one.
    static constexpr uint32_t kPingInterval = 3000;
    void setConnectionTimeOut(uint32_t ms) override {
        mConnectionTimeOut = ms;
        mCheckConnectionsNow = true;
    }
    uint32_t getConnectionTimeOut() const override { return mConnectionTimeOut; }
    void setVersion(uint32_t version) override { mVersion = version; }
    uint32_t getVersion() const override { return mVersion; }
    bool setPassword(const std::string& text) override;
    bool setReconnectPassword(const std::string& text, uint32_t slots) override;
    bool setReservedPassword(const std::string& text, uint32_t slots) override;
    const std::string& getPassword() const override { return mPassword; }
    void setMaxNumberOfConnections(uint32_t count) override;
    uint32_t getMaxNumberOfConnections() const override { return mMaxConnections; }
    bool addAddressToBanList(const std::string& text) override;
    bool removeAddressFromBanList(const std::string& text) override;
    void clearBanList() override { mBanList.clear(); }
    bool getBanList(std::list<std::string>& out) override;
    void setBanTime(float seconds) override { mBanTime = seconds; }
    float getBanTime() const override { return mBanTime; }
    bool getPacketDeliveryStatus(int id, bool& delivered) override;
    PResult closeConnection(int id, uint32_t reason) override;
    uint32_t getNumberOfConnections() const override { return static_cast<uint32_t>(mConnections.size()); }
    // Connected clients that are not being closed (those on the removal list are left out).
    uint32_t getNumberOfLiveConnections() const;
    uint32_t getTime() const override { return mClock.getTime(); }
    // The clock start-up hands down; set before init (the transport's time starts again).
    void setClock(const vosk::zarn::Clock& clock) override { mClock.setClock(clock); }
    void setPeerLines(vosk::zarn::PeerLineBudget* budget) override { mPeerLines = budget; }
    uint32_t getMaxPacketSize() const override { return kMaxPacketSize; }
    float getPacketDropRatio() const override;
    void setPacketDropRatio(float ratio) override;
    void setStatsGatheringEnabled(int id, bool on) override;
    bool getStatsGatheringEnabled(int id) const override;
    bool getConnectionStatus(int id, ConnectionStatus& status) override;
    bool getPing(int id, int& ms) override;
    bool getConnectionIp(int id, std::string& out) override;
    uint32_t getChallengeIp(int id) override;
    std::string getServerAddress() override;

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const { return mName; }
    void updateBanList(float seconds);
    SWConnection* getConnection(int id) const;
    int getNextFreeId();
    void returnId(int id);

    // The tick's steps, also used by tests and the fuzz target. The connection update walks the
    // connections only when one of them has a ping or a time-out due (or the table changed); the
    // receive loop reads the waiting datagrams a batch per system call until the socket is empty.
    PResult updateConnections(int& id);
    PResult receiveLoop(int& id);
    // The game server's frame entry (see _serverSingleThreadedTick).
    void tick(float seconds) override { tick(seconds, false); }
    void tick(float seconds, bool gather);
    // The dedicated pause's wait (see _serverPauseTick): up to `seconds`, reading and answering
    // what comes, gathered.
    void pauseTick(float seconds) override;
    // Handles one datagram from `from` as the receive loop does after reading it.
    void processDatagram(const unsigned char* bytes, uint32_t length, const vosk::network::ISocket::Address& from,
                         int& id);
    vosk::network::ISocket* getSocket() const { return mUdpSocket; }
    uint16_t getLocalPort() const override;
    void markJoined(int id) override;
    uint32_t getDatagramsReceived() const { return mDatagramsReceived; }
    // Datagrams that did not check out and were dropped: echoes of no probe, acknowledgements of
    // datagrams never sent.
    uint32_t getDatagramsRefused() const;
    // Peers that have echoed a probe and not yet taken a slot.
    size_t getNumberOfProvers() const { return mProvers.size(); }
    uint32_t getReconnectSlots() const { return mReconnectSlots; }

    // Accepts sent to one connection a second (the client asks again a second after an accept it
    // did not get; a repeated request beyond them goes unanswered), and denials sent to one address
    // a second (a request beyond them goes unanswered): a flood of requests is not answered in kind.
    static constexpr uint32_t kAcceptsPerConnectionPerSecond = 8;
    static constexpr uint32_t kDenialsPerSourcePerSecond = 64;
    static constexpr size_t kMaxDenialSources = 4096;
    // Wrong join passwords answered per address and minute; further connect requests from that
    // address are dropped unanswered until its minute ends.
    static constexpr uint32_t kWrongPasswordsPerMinute = 5;
    static constexpr uint32_t kWrongPasswordWindowMs = 60000;

    // Whether, where the clock passes by itself, reads may gather and datagrams keep the system's
    // arrival times (on by default). A clock that passes only within the socket waits (the play
    // harness's path of the real clock) turns it off: its time is not the system's, and what comes
    // is read at once.
    static void setRealTimeReads(bool on);
    static void setOutputDebugInfo(bool on);
    static bool getOutputDebugInfo();

private:
    struct BanEntry {
        vosk::network::ISocket::Address address;
        float remaining = 0.0f;
    };

    // The start's steps: the listening socket (handed on by the run before or bound), its secure
    // layer and receive buffer; where reads may gather, the game data socket beside it (false when
    // the port's sockets were lost); the sockets' batching, arrival times and buffers, and the watch
    // on the port; the handshake's ids, provers, requests and secrets, fresh.
    PResult openListeningSocket(const std::string& text, uint32_t port,
                                std::vector<std::unique_ptr<vosk::network::UDPSocket>>& handed);
    bool openGameDataSocket(std::vector<std::unique_ptr<vosk::network::UDPSocket>>& handed);
    void tuneSockets(bool sharingWarned);
    void resetHandshake();
    void handleConnectRequest(const unsigned char* p, const vosk::network::ISocket::Address& from);
    // Reads what is waiting on the socket into the batch (without waiting) and returns how many
    // datagrams that was; processBatch hands them to processDatagram. readAll reads and hands them
    // on until the socket is empty and returns how many it read.
    int readBatch(vosk::network::UDPSocket& socket);
    void processBatch(int& id);
    uint32_t readAll(vosk::network::UDPSocket& socket, int& id);
    // After a read of the frame's: whether the pauses watch the game data socket too (see tick).
    void watchGameDataWhenFlooded();
    // Whether reads can gather what comes after them (a batch socket on a clock that passes by itself).
    bool gathers() const;
    // The receive loop (`eitherOne`: see readPort); when it read something the pause waits on (but
    // less than one system call takes) within two gatherings of the last read that did, `gather`
    // asks for it and reads can gather, what comes next gathers until kGatherSeconds from now.
    void readAndGather(int& id, bool gather, bool eitherOne);
    // The receive loop; with `eitherOne` (after a wait on both of the port's sockets that found one
    // readable, or before a wait) the listening socket is read only when the game data socket gave
    // nothing.
    PResult readPort(int& id, bool eitherOne);
    // Takes a gathering sleep that ended `late` seconds after it was to end into the mean lateness.
    void learnWakeLateness(double late);
    // The receive loop without gathering; whether it read a datagram.
    bool readNow(int& id);
    // The per-connection pass of updateConnections: pings and time-outs that are due; returns
    // the earliest time one of them is due again.
    uint32_t checkConnections(uint32_t now, int& id);
    PResult sendAccept(SWConnection& c, int id);
    PResult sendDenied(uint32_t reason);
    // How the address's requests are taken: as usual, judged at the proof, or dropped (after one
    // warning per address and window: it used up the wrong passwords of senders that read).
    enum class PasswordCheck { AtOnce, AtTheProof, Dropped };
    PasswordCheck passwordCheckOf(const vosk::network::ISocket::Address& from);
    void countWrongPassword(const vosk::network::ISocket::Address& from, bool proved);
    // Asked for every datagram and every connection a receive passes: an empty list answers inline.
    bool onRemovalList(int id) const { return !mRemovalList.empty() && listedForRemoval(id); }
    bool listedForRemoval(int id) const;
    // The connections from an address (port ignored), not listed for removal.
    struct AddressHold {
        uint32_t notPlaying = 0;  // their clients have not joined the game
        uint32_t playing = 0;     // their clients joined the game
        uint32_t all = 0;
    };
    AddressHold holdOf(const vosk::network::ISocket::Address& from) const;
    // The connections not playing that an address holding `held` of them and with `joined` playing
    // may have: the slots not taken by the others less the reserve, at least one, and one more of
    // the free slots for each of its playing ones.
    uint32_t notPlayingShare(uint32_t held, uint32_t joined) const;
    // A peer that has echoed a probe: the id it was accepted under, when its first echo came, the
    // windows of its echoes, its wrong echoes, its own probes (the last two: their values and
    // windows) and what its request said.
    static constexpr uint32_t kProverWindows = kProofWindows + kStrictOwnWindows;
    struct Prover {
        int wireId = -1;
        uint32_t since = 0;
        uint32_t windows[kProverWindows] = {};
        uint32_t echoed = 0;
        uint32_t ownEchoed = 0;     // windows of its own probes among them
        uint32_t wrong = 0;         // wrong echoes
        bool strict = false;        // takes only echoes of its own probes
        bool deaf = false;          // takes no echo until its join time is over
        uint32_t probedWindow = 0;  // the window of the last probe sent to it
        uint32_t owed = 0;          // its datagrams not yet answered with a probe
        // Its own probes: at most two unanswered at once, a third only once one of them is older
        // than its round trip and a little more (so a peer far away echoes what is still kept).
        uint32_t probes[2] = {};
        uint32_t probeWindows[2] = {};
        uint32_t probeSentAt[2] = {};
        bool probeOpen[2] = {};
        uint32_t roundTrip = 0;
        bool reconnecting = false;
        bool wrongPassword = false;
    };
    struct RequestRecord {
        int wireId = -1;
        bool reconnecting = false;
        bool wrongPassword = false;
    };
    using ProverTable = ShareTable<Prover>;
    using RequestTable = ShareTable<RequestRecord>;
    // The group a source counts in: its /24 network.
    static uint32_t networkOf(const vosk::network::ISocket::Address& a) { return a.ipv4() >> 8; }
    // The slot of the connection of the sender under the id its datagrams carry, -1 when none.
    int slotOf(uint8_t wireId, const vosk::network::ISocket::Address& from) const;
    // A datagram from a peer without a connection (see the handshake): a probe for an
    // acknowledgement or a ping, the proof for an echo.
    void handleStranger(const unsigned char* p, uint32_t length, uint8_t kind,
                        const vosk::network::ISocket::Address& from, int& id);
    // A datagram from the peer of a connection.
    void takeFromPeer(SWConnection& c, int connectionId, const unsigned char* p, uint32_t length, uint8_t kind,
                      uint32_t receiveTime, int& id);
    void takeStrangerEcho(const unsigned char* p, const vosk::network::ISocket::Address& from, int& id);
    void forgetProver(uint64_t key);
    // The cookie of the sender under the id for the window, and whether `value` is one of the last
    // kJoinTimeMs (its window given back).
    uint32_t cookie(const vosk::network::ISocket::Address& from, uint8_t wireId, uint32_t window) const;
    bool checkCookie(uint32_t value, const vosk::network::ISocket::Address& from, uint8_t wireId,
                     uint32_t& window) const;
    // Whether a peer is probed only after a request of its passed (a join password, reconnect slots).
    bool needsRequestRecord() const { return !mPassword.empty() || mReconnectSlots > 0; }
    void rememberRequest(const vosk::network::ISocket::Address& from, int wireId, bool reconnecting,
                         bool wrongPassword);
    const RequestRecord* requestOf(const vosk::network::ISocket::Address& from, uint8_t wireId);
    // The id offered to a request from a peer without a prover (see the handshake), -1 when none is free.
    int offerId();
    // Whether a stranger's datagram may draw a probe (`window` in probe windows) or an accept
    // (`second`): within its port's, address's and network's bounds and the even budget of all (or,
    // refused there, the one it may draw from besides).
    bool strangerMayDraw(const vosk::network::ISocket::Address& from, SourceCounts& counts, EvenBudget& all,
                         uint32_t window, const uint32_t (&limits)[3], EvenBudget* besides = nullptr);
    // A stranger's first right echo: a prover, room made by the table's shares.
    void becomeProver(const vosk::network::ISocket::Address& from, uint8_t wireId, uint32_t window,
                      const RequestRecord* request);
    // Takes an echo into the prover `entry`; whether it has proved it reads.
    bool takeProverEcho(ProverTable::Entry& entry, uint32_t value, const vosk::network::ISocket::Address& from,
                        uint8_t wireId);
    // A prover that has echoed its windows takes a slot, or is told why not; false while it waits for
    // its address's share.
    bool admit(const vosk::network::ISocket::Address& from, const Prover& prover, int& id);
    // A prover is sent one probe of its own in each window while it has datagrams not yet answered
    // with one (a client that only echoes what it hears still echoes three windows).
    void probeProvers(uint32_t now);
    // One more of the prover's datagrams to answer with a probe.
    void creditProver(const vosk::network::ISocket::Address& from, Prover& prover);
    // False (nothing sent) while both of its unanswered probes may still be echoed.
    bool sendOwnProbe(const vosk::network::ISocket::Address& to, Prover& prover, uint32_t now);
    void sendCookie(const vosk::network::ISocket::Address& to, uint8_t wireId, uint32_t window);
    void sendProbeValue(const vosk::network::ISocket::Address& to, uint32_t value);
    // Says once a minute, within the budget of lines about peers, what the shares forgot and what
    // the bounds left unanswered.
    void reportStrangers(uint32_t now);

    // Forgets the provers and request records older than the join time.
    void forgetOldStrangers(uint32_t now);
    // An admitted connection: connected, announced to the game, given its proof key and probed.
    void becomeConnected(SWConnection& c, uint32_t receiveTime);
    // The cookies' secret and the batch of probe keys, drawn anew at init.
    void drawSecrets();
    uint32_t nextProofKey();
    // The disconnect with the reason to the peer (once).
    void tellPeer(const vosk::network::ISocket::Address& to, uint32_t reason);
    // A peer's address and port as one key.
    static uint64_t peerKey(const vosk::network::ISocket::Address& a) { return uint64_t(a.ipv4()) << 16 | a.port(); }
    // closeConnection without the check that the game closes only what it was told of; without
    // `tell`, no disconnect is sent.
    PResult close(int id, uint32_t reason, bool tell = true);

    ConnectionTable mConnections;
    int mReceiveCursor = 0;
    std::vector<int> mRemovalList;
    std::vector<int> mFreeIds;
    uint32_t mMaxConnections = 64;
    std::unique_ptr<unsigned char[]> mReceiveBuffer;
    // The datagrams one system call reads; null when the socket cannot read several at once.
    std::unique_ptr<vosk::network::DatagramBatch> mBatch;
    vosk::network::UDPSocket* mBatchSocket = nullptr;
    std::vector<vosk::network::ISocket*> mWaitSockets;
    // Where reads may gather, the port's datagrams come on two sockets: the listening one takes
    // what the transport answers at once (connect, ping and server-info requests), this one the
    // game data and everything else, which the frame takes in. Null with one socket.
    std::unique_ptr<vosk::network::UDPSocket> mGameDataSocket;
    // What the pause waits on: the listening socket, and the game data socket while it is flooded.
    std::vector<vosk::network::ISocket*> mPauseSockets;
    // Datagrams the game data socket gave since the frame's last read.
    uint32_t mGameDataRead = 0;
    std::vector<vosk::network::ISocket*> mNoSockets;  // a wait that only sleeps
    // Whether another program's socket joined the port the two sockets share.
    vosk::network::PortSharingWatch mSharingWatch;
    // The connections' next ping or time-out; the pass also runs at once after a change that can
    // bring one nearer (a new or re-opened connection, a new time-out).
    uint32_t mNextConnectionCheck = 0;
    // The clock's time (seconds) until which datagrams gather before the socket is read again, and
    // that of the last read that found datagrams.
    double mGatherEnd = 0.0;
    double mLastReadSeconds = -1.0;
    // The pause's last wait ended with the listening socket empty: the frame's read leaves it
    // out (it would find nothing there).
    bool mPauseFoundNothing = false;
    // How late the gathering's sleeps end on average (at first the system's timer slack), taken
    // off the gathering so that its reads come when it ends.
    double mWakeLateSeconds = 0.0;
    // Milliseconds the datagram being handled waited on the socket before it was read.
    uint32_t mArrivalAge = 0;
    // While a batch is handled: the time read once when its handling began, which every datagram
    // of it takes its arrival from.
    bool mInBatch = false;
    uint32_t mBatchTime = 0;
    bool mCheckConnectionsNow = true;
    uint32_t mPort = 14567;
    vosk::network::ISocket* mActiveSocket = nullptr;
    vosk::network::ISocket* mUdpSocket = nullptr;
    // Created and set listening over the UDP socket; no datagram passes through it.
    std::unique_ptr<vosk::network::SecureBlowfish> mSecureLayer;
    bool mInitialised = false;
    std::string mName;
    uint32_t mVersion = 0;
    uint32_t mConnectionTimeOut = 30000;
    std::string mPassword, mReconnectPassword, mReservedPassword;
    U32Timer mClock;
    std::vector<BanEntry> mBanList;
    float mBanTime = 0.0f;
    uint32_t mDatagramsReceived = 0;
    uint32_t mDatagramsRefused = 0;
    uint32_t mReconnectSlots = 0;
    uint32_t mReservedSlots = 0;
    uint32_t mLastConnectionUpdate = 0;
    bool mConnectionUpdateStarted = false;
    std::string mServerAddress;
    int64_t mReconnectWindow = 0;
    // Which server-info requests are answered.
    vosk::zarn::ReplyBudget mInfoReplies{vosk::zarn::ReplyBudget::kServerInfo};
    // The denials of the present second, by sender.
    WindowedCount<uint32_t> mDenialWindow;
    std::unordered_map<uint32_t, uint32_t> mDenialsPerSource;
    struct WrongPasswords {
        WindowedCount<uint32_t> count;   // denied at once
        WindowedCount<uint32_t> proved;  // told at the proof, to senders that read
        bool warned = false;
    };
    // Wrong passwords of senders that read, by address (a share a /24).
    ShareTable<WrongPasswords> mWrongPasswords{4096, 256};
    vosk::zarn::PeerLineBudget* mPeerLines = nullptr;
    // The handshake's state: the secret of the cookies, the provers and the passed requests (see
    // kMaxProvers, kMaxRequestRecords and their shares), the slot of each connection's peer (address
    // and port), the cursor of the offered ids and the ids provers keep, the bounds of what
    // strangers draw, and the keys of the connections' own probes, drawn a batch at a time (the
    // next one is the last left).
    uint64_t mCookieKey[2] = {};
    ProverTable mProvers{kMaxProvers, kProverShare, kProverNetworkShare};
    RequestTable mRequests{kMaxRequestRecords, kRequestShare};
    std::unordered_map<uint64_t, int> mSlotsByPeer;
    bool mOffered[ConnectionTable::kSlots] = {};  // offered within kOfferSpacingMs, not yet settled
    uint32_t mOfferedAt[ConnectionTable::kSlots] = {};
    std::deque<std::pair<int, uint32_t>> mOfferOrder;  // the offers of the spacing, oldest first
    uint32_t mRecentOffers = 0;
    uint16_t mProverIds[ConnectionTable::kSlots] = {};
    SourceCounts mProbeCounts, mAcceptCounts;
    EvenBudget mStrangerProbes{kStrangerProbesPerWindow, kStrangerProbesFirstCome};
    EvenBudget mStrangerAccepts{kAcceptsPerSecond, kAcceptsFirstCome};
    EvenBudget mRepeatAccepts{kRepeatAcceptsPerSecond, kRepeatAcceptsPerSecond / 2};
    UnansweredAskers mUnanswered{kUnansweredBucketsLog2};
    uint32_t mLastProbedWindow = ~0u;
    uint64_t mStrangersDropped = 0, mProversForgotten = 0, mRequestsForgotten = 0, mIdsTaken = 0;
    uint32_t mNextStrangerReport = 0;
    uint32_t mNextStrangerSweep = 0;
    static constexpr uint32_t kProofKeyBatch = 64;
    uint32_t mProofKeys[kProofKeyBatch] = {};
    uint32_t mProofKeysLeft = 0;
};

// The game server's once-per-frame entry: wait up to `seconds` for a datagram, update the
// connections, then drain the socket. A datagram is read as soon as it is there, unless `gather`
// asks (on a clock that passes by itself) that what comes in the moments after a read be read
// together at their end: one wake for them instead of one each, at the cost of that delay (the
// main loop asks only within its dedicated pause). Only reads that come within two gatherings of
// the last one gather (datagrams that come one by one are read as they come), and a read that
// found more than one system call takes is not followed by a gathering: under a flood the socket
// is read as fast as it fills.
void _serverSingleThreadedTick(NetServer* server, float seconds, bool gather = false);
// The dedicated pause's entry, called until the pause is over: a gathering tick. The pause reads
// the socket while it waits and answers what the transport answers (pings, accepts, server
// information) within the gathering's two milliseconds, so that a flood from one address costs
// that address its datagrams, not everyone's, and a browser sees the server's own ping. Where the
// port has a game data socket beside the listening one, the pause waits on the listening socket
// alone: the game data of joined clients waits for the frame's read (or for a wake of the pause
// that reads anyway), so that clients whose datagrams come apart wake it no more often than
// clients whose datagrams come together. While the game data socket is flooded (a frame brought
// more than its clients send), the pause reads it too, as it fills. A pause whose last wait ends
// with the listening socket empty spares the frame its read.
void _serverPauseTick(NetServer* server, float seconds);

}  // namespace vosk::zarn::io
