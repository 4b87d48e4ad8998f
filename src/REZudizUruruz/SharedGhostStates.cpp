#include "REZudizUruruz/SharedGhostStates.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

SharedGhostStates::SharedGhostStates()
    : mBuffer(kRecordBytes + kCopyPadding, 0), mRecords(mBuffer.data(), kRecordBytes) {}

void SharedGhostStates::clear() {
    mEntries.clear();
    mFirst.clear();
    mGaps.clear();
    // Back to its start; only the bits written are cleared.
    mRecords.rewind(zarn::io::BSPosition{0, BitStream::WriteMode}, 0);
    mRecords.clearError();
}

int SharedGhostStates::find(const NetworkableDescriptor* d, const uint32_t* masks, bool reference) const {
    const auto first = mFirst.find(d);
    for (int i = first != mFirst.end() ? first->second : -1; i >= 0; i = mEntries[size_t(i)].next) {
        const Entry& entry = mEntries[size_t(i)];
        if (entry.reference == reference && std::memcmp(entry.masks, masks, sizeof(entry.masks)) == 0) return i;
    }
    return -1;
}

int SharedGhostStates::add(zarn::io::NetworkManager& manager, NetworkableDescriptor* d, const uint32_t* masks,
                           bool reference) {
    Entry entry;
    entry.descriptor = d;
    std::memcpy(entry.masks, masks, sizeof(entry.masks));
    entry.reference = reference;
    entry.shared = mRecords.roomFor(kRecordRoomBits);
    if (entry.shared) {
        if (reference)
            mRecords.setReference(0.0f, 0.0f, 0.0f);
        else
            mRecords.clearReference();
        entry.from = mRecords.getWritePos();
        entry.firstGap = static_cast<uint32_t>(mGaps.size());
        mRecords.setGaps(&mGaps);
        entry.written =
            manager.getNetUpdate(mRecords, d, masks, zarn::io::StatePrecisionGhost, true) && !mRecords.hasError();
        mRecords.setGaps(nullptr);
        mRecords.clearError();
        entry.to = mRecords.getWritePos();
        entry.gaps = static_cast<uint32_t>(mGaps.size()) - entry.firstGap;
        ++mWrites;
    }
    const auto first = mFirst.find(d);
    entry.next = first != mFirst.end() ? first->second : -1;
    mEntries.push_back(entry);
    const int index = static_cast<int>(mEntries.size()) - 1;
    mFirst[d] = index;
    return index;
}

bool SharedGhostStates::write(BitStream& stream, zarn::io::NetworkManager& manager, NetworkableDescriptor* d,
                              const uint32_t* masks) {
    if (d == nullptr || !d->mGhostWritesShared)
        return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    const bool reference = stream.hasReference();
    int index = find(d, masks, reference);
    if (index < 0) index = add(manager, d, masks, reference);
    const Entry& entry = mEntries[size_t(index)];
    if (!entry.shared) return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    return copy(entry, stream, d);
}

bool SharedGhostStates::copy(const Entry& entry, BitStream& stream, const NetworkableDescriptor* d) {
    // The network manager's own first check: the fewest bits the state can take.
    if (!stream.roomFor(d->mMinimumBitSize)) return false;
    if (!entry.written) return false;
    ++mCopies;
    const unsigned char* bits = mRecords.getData();
    uint32_t at = entry.from;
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
