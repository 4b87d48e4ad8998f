#pragma once
// The server's state of one client: the stream managers that share each datagram behind a 6-bit
// section mask, the packet being built and the payload received last, the FIFO of the sent
// packets' records that the transport's delivered/lost reports are matched against, and the
// round-trip measurement that gives the client's player its ping.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/ConnectionTypes.h"
#include "REZudizUruruz/IStreamManager.h"

namespace vosk::qv {

class DownloadManager;
class GameEvent;
class GameEventManager;
class GhostManager;
class PlayerActionManager;
class QVPlayer;
class StringManager;

// A handler as ClientConnection::processSections takes it: a reference to the caller's callable
// for the length of the call, so that a payload costs no wrapper. Null (default, nullptr or an
// empty callable such as an empty GameEventHandler) means no handler.
class GameEventHandlerRef {
public:
    GameEventHandlerRef() = default;
    GameEventHandlerRef(std::nullptr_t) {}
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, GameEventHandlerRef> &&
                                                      std::is_invocable_v<F&, int, GameEvent*>>>
    GameEventHandlerRef(F&& handler) {  // NOLINT: converts like the std::function it stands for
        if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>)
            if (!static_cast<bool>(handler)) return;
        mTarget = const_cast<void*>(static_cast<const void*>(std::addressof(handler)));
        mCall = [](void* target, int connectionId, GameEvent* event) {
            (*static_cast<std::remove_reference_t<F>*>(target))(connectionId, event);
        };
    }
    explicit operator bool() const { return mCall != nullptr; }
    void operator()(int connectionId, GameEvent* event) const { mCall(mTarget, connectionId, event); }

private:
    void* mTarget = nullptr;
    void (*mCall)(void*, int, GameEvent*) = nullptr;
};

class ClientConnection {
public:
    static constexpr int kMaxStreamManagers = kStreamMaskBits;
    static constexpr int kDefaultPacketSize = 1400;
    static constexpr int kDefaultUpdateRate = 20;
    static constexpr uint32_t kStreamBytes = 1024;  // the send and the receive stream
    static constexpr int kRoundTripSamples = 32;
    // Round trips of this many seconds or more are left out of the average.
    static constexpr float kRoundTripCut = 1.5f;
    static constexpr uint32_t kMaxPing = 1023;  // milliseconds; the player's ping has 10 bits
    // The byte budgets of the managers' transmit calls, by id (0: no limit of its own).
    static constexpr uint32_t kByteBudgets[kMaxStreamManagers] = {0, 250, 0, 0, 0, 0};
    // The sections a client may send the server: the ghost and download streams only flow from
    // the server, and their readers would let a client change server objects or write files.
    static constexpr uint32_t kServerRefusedSections = (1u << SMGhosts) | (1u << SMDownloads);
    // Whether a local player's interpolation and extrapolation times follow his ping (one switch
    // for all connections). Every player of a dedicated server is remote, so there it is only kept.
    static inline bool m_useAutoPingAdjust = true;

    // Receives each event taken from the game-event stream or the text stream, with the
    // connection id; the event is destroyed after the call.
    using GameEventHandler = std::function<void(int connectionId, GameEvent* event)>;
    using EventHandlerRef = GameEventHandlerRef;

    struct StreamManagerStats {
        int32_t lastPacketBytes = 0;
        int32_t totalBytes = 0;
        void reset() { lastPacketBytes = totalBytes = 0; }
    };

    // Creates the two streams and the five managers, registered in id order; connection type 0.
    ClientConnection();
    // Prints the statistics (when its life is logged), then deletes the managers.
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Gives the manager the next position as its id; false with "Too many streamManagers" beyond
    // six (the manager is released) and for a null manager. The connection takes the reference.
    bool addStreamManager(IStreamManager* manager);
    IStreamManager* getStreamManager(int index) const;
    int getStreamManagerCount() const { return static_cast<int>(m_streamManagers.size()); }
    GameEventManager* getGameEventManager() const { return m_gameEventManager; }
    GhostManager* getGhostManager() const { return m_ghostManager; }
    PlayerActionManager* getPlayerActionManager() const { return m_playerActionManager; }
    StringManager* getStringManager() const { return m_stringManager; }
    DownloadManager* getDownloadManager() const { return m_downloadManager; }

