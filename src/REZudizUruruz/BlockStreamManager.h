#pragma once
// The reliable, ordered block machinery that the game-event and download streams share. Records
// (events from the event pool) travel in numbered blocks, at most one per packet and at most 255
// records each; a block is kept until its packet is reported delivered and is written again, whole
// and under its first index, before anything new when its packet is lost. At most 14 blocks are
// unconfirmed; confirmation runs in block order. The receiver holds blocks that arrive ahead of
// their turn and hands each block to the stream in order.
#include <cstdint>
#include <deque>
#include <map>

#include "REZudizUruruz/IStreamManager.h"

namespace vosk::qv {

class GameEvent;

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
    // Takes the event out of the list; false when it is not in it.
    bool remove(GameEvent* event);
    // Destroys every event of the list.
    void destroyAll();

private:
    GameEvent* mHead = nullptr;
    GameEvent* mTail = nullptr;
    void* mSpare = nullptr;  // always null
    int32_t mCount = 0;
};

// A block kept by the sender: its index and its records.
struct EventSaveQueueEntry {
    int32_t blockIndex = 0;
    GameEventList* events = nullptr;
};

class BlockStreamManager : public StreamManagerBase {
public:
    static constexpr int kBlockIndexCount = 32;
    static constexpr uint32_t kMaxRecordsPerBlock = 255;

    bool processReceivedPacket(zarn::io::BitStream& stream) override;
    void handlePacketStatus(PacketStatus& status, bool& delivered) override;
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;

    // Blocks since the last confirmed one, counting from 1 (1: nothing outstanding).
    int getNumUnconfirmed() const;
    // Confirms the next block in order when it has been delivered; true when it did.
    bool advanceLastConfirmedBlockIndex();

    // Read by tests, benchmarks and the connection's statistics.
    int getNextBlock() const { return mNextBlock; }
    int getExpectedBlock() const { return mExpectedBlock; }
    int getLastConfirmedBlock() const { return mLastConfirmedBlock; }
    size_t getSentBlockCount() const { return mSentBlocks.size(); }
    size_t getResendBlockCount() const { return mResendBlocks.size(); }
    size_t getPendingBlockCount() const { return mPendingBlocks.size(); }

protected:
    // The section header: count (8 bits), index (5 bits) and, when `resendBit`, one bit set on a
    // block written again. `headerName` completes "Failed to read " when a header is short.
    BlockStreamManager(bool resendBit, const char* headerName);
    ~BlockStreamManager() override;

    static int blockIndexOf(int runningNumber) { return runningNumber % kBlockIndexCount; }
    static void destroyList(GameEventList* list);
    uint32_t headerBits() const { return mResendBit ? 14u : 13u; }
    // True when transmit would write no block into the stream (no lost block, and no new records
    // or a full window) and the stream is left as it is by trying (emptySectionLeavesStream).
    bool nothingToTransmit(const zarn::io::BitStream& stream) const {
        return mResendBlocks.empty() && (!hasNewRecords() || getNumUnconfirmed() >= mSendWindow) &&
               emptySectionLeavesStream(stream);
    }

    // ---- What each stream adds ----
    // True when new records wait to be written.
    virtual bool hasNewRecords() const = 0;
    // Writes new records after the header into `block`, at most kMaxRecordsPerBlock, stopping at
    // the first that does not fit; returns how many it wrote.
    virtual uint32_t writeNewRecords(zarn::io::BitStream& stream, GameEventList& block) = 0;
    // Writes one record of a lost block again; false when it does not fit.
    virtual bool writeRecord(zarn::io::BitStream& stream, GameEvent& record) = 0;
    // Called before error 1 when a lost block no longer fits.
    virtual void onResendOverflow() {}
    // Notes the block's count and index in the packet's status.
    virtual void noteBlock(PacketStatus& status, uint32_t count, int index) = 0;
    // Reads one record; false (with its message) when it cannot be read.
    virtual bool readRecord(zarn::io::BitStream& stream, GameEvent*& record) = 0;
    // Takes a complete received block: enters it with enterPending, or destroys it. False fails
    // the section (the stream sets mError).
    virtual bool admitBlock(int index, GameEventList* block) = 0;
    // Hands over a received block in its turn, taking the records it keeps out of the list. False
    // fails the section (the stream sets mError).
    virtual bool deliverBlock(GameEventList& block) = 0;
    // Called when the block of index `index` is confirmed.
    virtual void onBlockConfirmed(int /*index*/) {}

    // The distance of a received index ahead of the expected one, in block indexes (0 to 31).
    int indexAhead(int index) const { return (index - mExpectedBlock) & (kBlockIndexCount - 1); }
    // Enters the block under its index; false (nothing taken) when that index is already waiting.
    bool enterPending(int index, GameEventList* block) { return mPendingBlocks.emplace(index, block).second; }

    int mNextBlock = 0;
    int mExpectedBlock = 0;
    int mLastConfirmedBlock = 31;
    int mSendWindow = 15;

private:
    const bool mResendBit;
    const char* const mHeaderName;
    std::deque<EventSaveQueueEntry> mSentBlocks;
    std::deque<EventSaveQueueEntry> mResendBlocks;
    std::map<int, GameEventList*> mPendingBlocks;
    GameEventList* mAckedLists[kBlockIndexCount] = {};
};

}  // namespace vosk::qv
