// The ghost stream's sending half: the section a packet carries (the control object's state, the
// removals lost before, the queued ghosts' records) and the records booked for the packet's
// outcome.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "REZudizUruruz/DescriptorObjects.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/SharedGhostStates.h"

namespace vosk::qv {

using zarn::Pos3;
using zarn::Vec3;
using zarn::io::BitStream;
using zarn::io::BSPosition;
using zarn::io::NetworkableDescriptor;
using zarn::io::NetworkableStateMask;
using zarn::world::IObject;

// ---- Sending --------------------------------------------------------------------------------------

GhostManager::GhostSaveBufferEntry* GhostManager::newSaveEntry() {
    auto* entry = new GhostSaveBufferEntry();
    if (entry == nullptr) {
        zarn::Debug report(zarn::DTAssert, "REZudizUruruz/GhostSending", __LINE__, "entry");
        report << " Failed to allocate memory for savebufferEntry";
    }
    return entry;
}

void GhostManager::book(int action, uint16_t ghostId, uint16_t networkableId, const NetworkableStateMask* masks) {
    GhostSaveBufferEntry* entry = bookEntry();
    if (entry == nullptr) return;
    entry->action = action;
    entry->ghostId = ghostId;
    entry->networkableId = networkableId;
    if (masks != nullptr)
        std::memcpy(entry->masks, masks->masks, sizeof(entry->masks));
    else
        std::memset(entry->masks, 0, sizeof(entry->masks));
}

[[gnu::always_inline]] inline bool GhostManager::booked(GhostAction action, GhostObject* ghost) {
    if (GhostSaveBufferEntry* entry = bookEntry()) {
        entry->action = action;
        entry->ghostId = ghost->ghostId;
        entry->networkableId = ghost->networkableId;
        std::memcpy(entry->masks, ghost->dirtyMask.masks, sizeof(entry->masks));
    }
    std::memset(ghost->dirtyMask.masks, 0, sizeof(ghost->dirtyMask.masks));  // a whole block, no test of its ends
    ++mRecordsWritten;
    ghost->accumulatedPriority = 0.0f;
    return true;
}

int GhostManager::transmit(BitStream& stream, PacketStatus& status, uint32_t byteBudget) {
    if (mGhostQueue.empty() && mResendQueue.empty() && !(mControlPending && mActionIndex != -1)) {
        // Nothing to write: the section would be taken back.
        status.ghostCount = 0;
        removeOldGhosts(false);
        return 0;
    }
    StreamByteBudget budget(stream, byteBudget);
    SectionStart start;
    if (!start.reserve(stream, kHeaderBits)) return 0;

    mRecordsWritten = 0;
    mCurrentSaveList = takeSaveList();
    if (mCurrentSaveList == nullptr) {
        start.rewind(stream);
        return 0;
    }
    mCurrentSaveList->reset();
    mSentBaseLine = -1;

    bool control = false;
    if (mControlPending && mActionIndex != -1) {
        stream.clearReference();
        if (writeControlObjectState(&stream)) {
            control = true;
            mCurrentSaveList->controlObjectId = mControlObjectId;
            mCurrentSaveList->actionIndex = mActionIndex;
            mCurrentSaveList->baseLine = mSentBaseLine;
        }
        mLastSentActionIndex = mActionIndex;
        mActionIndex = -1;
    }

    // Removals lost earlier lead the records. One that does not fit waits for the next packet:
    // dropped, the client would keep an object the server removed.
    while (!mResendQueue.empty() && mRecordsWritten < kMaxRecordsPerSection) {
        const uint16_t id = mResendQueue.front().networkableId;
        if (!writeRemoveRecord(stream, id)) break;
        book(GARemove, 0, id, nullptr);
        ++mRecordsWritten;
        mResendQueue.pop_front();
    }

    const uint32_t limitBytes = stream.getByteLimit() != 0 ? stream.getByteLimit() : stream.getBufferSize();
    // What sendData asks of each update record before the shared records' path, asked once: each
    // record leaves the stream's mode, redirection, marked write, error, buffer and limits as it
    // finds them, so the room without checks ends at the same place for the whole packet.
    const bool sharedOpen = sSharedStates != nullptr && !stream.isMarkedWriteActive() &&
                            stream.getMode() == BitStream::WriteMode && !stream.isWriteRedirected() &&
                            !stream.hasError();
    zarn::io::NetworkManager* const manager = sharedOpen ? net() : nullptr;
    SharedGhostStates* const shared = sSharedStates;  // read once: the records' calls may not change it
    const int64_t freeEnd = stream.freeEnd();
    {
        // Each take shortens the queue by one, so the queue's size bounds the takes up front.
        GhostPriorityQueue::Takes queue(mGhostQueue);
        // The loop once for each way of taking, so that no take asks which it is.
        const auto takeAll = [&](auto ranked) {
            for (size_t left = std::min(size_t(kMaxGhostsPerPacket), queue.size());
                 left > 0 && mRecordsWritten < kMaxRecordsPerSection; --left) {
                GhostObject* g = queue.take<decltype(ranked)::value>();
                if (g->action == GAUpdate && manager != nullptr) {
                    const int sent = sendShared(*shared, stream, *manager, g, false, freeEnd);
                    if (sent > 0) continue;
                    // A record the shared records leave to each stream answers the same when asked again.
                    if (sent < 0 && sendOwnRecord(stream, g->action, g, false)) continue;
                } else if (sendOwnRecord(stream, g->action, g, false)) {
                    continue;
                }
                // A smaller record may still fit while more than two bytes are left.
                if (static_cast<int64_t>(limitBytes) - static_cast<int64_t>(stream.getByteSize()) <= 2) break;
            }
        };
        if (queue.ranked())
            takeAll(std::true_type{});
        else
            takeAll(std::false_type{});
    }

    if (control || mRecordsWritten > 0) {
        mSaveLists.push_back(mCurrentSaveList);
        // The header in its room: the tick, then the record count and the control flag.
        fillIn(stream, start.position, mTick, 32);
        BSPosition countPlace{start.position.pos + 32, start.position.mode};
        fillIn(stream, countPlace, static_cast<uint32_t>(mRecordsWritten) | (control ? 1u << 8 : 0u), 8 + 1);
    } else {
        start.rewind(stream);
        releaseSaveList(mCurrentSaveList);
    }
    mCurrentSaveList = nullptr;
    status.ghostCount = static_cast<uint64_t>(mRecordsWritten) & 0xFF;

    // The ghosts not taken wait for the next update, which queues them again.
    mGhostQueue.clear();
    removeOldGhosts(false);
    stream.clearReference();
    return budget.bytesAdded();
}

bool GhostManager::writeRemoveRecord(BitStream& stream, uint16_t networkableId) {
    stream.beginMarkedWrite();
    stream.writeUInt(GARemove, 2);
    stream.writeUInt(networkableId, 16);
    if (stream.hasError()) {
        stream.cancelMarkedWrite();
        return false;
    }
    stream.endMarkedWrite();
    return true;
}

[[gnu::always_inline]] inline int GhostManager::sendShared(SharedGhostStates& shared, BitStream& stream,
                                                           zarn::io::NetworkManager& manager, GhostObject* ghost,
                                                           bool flag, int64_t freeEnd) {
    // A shared record leaves the stream as the marked write would.
    uint32_t length = 0;
    switch (shared.writeOpenRecord(stream, manager, ghost->descriptor, ghost->dirtyMask.masks, ghost->networkableId,
                                   flag, length, freeEnd)) {
        case SharedGhostStates::RecordCopied: return booked(GAUpdate, ghost) ? 1 : 0;
        case SharedGhostStates::RecordRefused: return 0;
        case SharedGhostStates::RecordTooLong: return refuseLongState(stream, ghost, length) ? 1 : 0;
        case SharedGhostStates::RecordSeparate: break;
    }
    return -1;
}

bool GhostManager::sendData(BitStream& stream, GhostAction action, GhostObject* ghost, bool flag) {
    zarn::io::NetworkManager* manager = sSharedStates != nullptr ? net() : nullptr;
    if (action == GAUpdate && manager != nullptr && !stream.isMarkedWriteActive() &&
        stream.getMode() == BitStream::WriteMode && !stream.isWriteRedirected() && !stream.hasError())
        if (const int sent = sendShared(*sSharedStates, stream, *manager, ghost, flag, stream.freeEnd()); sent >= 0)
            return sent > 0;
    return sendOwnRecord(stream, action, ghost, flag);
}

bool GhostManager::sendOwnRecord(BitStream& stream, GhostAction action, GhostObject* ghost, bool flag) {
    stream.beginMarkedWrite();
    if (!writeData(stream, action, ghost, flag)) {
        stream.cancelMarkedWrite();
        return false;
    }
    stream.endMarkedWrite();
    return booked(action, ghost);
}

uint32_t GhostManager::writeRecordStart(BitStream& stream, GhostAction action, uint16_t networkableId, bool flag) {
    if (action != GAUpdate) {
        stream.writeUInt(static_cast<uint32_t>(action), 2);
        stream.writeUInt(networkableId, 16);
        return 0;
    }
    // Action, id and flag in one write.
    stream.writeUInt(SharedGhostStates::updateHeader(networkableId, flag), kUpdateHeaderBits - kLengthBits);
    BSPosition lengthPlace;
    stream.getPosition(lengthPlace);
    stream.skipBits(kLengthBits);
    return lengthPlace.pos;
}

bool GhostManager::writeData(BitStream& stream, GhostAction action, GhostObject* ghost, bool flag) {
    zarn::io::NetworkManager* manager = net();
    if (action == GAUpdate && sSharedStates != nullptr && manager != nullptr) {
        // Mostly the whole record was written once for every connection this pass.
        uint32_t length = 0;
        switch (sSharedStates->writeRecord(stream, *manager, ghost->descriptor, ghost->dirtyMask.masks,
                                           ghost->networkableId, flag, length)) {
            case SharedGhostStates::RecordCopied: return true;
            case SharedGhostStates::RecordRefused: stream.clearError(); return false;
            case SharedGhostStates::RecordTooLong: return refuseLongState(stream, ghost, length);
            case SharedGhostStates::RecordSeparate: break;
        }
    }
    const uint32_t lengthAt = writeRecordStart(stream, action, ghost->networkableId, flag);
    if (action == GAUpdate) {
        const uint32_t stateStart = stream.getWritePos();
        if (stream.hasError() || manager == nullptr ||
            !(sSharedStates != nullptr
                  ? sSharedStates->write(stream, *manager, ghost->descriptor, ghost->dirtyMask.masks)
                  : manager->getNetUpdate(stream, ghost->descriptor, ghost->dirtyMask.masks,
                                          zarn::io::StatePrecisionGhost, true))) {
            stream.clearError();
            return false;
        }
        const uint32_t length = stream.getWritePos() - stateStart;
        if (length > kMaxStateBits) return refuseLongState(stream, ghost, length);
        stream.patchUInt(lengthAt, length, kLengthBits);
    }
    if (stream.hasError()) {
        stream.clearError();
        return false;
    }
    return true;
}

bool GhostManager::refuseLongState(BitStream& stream, GhostObject* ghost, uint32_t length) {
    // The 11-bit length cannot describe it: the record is not sent, and the changes that made it
    // are dropped so that it is not tried again until the object changes.
    zarn::streamError() << "State of object " << ghost->networkableId << " is " << length
                        << " bits, more than a ghost record carries (" << kMaxStateBits << ")";
    std::fill(std::begin(ghost->dirtyMask.masks), std::end(ghost->dirtyMask.masks), 0u);
    ghost->accumulatedPriority = 0.0f;
    stream.clearError();
    return false;
}

bool GhostManager::writeControlObjectState(BitStream* s) {
    if (mActionIndex == -1 || !mGhostables.contains(mControlObjectId)) return false;
    zarn::io::NetworkManager* manager = net();
    if (manager == nullptr || mBaseLines == nullptr) return false;
    auto fail = [s] {
        s->cancelMarkedWrite();
        s->clearReference();
        return false;
    };
    s->beginMarkedWrite();
    BSPosition sizePlace;
    s->getPosition(sizePlace);

    // The action's sign and its 31-bit magnitude, least significant first, as one write.
    const uint32_t magnitude = static_cast<uint32_t>(std::llabs(static_cast<long long>(mActionIndex))) & 0x7FFFFFFFu;
    const uint32_t action = (mActionIndex < 0 ? 1u : 0u) | (magnitude << 1);
    const uint32_t hitConfirmation = mShowHitConfirmation ? 1u : 0u;
    mShowHitConfirmation = false;

    NetworkableDescriptor* d = manager->findDescriptor(mControlObjectId);
    if (d == nullptr) {
        zarn::streamError() << "Control object not found";
        return fail();
    }
    // The root's position becomes the reference of the positions that follow. A controlled part
    // that replicates no world object sends the origin, so that the reader's layout holds.
    s->clearReference();
    Vec3 position(0.0f, 0.0f, 0.0f);
    if (IObject* object = componentObject(d)) {
        const IObject* root = zarn::world::getRootParent(object);
        const Pos3& p = (root != nullptr ? root : object)->getAbsolutePosition();
        position = Vec3(p.x, p.y, p.z);
    }
    const bool baseLine = mAckedBaseLine == -1 || mDeltasLeft < 1;
    const int slot = baseLine ? (mCurrentBaseLine + 1) % kBaseLineSlots : mAckedBaseLine;
    // A baseline that cannot be taken fails the whole state, whatever was written before it.
    if (baseLine && !manager->getBaseLine(mBaseLines[slot], d)) {
        zarn::streamError() << "Failed to get baseLine";
        return fail();
    }
    // The id, the delta bit and the slot in one field.
    const uint32_t id = uint32_t(mControlObjectId) | (baseLine ? 0u : 1u << 16) | (static_cast<uint32_t>(slot) << 17);
    // The room of the size, the action, the hit confirmation with the position's 2-bit class 0
    // above it, the position as a full vector and the id: plain writes, put in four goes where
    // they fit.
    constexpr uint32_t kIdBits = 20;
    uint32_t afterSize;
    const bool plain = s->plainFor(kControlHeadBits + kIdBits);
    if (plain) {
        BitStream::FreeWrite head(*s);
        head.put(uint64_t(action) << 12, 12 + 32);
        head.put(hitConfirmation | uint64_t(std::bit_cast<uint32_t>(position.x)) << 3, 3 + 32);
        head.put(std::bit_cast<uint32_t>(position.y) | uint64_t(std::bit_cast<uint32_t>(position.z)) << 32, 64);
        head.put(id, kIdBits);
        head.finish();
        afterSize = sizePlace.pos + 12;
    } else {
        s->skipBits(12);
        afterSize = s->getWritePos();
        s->writeUInt(action, 32);
        s->writeUInt(hitConfirmation, 3);
        s->writeFullVector(position);
        s->writeUInt(id, kIdBits);
    }
    s->setReference(position.x, position.y, position.z);

    if (baseLine) {
        if (!manager->getNetUpdate(*s, d, nullptr, zarn::io::StatePrecisionFull, false)) {
            zarn::streamDebug() << "Conn: " << mConnectionId << "Failed to write correctionData to stream";
            return fail();
        }
    } else if (!manager->getNetUpdateDelta(*s, d, mBaseLines[slot], nullptr, zarn::io::StatePrecisionFull, false)) {
        return fail();
    }
    const uint32_t size = s->getWritePos() - afterSize;
    if (size > kMaxControlStateBits) {
        // The 12-bit size cannot describe it: not sent.
        zarn::streamError() << "control object size is to big!!! " << size;
        return fail();
    }
    if (s->hasError()) {
        s->clearError();
        return fail();
    }
    // The size's room lies in the bytes the plain head was granted.
    if (plain)
        BitStream::FreeWrite(*s).patch(sizePlace.pos, size, 12);
    else
        fillIn(*s, sizePlace, size, 12);
    s->endMarkedWrite();
    if (baseLine) {
        // The slot the client confirmed is overwritten here: deltas against it would no longer
        // match what the client holds, so baselines follow until a new one is confirmed.
        if (slot == mAckedBaseLine) mAckedBaseLine = -1;
        mCurrentBaseLine = mSentBaseLine = slot;
        mDeltasLeft = static_cast<int>(m_numDeltasPerBaseLine);
    } else {
        --mDeltasLeft;
    }
    return true;
}

}  // namespace vosk::qv