    // Binds the player to the connection and to its player-action and ghost streams.
    void setPlayer(QVPlayer* player);
    QVPlayer* getPlayer() const { return m_player; }

    void setConnectionId(int id);
    int getConnectionId() const { return m_connectionId; }
    void setServerUpdateRate(int rate) { m_serverUpdateRate = rate; }
    int getServerUpdateRate() const { return m_serverUpdateRate; }
    void setServerPacketSize(int bytes) { m_serverPacketSize = bytes; }
    int getServerPacketSize() const { return m_serverPacketSize; }
    // Stores the type and copies its record of the table; a type outside the table keeps the
    // record it had.
    void setConnectionType(int type);
    int getConnectionType() const { return m_connectionType; }
    const ConnectionTypeInfo& getConnectionTypeInfo() const { return m_connectionTypeInfo; }
    // The client has been sent the object database of the level.
    void setDatabaseSent(bool sent) { m_databaseSent = sent; }
    bool getDatabaseSent() const { return m_databaseSent; }
    // The client has acknowledged the object database: from then on its player is simulated.
    void setReady(bool ready) { m_ready = ready; }
    bool getReady() const { return m_ready; }
    void setGhostingEnabled(bool on) { m_ghostingEnabled = on; }
    bool getGhostingEnabled() const { return m_ghostingEnabled; }
    void setSendBufferFull(bool full) { m_sendBufferFull = full; }
    bool getSendBufferFull() const { return m_sendBufferFull; }
    float& sendTimer() { return m_sendTimer; }
    float& ghostUpdateTimer() { return m_ghostUpdateTimer; }
    // The transport's latest ping of the connection, in milliseconds.
    void setPing(int ms) { m_ping = ms; }
    int getPing() const { return m_ping; }
    void setLastDebugNumber(int number) { m_lastDebugNumber = number; }
    int getLastDebugNumber() const { return m_lastDebugNumber; }
    void setLevelCheckOk(bool ok) { m_levelCheckOk = ok; }
    bool getLevelCheckOk() const { return m_levelCheckOk; }
    // The mask of the client's level-check reports (set when the client is accepted).
    void setLevelCheckMask(uint32_t mask) { m_levelCheckMask = mask; }
    uint32_t getLevelCheckMask() const { return m_levelCheckMask; }
    double getConnectTime() const { return m_connectTime; }
    void setConnectTime(double seconds) { m_connectTime = static_cast<float>(seconds); }

    // Empties the send stream (every bit zero, write mode) and gives it the byte limit.
    void newPacket(int packetSize);
    // Builds the next packet in the send stream. False (the client is to be disconnected,
    // reason 28) when a manager reports an error or the stream overflows; the stream is then
    // left empty, so that nothing goes out without its record. A packet without sections leaves
    // the stream empty and uses no packet id. While the transport's send buffer is full the
    // stream keeps the refused packet and nothing is built.
    bool transmitMsgs();
    zarn::io::BitStream& getOutStream() { return m_sendStream; }
    // True when the send stream holds a packet to offer the transport.
    bool hasPacketToSend() const { return m_sendStream.getBitSize() > 0; }

