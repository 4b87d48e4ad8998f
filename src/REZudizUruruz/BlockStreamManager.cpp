/*
 * Sends event records in numbered blocks and delivers received blocks in order. On the sending
 * side transmit() puts a block into the sent queue, handlePacketStatus() moves it on to the resend
 * queue or to the slot of its index, and advanceLastConfirmedBlockIndex() frees the slots in
 * order. On the receiving side processReceivedPacket() parks a block until the blocks before it
 * have come. Derived streams supply the reading and writing of single records.
 */
#include "REZudizUruruz/BlockStreamManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

using zarn::io::BitStream;

// ---- GameEventList -----------------------------------------------------------------------------

void GameEventList::append(GameEvent* event) {
    // The event may still carry a link from elsewhere; the last one must end in null or a walk
    // through the list would run on.
    event->setNext(nullptr);
    if (mHead == nullptr)
        mHead = event;
    else
        mTail->setNext(event);
    mTail = event;
    ++mCount;
}

GameEvent* GameEventList::pop() {
    GameEvent* event = mHead;
    if (event == nullptr) return nullptr;
    mHead = event->getNext();
    event->setNext(nullptr);
    if (--mCount <= 0) {
        mHead = mTail = nullptr;
        mSpare = nullptr;
        mCount = 0;
    }
    return event;
}

// The event is unlinked, not deleted: it is the caller's afterwards.
bool GameEventList::remove(GameEvent* event) {
    if (event == nullptr) return false;
    if (event == mHead) return pop() != nullptr;
    for (GameEvent* before = mHead; before != nullptr; before = before->getNext()) {
        if (before->getNext() != event) continue;
        before->setNext(event->getNext());
        if (mTail == event) mTail = before;
        event->setNext(nullptr);
        --mCount;
        return true;
    }
    return false;
}

void GameEventList::destroyAll() {
    while (GameEvent* event = pop()) delete event;
}

// ---- Lifetime ----------------------------------------------------------------------------------

BlockStreamManager::BlockStreamManager(bool resendBit, const char* headerName)
    : mResendBit(resendBit), mHeaderName(headerName) {}

BlockStreamManager::~BlockStreamManager() {
    // A list sits in one of these containers at a time, so each is destroyed once.
    for (auto* queue : {&mSentBlocks, &mResendBlocks})
        for (EventSaveQueueEntry& e : *queue) destroyList(e.events);
    for (auto& [index, list] : mPendingBlocks) destroyList(list);
    for (GameEventList*& list : mAckedLists) destroyList(list);
}

void BlockStreamManager::destroyList(GameEventList* list) {
    if (list == nullptr) return;
    list->destroyAll();
    delete list;
}

// ---- Sending -----------------------------------------------------------------------------------

int BlockStreamManager::getNumUnconfirmed() const {
    // With nothing sent this is (0 - 31) & 31 = 1, and with three blocks out it is 4. transmit()
    // asks for less than the window of 15, so the last new block goes out at 14 and makes 14
    // unconfirmed.
    return (blockIndexOf(mNextBlock) - mLastConfirmedBlock) & (kBlockIndexCount - 1);
}

int BlockStreamManager::transmit(BitStream& stream, PacketStatus& status, uint32_t byteBudget) {
    if (nothingToTransmit(stream)) return 0;
    StreamByteBudget budget(stream, byteBudget);
    SectionStart start;
    if (!start.reserve(stream, headerBits())) return 0;

    uint32_t count = 0;
    int index = 0;
    bool resend = false;
    if (!mResendBlocks.empty()) {
        // A lost block goes first, whole, under its first index.
        EventSaveQueueEntry entry = mResendBlocks.front();
        for (GameEvent* e = entry.events->front(); e != nullptr; e = e->getNext()) {
            if (writeRecord(stream, *e)) continue;
            onResendOverflow();
            start.rewind(stream);
            mError = SMErrResendDoesNotFit;
            return 0;
        }
        // The block leaves the queue only once every record has fitted, so a failed attempt keeps
        // it there.
        mResendBlocks.pop_front();
        count = static_cast<uint32_t>(entry.events->size());
        index = entry.blockIndex;
        resend = true;
        mSentBlocks.push_back(entry);
    } else if (hasNewRecords() && getNumUnconfirmed() < mSendWindow) {
        auto* list = new GameEventList();
        count = writeNewRecords(stream, *list);
        if (count == 0) {
            delete list;
        } else {
            index = blockIndexOf(mNextBlock++);
            mSentBlocks.push_back({index, list});
        }
    }
    if (count == 0) {
        start.rewind(stream);
        return 0;
    }

    noteBlock(status, count, index);
    // The count's 8 bits, the index's 5 and the resend bit, least significant first.
    const uint32_t header = (count & 0xFFu) | ((static_cast<uint32_t>(index) & 0x1Fu) << 8) | (resend ? 1u << 13 : 0u);
    // The header is filled in last because the count is known only after the records are written.
    // 3 records under index 5, written again, give 3 + 1280 + 8192 = 9475.
    fillIn(stream, start.position, header, headerBits());
    if (!resend) {
        // A filled slot means delivered, so a list left there from 32 blocks ago would confirm the
        // new block before it arrived.
        destroyList(mAckedLists[index]);
        mAckedLists[index] = nullptr;
    }
    return budget.bytesAdded();
}

