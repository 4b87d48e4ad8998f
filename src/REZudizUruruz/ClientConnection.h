#pragma once
// The server's state of one client: the stream managers that share each datagram behind a 6-bit
// stream mask, the outgoing packet, and the FIFO of the sent packets' records that the transport's
// delivered/lost notifications are matched against.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/IStreamManager.h"

namespace vosk::qv {

class DownloadManager;
class GameEvent;
class GameEventManager;
class GhostManager;
class PlayerActionManager;
class QVPlayer;
class StringManager;

class ClientConnection {
public:
    static constexpr int kMaxStreamManagers = kStreamMaskBits;
    static constexpr uint32_t kDefaultPacketSize = 1400;
    static constexpr int kDefaultUpdateRate = 20;
    // The byte budgets of the managers' transmit calls, by id (0: no further limit).
    static constexpr uint32_t kByteBudgets[kMaxStreamManagers] = {0, 250, 0, 0, 0, 0};

    // Receives each event taken from the game-event stream or the text stream, with the
    // connection id; the event is destroyed after the call.
    using GameEventHandler = std::function<void(int connectionId, GameEvent* event)>;

    // Registers the stream managers in id order. The ghost and download streams are the server's
    // ends: they refuse every section a client sends.
    ClientConnection();
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Gives the manager (null: a stream that is not built) the next position as its id; false
    // with "Too many streamManagers" beyond six. The connection takes over the reference.
    bool addStreamManager(IStreamManager* manager);
    IStreamManager* getStreamManager(int id) const;
    GameEventManager* getGameEventManager() const;
    GhostManager* getGhostManager() const;
    PlayerActionManager* getPlayerActionManager() const;
    StringManager* getStringManager() const;

    // Binds the player to the connection and to its player-action and ghost streams.
    void setPlayer(QVPlayer* player);
    QVPlayer* getPlayer() const { return mPlayer; }
    DownloadManager* getDownloadManager() const;

    void setConnectionId(int id);
    int getConnectionId() const { return mConnectionId; }
    void setPacketSize(uint32_t bytes);
    uint32_t getPacketSize() const { return mPacketSize; }
    int getUpdateRate() const { return mUpdateRate; }
    void setPacketNumberTracing(bool on) { mPacketNumberTracing = on; }
    // The client's connection type (0 while it connects).
    void setConnectionType(int type) { mConnectionType = type; }
    int getConnectionType() const { return mConnectionType; }
    // The client has been sent the object database of the level.
    void setDatabaseSent(bool sent) { mDatabaseSent = sent; }
    bool getDatabaseSent() const { return mDatabaseSent; }
    // The client has acknowledged the object database: from then on its player is simulated.
    void setReady(bool ready) { mReady = ready; }
    bool getReady() const { return mReady; }

    // Builds the next packet in the outgoing stream. False (the client is to be disconnected,
    // reason 28) when a manager reports an error or the stream overflows. A packet without
    // sections leaves the stream empty and uses no packet number.
    bool transmitMsgs();
    zarn::io::BitStream& getOutStream() { return mOutStream; }
    // True when the last transmitMsgs built a packet to send.
    bool hasPacketToSend() const { return mOutStream.getBitSize() > 0; }

    // Reads the received packet's header (packet number with tracing, stream mask); false with
    // "Failed to read" when it is short, the mask then counting as empty.
    bool processReceivedPacket(zarn::io::BitStream& stream);
    // Offers every section of the received mask to its manager in id order, handing the received
    // game events to `onGameEvent` right after their section and the received text messages to
    // `onStringEvent` right after theirs (without a handler they are dropped). False when a
    // section could not be read (the client is to be disconnected, reason 29); later sections are
    // still offered.
    bool processSections(zarn::io::BitStream& stream, const GameEventHandler& onGameEvent,
                         const GameEventHandler& onStringEvent = {});
    const PacketStatus& getReceivedStatus() const { return mReceivedStatus; }

    // The transport's outcome of the oldest sent packet, for the managers that wrote into it.
    void handlePacketStatusNotification(bool& delivered);

    int32_t getPacketNumber() const { return mPacketNumber; }
    size_t getPendingStatusCount() const { return mStatusQueue.size(); }
    int64_t getBytesSent(int managerId) const;
    double getLastRoundTrip() const { return mLastRoundTrip; }

private:
    IStreamManager* mManagers[kMaxStreamManagers] = {};
    int mManagerCount = 0;
    int mConnectionId = -1;
    QVPlayer* mPlayer = nullptr;
    uint32_t mPacketSize = kDefaultPacketSize;
    int mUpdateRate = kDefaultUpdateRate;
    bool mPacketNumberTracing = false;
    int mConnectionType = 0;
    bool mDatabaseSent = false;
    bool mReady = false;
    int32_t mPacketNumber = 0;
    zarn::io::BitStream mOutStream{kDefaultPacketSize};
    std::deque<PacketStatus> mStatusQueue;
    PacketStatus mReceivedStatus;
    int64_t mBytesSent[kMaxStreamManagers] = {};
    double mLastRoundTrip = 0.0;
};

}  // namespace vosk::qv
