#pragma once
// Stream manager 1 of every connection: the reliable, ordered stream of game events. Queued events
// are packed into numbered blocks (at most one per packet), kept until their packet is reported
// delivered and written again first when it is lost; received blocks are put back in order and
// their events delivered one by one.
#include <cstdint>

#include "REZudizUruruz/BlockStreamManager.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

class GameEventManager final : public BlockStreamManager {
public:
    static constexpr uint32_t kMaxEventsPerBlock = kMaxRecordsPerBlock;
    static constexpr uint32_t kBlockHeaderBits = 14;  // count 8, index 5, resend 1
    static constexpr uint32_t kByteBudget = 250;

    GameEventManager() : BlockStreamManager(true, "GameEventManagerHeader") {}

    // Takes the event over and queues it with the next serial number; false for null.
    bool addEventToSendQueue(StreamableEvent* event);
    // Queues a copy made by the factory of the event's type; false when the type has none.
    bool addEvent(const StreamableEvent& event);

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
    StreamLogLimit& getReceiveLogLimit() { return mReceiveLog; }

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
    StreamLogLimit mReceiveLog;
};

}  // namespace vosk::qv