void BlockStreamManager::handlePacketStatus(PacketStatus&, bool& delivered) {
    if (mSentBlocks.empty()) return;
    // Reports are matched to blocks by order alone, so they must come in the order in which the
    // blocks were sent.
    EventSaveQueueEntry entry = mSentBlocks.front();
    mSentBlocks.pop_front();
    if (!delivered) {
        if (entry.events->empty())
            delete entry.events;
        else
            mResendBlocks.push_back(entry);
        return;
    }
    destroyList(mAckedLists[entry.blockIndex]);
    mAckedLists[entry.blockIndex] = entry.events;
    // One report can confirm several blocks: if block 0 was lost while 1 and 2 arrived, those two
    // wait in their slots until 0 is delivered, and then all three are confirmed.
    while (advanceLastConfirmedBlockIndex()) {
    }
}

bool BlockStreamManager::advanceLastConfirmedBlockIndex() {
    const int e = blockIndexOf(mLastConfirmedBlock + 1);
    if (e == blockIndexOf(mNextBlock) || mAckedLists[e] == nullptr) return false;
    onBlockConfirmed(e);
    GameEventList* list = mAckedLists[e];
    while (GameEvent* event = list->pop()) {
        event->eventReceivedByRemote(&mConnectionId);
        delete event;
    }
    delete list;
    mAckedLists[e] = nullptr;
    mLastConfirmedBlock = e;
    return true;
}

// ---- Receiving ---------------------------------------------------------------------------------

bool BlockStreamManager::processReceivedPacket(BitStream& stream) {
    const uint32_t startPos = stream.getReadPos();
    const uint32_t count = stream.readUInt(8);
    const int index = static_cast<int>(stream.readUInt(5));
    if (mResendBit) stream.readBool();  // nothing depends on it
    if (stream.hasError()) {
        stream.clearError();
        zarn::streamWarning() << "Failed to read " << mHeaderName;
        mError = SMErrBadSection;
        return false;
    }
    if (count > 0) {
        auto* list = new GameEventList();
        for (uint32_t i = 0; i < count; ++i) {
            GameEvent* record = nullptr;
            if (!readRecord(stream, record)) {
                zarn::formatWarning("Failed to receive eventBlock");
                stream.clearError();
                destroyList(list);
                mError = SMErrBadSection;
                return false;
            }
            list->append(record);
        }
        // admitBlock() has taken over the list whatever it returns, so the list is not destroyed
        // on this path.
        if (!admitBlock(index, list)) return false;
        // With block 5 expected and 6 and 7 waiting, the arrival of 5 delivers all three.
        for (auto it = mPendingBlocks.find(blockIndexOf(mExpectedBlock)); it != mPendingBlocks.end();
             it = mPendingBlocks.find(blockIndexOf(mExpectedBlock))) {
            GameEventList* block = it->second;
            mPendingBlocks.erase(it);
            // The number moves on before the delivery, so deliverBlock() sees the one after its
            // own block, and a block that fails is not tried again.
            ++mExpectedBlock;
            const bool delivered = deliverBlock(*block);
            // This destroys only the records that deliverBlock() left in the list.
            destroyList(block);
            if (!delivered) return false;
        }
    }
    mBitsRead = static_cast<int>(stream.getReadPos() - startPos);
    return true;
}

}  // namespace vosk::qv