    // The payload received last, in read mode (the game server fills it).
    zarn::io::BitStream& getReceiveStream() { return m_receiveStream; }
    // Reads the 6-bit header of the payload in the receive stream (or in `stream`); false with
    // "Failed to read" when it is short, the mask then counting as empty.
    bool processReceivedPacket() { return processReceivedPacket(m_receiveStream); }
    bool processReceivedPacket(zarn::io::BitStream& stream);
    // Offers every section of the mask just read to its manager in id order, handing the received
    // game events to `onGameEvent` right after their section and the received text events to
    // `onStringEvent` right after theirs (without a handler they are deleted unread). False when a
    // section could not be read; later sections are still offered, and `failures` (when given)
    // counts the sections that failed. A mask naming a stream that only flows from the server is
    // refused whole: no section reaches any manager.
    bool processSections(zarn::io::BitStream& stream, EventHandlerRef onGameEvent, EventHandlerRef onStringEvent = {},
                         int* failures = nullptr);
    // The transport refused the packet in the send stream for good: the stream is emptied and the
    // packet's record is reported lost to its writers as soon as every older record is settled
    // (at once when it is the oldest), so that later reports still meet their own packets.
    void packetRefused();
    // The header of the packet received last; only its section mask is meaningful.
    const PacketStatus& getReceivedStatus() const { return m_receivedHeader; }

    // Applies the transport's report to the oldest sent packet: its writers hear of it, and a
    // delivered packet adds a round-trip sample. False when nothing is queued and when the
    // average round trip is not finite (the record then stays queued).
    bool handlePacketStatusNotification(bool& delivered);
    double getAverageRoundTripTime() const { return m_averageRoundTripTime; }
    void setAverageRoundTripTime(double seconds) { m_averageRoundTripTime = seconds; }

    int32_t getPacketNumber() const { return m_nextPacketId; }
    size_t getPendingStatusCount() const { return m_packetStatusQueue.size(); }
    const StreamManagerStats& getStreamManagerStats(int index) const { return m_streamManagerStats.at(index); }
    void resetStreamManagerStats();
    // "StreamManager i wrote p%" per manager on the warning channel: its share of all bytes
    // written over the connection's life (0 when none were).
    void outputStreamManagerStats() const;
    // Every line about the peer passes this limit from now on (its address's, shared with the
    // address's other connections); the connection counts among its users while it lives.
    void shareLogLimit(std::shared_ptr<StreamLogLimit> limit);
    // Whether the lines of the connection's start and end (its statistics among them) are written.
    void setLifeLogged(bool on);
    bool lifeLogged() const { return m_lifeLogged; }

private:
    // Reports the refused packets at the front of the record queue lost to their writers.
    void settleRefusedPackets();

    float m_connectTime = 0.0f;
    std::shared_ptr<StreamLogLimit> m_sharedLogLimit;
    bool m_lifeLogged = true;
    QVPlayer* m_player = nullptr;
    bool m_databaseSent = false;
    bool m_ready = false;
    bool m_ghostingEnabled = true;
    int32_t m_serverUpdateRate = kDefaultUpdateRate;
    int32_t m_serverPacketSize = kDefaultPacketSize;
    float m_sendTimer = 0.0f;
    float m_ghostUpdateTimer = 0.0f;
    PlayerActionManager* m_playerActionManager = nullptr;
    GameEventManager* m_gameEventManager = nullptr;
    GhostManager* m_ghostManager = nullptr;
    DownloadManager* m_downloadManager = nullptr;
    StringManager* m_stringManager = nullptr;
    std::deque<PacketStatus> m_packetStatusQueue;
    std::set<int32_t> m_refusedPackets;  // ids of queued records whose packets never left
    std::vector<IStreamManager*> m_streamManagers;
    std::vector<StreamManagerStats> m_streamManagerStats;
    int32_t m_nextPacketId = 0;
    PacketStatus m_receivedHeader;
    bool m_sendBufferFull = false;
    zarn::io::BitStream m_sendStream{kStreamBytes};
    zarn::io::BitStream m_receiveStream{kStreamBytes};
    int32_t m_connectionId = -1;
    float m_roundTripSamples[kRoundTripSamples] = {};
    int32_t m_sampleIndex = 0;
    double m_averageRoundTripTime = 0.0;
    int32_t m_connectionType = CTConnecting;
    ConnectionTypeInfo m_connectionTypeInfo;
    int32_t m_ping = 0;
    int32_t m_lastDebugNumber = -1;
    bool m_levelCheckOk = false;
    uint32_t m_levelCheckMask = 0;
};

}  // namespace vosk::qv
