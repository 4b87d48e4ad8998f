#pragma once
// Stream manager 1 of every connection: the reliable, ordered stream of game events. Queued events
// are packed into numbered blocks (at most one per packet), kept until their packet is reported
// delivered and written again first when it is lost; received blocks are put back in order and
// their events delivered one by one.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/IStreamManager.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

// A singly linked list of events through their next links.
class GameEventList {
public:
    GameEventList() = default;
    GameEventList(const GameEventList&) = delete;
    GameEventList& operator=(const GameEventList&) = delete;

    bool empty() const { return mHead == nullptr; }
    int32_t size() const { return mCount; }
    GameEvent* front() const { return mHead; }
    void append(GameEvent* event);
    GameEvent* pop();
    // Destroys every event of the list.
    void destroyAll();

private:
    GameEvent* mHead = nullptr;
    GameEvent* mTail = nullptr;
    void* mSpare = nullptr;  // always null
    int32_t mCount = 0;
};

struct EventSaveQueueEntry {
    int32_t blockIndex = 0;
    GameEventList* events = nullptr;
};

class GameEventManager final : public StreamManagerBase {
public:
    static constexpr int kBlockIndexCount = 32;
    static constexpr uint32_t kMaxEventsPerBlock = 255;
    static constexpr uint32_t kBlockHeaderBits = 14;  // count 8, index 5, resend 1
    static constexpr uint32_t kByteBudget = 250;

    GameEventManager() = default;

    bool processReceivedPacket(zarn::io::BitStream& stream) override;
    void handlePacketStatus(PacketStatus& status, bool& delivered) override;
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;

    // Takes the event over and queues it with the next serial number; false for null.
    bool addEventToSendQueue(StreamableEvent* event);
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

    // The next received event in order, or null; the caller owns it.
    GameEvent* getNextRcvdEvent();
    // Moves the list's events, in order, to the received queue with their serial numbers.
    void insertEvents(GameEventList* list);
    bool readGameEvent(zarn::io::BitStream* stream, StreamableEvent*& event);
    bool writeGameEvent(zarn::io::BitStream* stream, StreamableEvent& event);

    // Blocks since the last confirmed one, counting from 1 (1: nothing outstanding).
    int getNumUnconfirmed() const;
    // Confirms the next block in order when it has been delivered; true when it did.
    bool advanceLastConfirmedBlockIndex();
    void reset();

    // Read by tests, the benchmark and the connection's statistics.
    int getNextBlock() const { return mNextBlock; }
    int getExpectedBlock() const { return mExpectedBlock; }
    int getLastConfirmedBlock() const { return mLastConfirmedBlock; }
    int getSendQueueSize() const { return mSendQueue.size(); }
    size_t getSentBlockCount() const { return mSentBlocks.size(); }
    size_t getResendBlockCount() const { return mResendBlocks.size(); }
    size_t getPendingBlockCount() const { return mPendingBlocks.size(); }
    int getEventsWritten() const { return mEventsWritten; }
    int getEventsRead() const { return mEventsRead; }
    StreamLogLimit& getReceiveLogLimit() { return mReceiveLog; }

private:
    ~GameEventManager() override;
    // Writes the events of `list` after the reserved header; false when one does not fit.
    bool writeList(zarn::io::BitStream* stream, GameEventList& list);
    // True when the event cannot be written even into an empty block.
    bool neverFits(StreamableEvent& event);
    static void destroyList(GameEventList* list);

    GameEventList mSendQueue;
    std::deque<EventSaveQueueEntry> mSentBlocks;
    std::deque<EventSaveQueueEntry> mResendBlocks;
    std::map<int, GameEventList*> mPendingBlocks;
    GameEventList mReceivedQueue;
    int mNextBlock = 0;
    int mExpectedBlock = 0;
    int mLastConfirmedBlock = 31;
    int mSendWindow = 15;
    int mEventSerial = 0;
    int mEventsWritten = 0;
    int mEventsRead = 0;
    int mReceivedSerial = 0;
    bool mDebug = false;
    GameEventList* mAckedLists[kBlockIndexCount] = {};
    StreamLogLimit mReceiveLog;
};

}  // namespace vosk::qv
