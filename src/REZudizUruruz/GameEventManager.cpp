#include "REZudizUruruz/GameEventManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEventMaker.h"

namespace vosk::qv {

using zarn::io::BitStream;
using zarn::io::BSPosition;

namespace {
int blockIndexOf(int runningNumber) { return runningNumber % GameEventManager::kBlockIndexCount; }
}  // namespace

// ---- GameEventList -----------------------------------------------------------------------------

void GameEventList::append(GameEvent* event) {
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

void GameEventList::destroyAll() {
    while (GameEvent* event = pop()) delete event;
}

// ---- Lifetime ----------------------------------------------------------------------------------

void GameEventManager::destroyList(GameEventList* list) {
    if (list == nullptr) return;
    list->destroyAll();
    delete list;
}

GameEventManager::~GameEventManager() {
    auto line = [this]() -> std::ostream& { return zarn::streamDebug() << "conn: " << mConnectionId; };
    line() << " Num events sent " << mEventSerial;
    line() << " Num events rcvd " << mReceivedSerial;
    line() << " Num events written " << mEventsWritten;
    line() << " Num events read " << mEventsRead;
    line() << "remaining enqueued events " << mSendQueue.size();
    mReceiveLog.flush(mConnectionId);
    reset();
    for (auto* queue : {&mSentBlocks, &mResendBlocks})
        for (EventSaveQueueEntry& e : *queue) destroyList(e.events);
    for (auto& [index, list] : mPendingBlocks) destroyList(list);
    for (GameEventList*& list : mAckedLists) destroyList(list);
    mReceivedQueue.destroyAll();
}

void GameEventManager::reset() {
    mSendQueue.destroyAll();
    mNextBlock = mExpectedBlock = mEventSerial = mReceivedSerial = mEventsWritten = mEventsRead = 0;
}

// ---- Queueing and receiving --------------------------------------------------------------------

bool GameEventManager::addEventToSendQueue(StreamableEvent* event) {
    if (event == nullptr) return false;
    event->setSerial(mEventSerial++);
    mSendQueue.append(event);
    return true;
}

bool GameEventManager::addEvent(const StreamableEvent& event) {
    GameEventMaker* maker = GameEvent::getEventMaker(event.getType());
    if (maker == nullptr) {
        zarn::streamError() << "Trying to send unregistred GameEvent " << event.getType();
        return false;
    }
    return addEventToSendQueue(maker->createEvent(event));
}

GameEvent* GameEventManager::getNextRcvdEvent() { return mReceivedQueue.pop(); }

void GameEventManager::insertEvents(GameEventList* list) {
    while (GameEvent* event = list->pop()) {
        event->setSerial(mReceivedSerial++);
        if (mReceiveLog.allow(mConnectionId)) event->logInfo(false, mConnectionId);
        mReceivedQueue.append(event);
    }
}

bool GameEventManager::writeGameEvent(BitStream* stream, StreamableEvent& event) {
    stream->beginMarkedWrite();
    if (!event.serialize(stream)) {
        stream->cancelMarkedWrite();
        return false;
    }
    stream->endMarkedWrite();
    event.logInfo(true, mConnectionId);
    return true;
}

bool GameEventManager::readGameEvent(BitStream* stream, StreamableEvent*& event) {
    event = nullptr;
    auto type = static_cast<GameEventType>(stream->readUInt(kGameEventTypeBits));
    GameEventMaker* maker = stream->hasError() ? nullptr : GameEvent::getEventMaker(type);
    StreamableEvent* created = maker ? maker->createEvent() : nullptr;
    if (created == nullptr) {
        zarn::streamWarning() << "Failed to create event of type " << static_cast<int>(type);
        return false;
    }
    if (!created->deSerialize(stream)) {
        zarn::streamWarning() << "Failed to deSerialize event" << static_cast<int>(type);
        delete created;
        return false;
    }
    event = created;
    return true;
}

// ---- Sending -----------------------------------------------------------------------------------

int GameEventManager::getNumUnconfirmed() const {
    return (blockIndexOf(mNextBlock) - mLastConfirmedBlock) & (kBlockIndexCount - 1);
}

bool GameEventManager::writeList(BitStream* stream, GameEventList& list) {
    for (GameEvent* e = list.front(); e != nullptr; e = e->getNext())
        if (!writeGameEvent(stream, *static_cast<StreamableEvent*>(e))) return false;
    return true;
}

// An event that does not fit into an otherwise empty block of a packet can never be written (a
// value out of its range, or more bits than a block may hold); left at the head of the queue it
// would hold back the stream for ever.
bool GameEventManager::neverFits(StreamableEvent& event) {
    BitStream scratch(kByteBudget);
    scratch.setByteLimit(kByteBudget);
    scratch.skipBits(kBlockHeaderBits);
    return !event.serialize(&scratch);
}

int GameEventManager::transmit(BitStream& stream, PacketStatus& status, uint32_t byteBudget) {
    StreamByteBudget budget(stream, byteBudget);
    SectionStart start;
    if (!start.reserve(stream, kBlockHeaderBits)) return 0;

    uint32_t count = 0;
    int index = 0;
    bool resend = false;
    if (!mResendBlocks.empty()) {
        EventSaveQueueEntry entry = mResendBlocks.front();
        if (!writeList(&stream, *entry.events)) {
            zarn::streamWarning() << "conn " << mConnectionId << " Gameeventmanager overflow when resending packet";
            start.rewind(stream);
            mError = SMErrResendDoesNotFit;
            return 0;
        }
        mResendBlocks.pop_front();
        count = static_cast<uint32_t>(entry.events->size());
        index = entry.blockIndex;
        resend = true;
        mSentBlocks.push_back(entry);
    } else if (!mSendQueue.empty() && getNumUnconfirmed() < mSendWindow) {
        auto* list = new GameEventList();
        while (!mSendQueue.empty() && count < kMaxEventsPerBlock) {
            auto* event = static_cast<StreamableEvent*>(mSendQueue.front());
            if (!writeGameEvent(&stream, *event)) {
                if (!neverFits(*event)) break;  // waits for the next packet
                zarn::streamError() << "conn " << mConnectionId << " game event " << event->getType() << " (type "
                                    << static_cast<int>(event->getType()) << ") cannot be written and is dropped";
                delete mSendQueue.pop();
                continue;
            }
            list->append(mSendQueue.pop());
            ++mEventsWritten;
            ++count;
        }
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

    status.eventCount = count;
    status.eventBlockIndex = static_cast<uint32_t>(index);
    stream.setWritePosition(start.position);
    stream.writeUInt(count, 8);
    stream.writeUInt(static_cast<uint32_t>(index), 5);
    stream.writeBool(resend);
    stream.resetWritePosition();
    if (!resend) {
        destroyList(mAckedLists[index]);
        mAckedLists[index] = nullptr;
    }
    return budget.bytesAdded();
}

void GameEventManager::handlePacketStatus(PacketStatus&, bool& delivered) {
    if (mSentBlocks.empty()) return;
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
    while (advanceLastConfirmedBlockIndex()) {
    }
}

bool GameEventManager::advanceLastConfirmedBlockIndex() {
    const int e = blockIndexOf(mLastConfirmedBlock + 1);
    if (e == blockIndexOf(mNextBlock) || mAckedLists[e] == nullptr) return false;
    GameEventList* list = mAckedLists[e];
    while (GameEvent* event = list->pop()) {
        event->eventReceivedByRemote(&mConnectionId);
        delete event;
    }
    delete list;
    mAckedLists[e] = nullptr;
    mLastConfirmedBlock = e;
    if (mDebug) zarn::streamDebug() << "conn: " << mConnectionId << " confirmed block " << e;
    return true;
}

// ---- Receiving ---------------------------------------------------------------------------------

bool GameEventManager::processReceivedPacket(BitStream& stream) {
    const uint32_t startPos = stream.getReadPos();
    const uint32_t count = stream.readUInt(8);
    const int index = static_cast<int>(stream.readUInt(5));
    stream.readBool();  // the resend bit: nothing depends on it
    if (stream.hasError()) {
        stream.clearError();
        zarn::streamWarning() << "Failed to read GameEventManagerHeader";
        mError = SMErrBadSection;
        return false;
    }
    if (count > 0) {
        auto* list = new GameEventList();
        for (uint32_t i = 0; i < count; ++i) {
            StreamableEvent* event = nullptr;
            if (!readGameEvent(&stream, event)) {
                zarn::formatWarning("Failed to receive eventBlock");
                destroyList(list);
                mError = SMErrBadSection;
                return false;
            }
            ++mEventsRead;
            list->append(event);
        }
        const int ahead = (index - mExpectedBlock) & (kBlockIndexCount - 1);
        if (ahead > mSendWindow)
            zarn::streamWarning() << "THIS MUST BE A RESENT INDEX " << ahead << " \xED" "ndex " << index;
        if (!mPendingBlocks.emplace(index, list).second) {
            zarn::formatWarning("overwriting old block index");
            destroyList(list);
            mError = SMErrBadSection;
            return false;
        }
        for (auto it = mPendingBlocks.find(blockIndexOf(mExpectedBlock)); it != mPendingBlocks.end();
             it = mPendingBlocks.find(blockIndexOf(mExpectedBlock))) {
            insertEvents(it->second);
            delete it->second;
            mPendingBlocks.erase(it);
            ++mExpectedBlock;
        }
    }
    mBitsRead = static_cast<int>(stream.getReadPos() - startPos);
    return true;
}

}  // namespace vosk::qv
