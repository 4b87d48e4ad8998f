#include "REZudizUruruz/SharedGhostStates.h"

#include <algorithm>
#include <cstring>

#include "REZudizUruruz/GhostManager.h"

namespace vosk::qv {

using zarn::io::BitStream;
using zarn::io::NetworkableDescriptor;

namespace {

// The record stream of a pass: room for some thousand states.
constexpr uint32_t kRecordBytes = 256 * 1024;
// A state is recorded only while this much is free in the record stream (a ghost record's state
// is at most 2047 bits; a larger one is refused after it was written).
constexpr uint32_t kRecordRoomBits = 16 * 1024 * 8;
// appendBits reads up to eight bytes past the last bit it takes.
constexpr uint32_t kCopyPadding = 8;
// Network ids are 16 bits.
constexpr size_t kNetworkIds = 65536;

}  // namespace

SharedGhostStates::SharedGhostStates()
    : mFirst(kNetworkIds, -1), mBuffer(kRecordBytes + kCopyPadding, 0), mRecords(mBuffer.data(), kRecordBytes) {}

void SharedGhostStates::clear() {
    mEntries.clear();
    for (uint16_t id : mFirstUsed) mFirst[id] = -1;
    mFirstUsed.clear();
    mGaps.clear();
    // Back to its start; only the bits written are cleared.
    mRecords.rewind(zarn::io::BSPosition{0, BitStream::WriteMode}, 0);
    mRecords.clearError();
}

int SharedGhostStates::add(zarn::io::NetworkManager& manager, NetworkableDescriptor* d, const uint32_t* masks,
                           bool reference, uint16_t networkableId, bool flag) {
    Entry entry;
    entry.descriptor = d;
    std::memcpy(entry.masks, masks, sizeof(entry.masks));
    entry.reference = reference;
    entry.networkableId = networkableId;
    entry.flag = flag;
    entry.shared = mRecords.roomFor(kRecordRoomBits);
    if (entry.shared) {
        if (reference)
            mRecords.setReference(0.0f, 0.0f, 0.0f);
        else
            mRecords.clearReference();
        const uint32_t lengthAt = GhostManager::writeRecordStart(mRecords, GAUpdate, networkableId, flag);
        entry.from = mRecords.getWritePos();
        entry.firstGap = static_cast<uint32_t>(mGaps.size());
        mRecords.setGaps(&mGaps);
        entry.written =
            manager.getNetUpdate(mRecords, d, masks, zarn::io::StatePrecisionGhost, true) && !mRecords.hasError();
        mRecords.setGaps(nullptr);
        mRecords.clearError();
        entry.to = mRecords.getWritePos();
        entry.gaps = static_cast<uint32_t>(mGaps.size()) - entry.firstGap;
        // The copy's checks: the network manager's own first one at the state's start, then each
        // part's at its place.
        entry.room = d->mMinimumBitSize;
        bool positions = false;
        for (uint32_t g = entry.firstGap; g < entry.firstGap + entry.gaps; ++g) {
            const BitStream::Gap& gap = mGaps[g];
            if (gap.check)
                entry.room = std::max(entry.room, gap.at - entry.from + gap.room);
            else
                positions = true;
        }
        const uint32_t length = entry.to - entry.from;
        entry.whole = entry.written && !positions && length <= GhostManager::kMaxStateBits;
        if (entry.whole) mRecords.patchUInt(lengthAt, length, GhostManager::kLengthBits);
        ++mWrites;
    }
    entry.next = mFirst[d->mId];
    if (entry.next < 0) mFirstUsed.push_back(d->mId);
    mEntries.push_back(entry);
    const int index = static_cast<int>(mEntries.size()) - 1;
    mFirst[d->mId] = index;
    return index;
}

const SharedGhostStates::Entry& SharedGhostStates::entryFor(zarn::io::NetworkManager& manager, NetworkableDescriptor* d,
                                                            const uint32_t* masks, bool reference,
                                                            uint16_t networkableId, bool flag) {
    for (int i = mFirst[d->mId]; i >= 0; i = mEntries[size_t(i)].next) {
        const Entry& entry = mEntries[size_t(i)];
        if (entry.descriptor == d && entry.reference == reference && zarn::io::sameMaskWords(entry.masks, masks))
            return entry;
    }
    return mEntries[size_t(add(manager, d, masks, reference, networkableId, flag))];
}

bool SharedGhostStates::write(BitStream& stream, zarn::io::NetworkManager& manager, NetworkableDescriptor* d,
                              const uint32_t* masks) {
    if (d == nullptr || !d->mGhostWritesShared)
        return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    const Entry& entry = entryFor(manager, d, masks, stream.hasReference(), d->mId, false);
    if (!entry.shared) return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    return copy(entry, stream, d);
}

SharedGhostStates::RecordResult SharedGhostStates::writeRecord(BitStream& stream, zarn::io::NetworkManager& manager,
                                                               NetworkableDescriptor* d, const uint32_t* masks,
                                                               uint16_t networkableId, bool flag, uint32_t& length) {
    if (d == nullptr || !d->mGhostWritesShared || stream.getMode() != BitStream::WriteMode || stream.hasError() ||
        stream.isWriteRedirected())
        return RecordSeparate;
    const Entry& entry = entryFor(manager, d, masks, stream.hasReference(), networkableId, flag);
    if (!entry.shared || entry.networkableId != networkableId || entry.flag != flag) return RecordSeparate;
    constexpr uint32_t header = GhostManager::kUpdateHeaderBits;
    length = entry.to - entry.from;
    if (entry.whole) {
        if (!stream.appendWithin(mRecords.getData(), entry.from - header, header + length, header + entry.room))
            return RecordRefused;
        ++mCopies;
        return RecordCopied;
    }
    // Positions to fill (or a state too long): header and state as the header's writes and copy()
    // give them, the length known once they are in.
    if (!stream.roomFor(header + d->mMinimumBitSize) || !entry.written) return RecordRefused;
    ++mCopies;
    const zarn::io::BSPosition start{stream.getWritePos(), BitStream::WriteMode};
    const uint32_t bitSize = stream.getBitSize();
    const auto refuse = [&](RecordResult result) {
        // As a cancelled marked write leaves it.
        stream.rewind(start, bitSize);
        stream.clearError();
        return result;
    };
    if (!copyFrom(entry, entry.from - header, stream)) return refuse(RecordRefused);
    length = stream.getWritePos() - start.pos - header;
    if (length > GhostManager::kMaxStateBits) return refuse(RecordTooLong);
    stream.patchUInt(start.pos + header - GhostManager::kLengthBits, length, GhostManager::kLengthBits);
    return stream.hasError() ? refuse(RecordRefused) : RecordCopied;
}

bool SharedGhostStates::copy(const Entry& entry, BitStream& stream, const NetworkableDescriptor* d) {
    // The network manager's own first check: the fewest bits the state can take.
    if (!stream.roomFor(d->mMinimumBitSize)) return false;
    if (!entry.written) return false;
    ++mCopies;
    return copyFrom(entry, entry.from, stream);
}

bool SharedGhostStates::copyFrom(const Entry& entry, uint32_t from, BitStream& stream) {
    const unsigned char* bits = mRecords.getData();
    uint32_t at = from;
    for (uint32_t g = entry.firstGap; g < entry.firstGap + entry.gaps; ++g) {
        const BitStream::Gap& gap = mGaps[g];
        stream.appendBits(bits, at, gap.at - at);
        at = gap.at;
        if (gap.check) {
            if (!stream.roomFor(gap.room)) return false;
        } else {
            stream.writeReferencedVector(gap.v, gap.precision);
        }
    }
    stream.appendBits(bits, at, entry.to - at);
    return !stream.hasError();
}

}  // namespace vosk::qv
