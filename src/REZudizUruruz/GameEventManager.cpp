/*
 * Moves game events between a send queue, the numbered blocks of the base class and a received
 * queue. An event enters through addEventToSendQueue, which gives it its serial number;
 * writeNewRecords later moves it from the queue into the block being sent. In the other direction
 * readRecord builds events from the stream, admitBlock files their block under its index, and
 * insertEvents numbers the events and puts them where getNextRcvdEvent takes them. The two
 * directions count serials separately, and the lines about received events draw on the budget in
 * mLogLimit.
 */
#include "REZudizUruruz/GameEventManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEventMaker.h"

namespace vosk::qv {

using zarn::io::BitStream;
using zarn::io::BSPosition;

// ---- Lifetime ----------------------------------------------------------------------------------

GameEventManager::~GameEventManager() {
    if (mStatsLogged) {
        auto line = [this]() -> std::ostream& { return zarn::streamDebug() << "conn: " << mConnectionId; };
        line() << " Num events sent " << mEventSerial;
        line() << " Num events rcvd " << mReceivedSerial;
        line() << " Num events written " << mEventsWritten;
        line() << " Num events read " << mEventsRead;
        line() << "remaining enqueued events " << mSendQueue.size();
    }
    // A life not logged leaves its address's count of held lines to the next summary.
    if (mStatsLogged) mLogLimit->flush(mConnectionId);
    reset();
    // reset() leaves received events alone, so those nobody fetched are destroyed here.
    mReceivedQueue.destroyAll();
}

void GameEventManager::reset() {
    mSendQueue.destroyAll();
    mNextBlock = mExpectedBlock = mEventSerial = mReceivedSerial = mEventsWritten = mEventsRead = 0;
}

// ---- Queueing and receiving --------------------------------------------------------------------

bool GameEventManager::addEventToSendQueue(StreamableEvent* event) {
    // Callers hand over the result of new or createEvent untested; without the pool that is null
    // and ends here.
    if (event == nullptr) return false;
    if (mSendQueue.size() >= kMaxQueuedEvents) {
        // The flag is tested before it is set, so only the first refusal writes the warning.
        if (!mSendQueueOverflowed)
            zarn::streamWarning() << "conn " << mConnectionId << " Gameeventmanager: " << kMaxQueuedEvents
                                  << " events wait to be sent, further events are refused";
        mSendQueueOverflowed = true;
        // Ownership passed with the call, so the caller must not touch the event after a false
        // either.
        delete event;
        return false;
    }
    // The number is taken after the size check, so a refused event uses none: after serials 0 to 4
    // and a refusal, the next accepted event gets 5.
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
    // The copy carries the source's serial, which the queue overwrites. A null copy, as when the
    // source is not of the maker's class, comes back as false.
    return addEventToSendQueue(maker->createEvent(event));
}

int GameEventManager::transmit(BitStream& stream, PacketStatus& status, uint32_t byteBudget) {
    if (nothingToTransmit(stream)) return 0;  // no line to write: the clock is not read
    // A named object, so the time is held until the function returns; a temporary would let go
    // before the block is written.
    const StreamLogLimit::Hold sameTime(*mLogLimit);
    return BlockStreamManager::transmit(stream, status, byteBudget);
}

bool GameEventManager::processReceivedPacket(BitStream& stream) {
    const StreamLogLimit::Hold sameTime(*mLogLimit);
    return BlockStreamManager::processReceivedPacket(stream);
}

GameEvent* GameEventManager::getNextRcvdEvent() { return mReceivedQueue.pop(); }

void GameEventManager::insertEvents(GameEventList* list) {
    while (GameEvent* event = list->pop()) {
        // Numbered on delivery, not on reading, so serials follow the order in which blocks are
        // delivered.
        event->setSerial(mReceivedSerial++);
        if (mLogLimit->allow(mConnectionId)) event->logInfo(false, mConnectionId);
        mReceivedQueue.append(event);
    }
}

bool GameEventManager::writeGameEvent(BitStream* stream, StreamableEvent& event) {
    // The marks enclose one event, so that one failing halfway can be cancelled and the caller can
    // go on with the stream.
    stream->beginMarkedWrite();
    if (!event.serialize(stream)) {
        stream->cancelMarkedWrite();
        return false;
    }
    stream->endMarkedWrite();
    // What the server relays to this peer is another peer's doing: its lines share the budget.
    if (mLogLimit->allow(mConnectionId, true)) event.logInfo(true, mConnectionId);
    return true;
}

bool GameEventManager::readGameEvent(BitStream* stream, StreamableEvent*& event) {
    event = nullptr;
    auto type = static_cast<GameEventType>(stream->readUInt(kGameEventTypeBits));
    // After a read error the type value is not looked up. A failed read, a type without a maker
    // and a missing pool all end in the same null.
    GameEventMaker* maker = stream->hasError() ? nullptr : GameEvent::getEventMaker(type);
    StreamableEvent* created = maker ? maker->createEvent() : nullptr;
    if (created == nullptr) {
        if (mLogLimit->allow(mConnectionId))
            zarn::streamWarning() << "Failed to create event of type " << static_cast<int>(type);
        return false;
    }
    if (!created->deSerialize(stream)) {
        if (mLogLimit->allow(mConnectionId))
            zarn::streamWarning() << "Failed to deSerialize event" << static_cast<int>(type);
        // The half-filled event never leaves this method: on false the caller's pointer is null
        // and there is nothing to free.
        delete created;
        return false;
    }
    event = created;
    return true;
}

// ---- The block machinery's parts -------------------------------------------------------------

uint32_t GameEventManager::writeNewRecords(BitStream& stream, GameEventList& block) {
    uint32_t count = 0;
    while (!mSendQueue.empty() && count < kMaxEventsPerBlock) {
        // Only StreamableEvents are appended to this queue, which makes the cast valid. The event
        // stays at the head until it is written, so one that must wait keeps its place in the
        // order.
        auto* event = static_cast<StreamableEvent*>(mSendQueue.front());
        if (!writeGameEvent(&stream, *event)) {
            if (!neverFits(*event)) break;  // waits for the next packet
            zarn::streamError() << "conn " << mConnectionId << " game event " << event->getType() << " (type "
                                << static_cast<int>(event->getType()) << ") cannot be written and is dropped";
            delete mSendQueue.pop();
            // A dropped event is not counted: of three events whose second can never be written,
            // the block holds two and the method returns 2.
            continue;
        }
        block.append(mSendQueue.pop());
        ++mEventsWritten;
        ++count;
    }
    return count;
}

// Leaves mEventsWritten alone, unlike writeNewRecords, so writing a packed event again does not
// count it twice.
bool GameEventManager::writeRecord(BitStream& stream, GameEvent& record) {
    return writeGameEvent(&stream, static_cast<StreamableEvent&>(record));
}

void GameEventManager::onResendOverflow() {
    zarn::streamWarning() << "conn " << mConnectionId << " Gameeventmanager overflow when resending packet";
}

void GameEventManager::noteBlock(PacketStatus& status, uint32_t count, int index) {
    status.eventCount = count;
    status.eventBlockIndex = static_cast<uint32_t>(index);
}

// An event that does not fit into an otherwise empty block of a packet can never be written (a
// value out of its range, or more bits than a block may hold); left at the head of the queue it
// would hold back the stream for ever.
bool GameEventManager::neverFits(StreamableEvent& event) {
    // The trial has the full 250 bytes less the header, 2000 - 14 = 1986 bits, whatever room the
    // real packet had left. A failure here is therefore the event's own, not that of a crowded
    // packet.
    BitStream scratch(kByteBudget);
    scratch.setByteLimit(kByteBudget);
    scratch.skipBits(kBlockHeaderBits);
    return !event.serialize(&scratch);
}

void GameEventManager::onBlockConfirmed(int index) {
    if (mDebug) zarn::streamDebug() << "conn: " << mConnectionId << " confirmed block " << index;
}

bool GameEventManager::readRecord(BitStream& stream, GameEvent*& record) {
    StreamableEvent* event = nullptr;
    if (!readGameEvent(&stream, event)) return false;
    ++mEventsRead;
    record = event;
    return true;
}

bool GameEventManager::admitBlock(int index, GameEventList* block) {
    const int ahead = indexAhead(index);
    // The peer chooses the index: its lines share the connection's budget.
    if (ahead > mSendWindow && mLogLimit->allow(mConnectionId))
        zarn::streamWarning() << "THIS MUST BE A RESENT INDEX " << ahead
                              << " \xED"
                                 "ndex "
                              << index;
    if (enterPending(index, block)) return true;
    if (mLogLimit->allow(mConnectionId)) zarn::formatWarning("overwriting old block index");
    // enterPending did not take the block, so it is still this method's to destroy before the
    // error is set.
    destroyList(block);
    mError = SMErrBadSection;
    return false;
}

}  // namespace vosk::qv
