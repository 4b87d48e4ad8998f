#pragma once
// Stream manager 1 of every connection: the reliable, ordered stream of game events. Queued events
// are packed into numbered blocks (at most one per packet), kept until their packet is reported
// delivered and written again first when it is lost; received blocks are put back in order and
// their events delivered one by one.
#include <cstdint>
#include <string>

#include "Engine/Math/Vector.h"
#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/BlockStreamManager.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

class QVPlayer;

class GameEventManager final : public BlockStreamManager {
public:
    static constexpr uint32_t kMaxEventsPerBlock = kMaxRecordsPerBlock;
    static constexpr uint32_t kBlockHeaderBits = 14;  // count 8, index 5, resend 1
    static constexpr uint32_t kByteBudget = 250;

    GameEventManager() : BlockStreamManager(true, "GameEventManagerHeader") { setLogLimit(&mReceiveLog); }

    // Events waiting to be sent at most: 4 MB of pool blocks. A peer whose queue is this long takes
    // events in far slower than they come; its owner closes the connection.
    static constexpr int kMaxQueuedEvents = 16384;

    // Takes the event over and queues it with the next serial number; false for null, and false
    // (the event destroyed, the queue marked full) when kMaxQueuedEvents wait already.
    bool addEventToSendQueue(StreamableEvent* event);
    // An event was refused because the queue was full.
    bool sendQueueOverflowed() const { return mSendQueueOverflowed; }
    // Queues a copy made by the factory of the event's type; false when the type has none.
    bool addEvent(const StreamableEvent& event);

    // Sender operations: each builds its event from the pool, fills it and queues it.
    // The level and match settings of an accepted client (path and startup cut to 63 characters),
    // then its session id (cut likewise); true when both were queued.
    bool sendLevelPath(const std::string& levelPath, const std::string& startup, std::string sessionId,
                       uint8_t timeAllowedOutSideWorld, uint8_t maxNameTagDistance, uint16_t maxNameTagDistanceScoop,
                       uint8_t templateCheckSum, uint16_t ticketsTeam1, uint16_t ticketsTeam2, uint8_t minNrOfPlayers,
                       GamePlayMode gamePlayMode, uint32_t timeLimit);
    // A console command for the server with the first eight characters of the remote-console
    // password; a command longer than 63 characters is refused (false, nothing queued).
    bool execRemoteCommand(const std::string& password, const std::string& command);
    bool destroyPlayer(uint8_t playerId);
    bool destroyObject(uint16_t networkId);
    // Position and rotation reach the client only with hasTransform.
    bool createObject(uint32_t templateId, uint16_t networkId, bool hasTransform, const zarn::Vec3& position,
                      const zarn::Vec3& rotation);
    // The objects with the network ids networkId to networkId + count - 1, in events of at most 15
    // objects each; a negative count is refused (false, nothing queued). True when all were queued.
    bool createMultipleObjects(uint32_t templateId, uint16_t networkId, int count);
    // A client's request for its own player: the name cut to 31 characters and the team, nothing else.
    bool createPlayerRequest(std::string name, int team);
    // The player's creation as the clients learn it; remote is false only on the player's own
    // connection. False for no player.
    bool createPlayer(QVPlayer* player, bool remote);

    // The next received event in order, or null; the caller owns it.
    GameEvent* getNextRcvdEvent();
    // Moves the list's events, in order, to the received queue with their serial numbers.
    void insertEvents(GameEventList* list);
    bool readGameEvent(zarn::io::BitStream* stream, StreamableEvent*& event);
    bool writeGameEvent(zarn::io::BitStream* stream, StreamableEvent& event);

    void reset();

    int getSendQueueSize() const { return mSendQueue.size(); }
    int getEventsWritten() const { return mEventsWritten; }
    int getEventsRead() const { return mEventsRead; }
    // The connection's one budget of log lines about its peer: the events it receives and sends
    // and every line the server writes about what the peer sent or made it do.
    // Its own until the connection is given its address's (setLogLimit).
    StreamLogLimit& getLogLimit() { return *mLogLimit; }
    // Whether the counts of events are written when the manager goes (the line of the held-back
    // lines always is).
    void setStatsLogged(bool on) { mStatsLogged = on; }
    // A block written or read takes the time of its log lines once.
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;
    bool processReceivedPacket(zarn::io::BitStream& stream) override;

private:
    ~GameEventManager() override;
    bool hasNewRecords() const override { return !mSendQueue.empty(); }
    uint32_t writeNewRecords(zarn::io::BitStream& stream, GameEventList& block) override;
    bool writeRecord(zarn::io::BitStream& stream, GameEvent& record) override;
    void onResendOverflow() override;
    void noteBlock(PacketStatus& status, uint32_t count, int index) override;
    bool readRecord(zarn::io::BitStream& stream, GameEvent*& record) override;
    bool admitBlock(int index, GameEventList* block) override;
    bool deliverBlock(GameEventList& block) override {
        insertEvents(&block);
        return true;
    }
    void onBlockConfirmed(int index) override;
    // True when the event cannot be written even into an empty block.
    bool neverFits(StreamableEvent& event);

    GameEventList mSendQueue;
    GameEventList mReceivedQueue;
    int mEventSerial = 0;
    int mEventsWritten = 0;
    int mEventsRead = 0;
    int mReceivedSerial = 0;
    bool mDebug = false;
    bool mSendQueueOverflowed = false;
    bool mStatsLogged = true;
    StreamLogLimit mReceiveLog;
};

}  // namespace vosk::qv
