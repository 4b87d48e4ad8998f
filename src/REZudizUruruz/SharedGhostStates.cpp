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
// A copy reads up to sixteen bytes past the last bit it takes.
constexpr uint32_t kCopyPadding = 16;

}  // namespace

static_assert(SharedGhostStates::kHeaderBits == GhostManager::kUpdateHeaderBits, "the update header's bits");
static_assert(SharedGhostStates::kLengthBits == GhostManager::kLengthBits, "the update record's length field");
static_assert(SharedGhostStates::kMaxStateBits == GhostManager::kMaxStateBits, "the update record's longest state");
static_assert(SharedGhostStates::kUpdateAction == GAUpdate, "the update record's action");

SharedGhostStates::SharedGhostStates()
    : mPass(sPasses.fetch_add(1, std::memory_order_relaxed) + 1), mBuffer(kRecordBytes + kCopyPadding, 0),
      mRecords(mBuffer.data(), kRecordBytes) {}

void SharedGhostStates::clear() {
    mEntries.clear();
    mPass = sPasses.fetch_add(1, std::memory_order_relaxed) + 1;
    mGaps.clear();
    mFills.clear();
    // Back to its start; only the bits written are cleared.
    mRecords.rewind(zarn::io::BSPosition{0, BitStream::WriteMode}, 0);
    mRecords.clearError();
}

int SharedGhostStates::add(zarn::io::NetworkManager& manager, NetworkableDescriptor* d, const uint32_t* masks,
                           bool reference, uint16_t networkableId, bool flag) {
    const int index = static_cast<int>(mEntries.size());
    Entry& entry = mEntries.emplace_back();
    std::memcpy(entry.masks, masks, sizeof(entry.masks));
    entry.reference = reference;
    entry.networkableId = networkableId;
    entry.flag = flag;
    constexpr size_t kQuadWords = 4;
    const size_t words = std::min(d->mProperties.size(), size_t(kMasks));
    entry.quads = static_cast<uint8_t>(std::max<size_t>((words + kQuadWords - 1) / kQuadWords, 1));
    entry.shared = mRecords.roomFor(kRecordRoomBits);
    if (entry.shared) {
        if (reference)
            mRecords.setReference(0.0f, 0.0f, 0.0f);
        else
            mRecords.clearReference();
        // The header as GhostManager::writeRecordStart writes it, in one write with its length
        // field 0 (each copy, or a whole one here, fills it in).
        mRecords.writeUInt(updateHeader(networkableId, flag), kHeaderBits);
        entry.from = mRecords.getWritePos();
        const uint32_t lengthAt = entry.from - kLengthBits;
        entry.firstGap = static_cast<uint32_t>(mGaps.size());
        mRecords.setGaps(&mGaps);
        entry.written =
            manager.getNetUpdate(mRecords, d, masks, zarn::io::StatePrecisionGhost, true) && !mRecords.hasError();
        mRecords.setGaps(nullptr);
        mRecords.clearError();
        entry.to = mRecords.getWritePos();
        entry.gaps = static_cast<uint32_t>(mGaps.size()) - entry.firstGap;
        // The copy's checks: the network manager's own first one at the state's start, then each
        // part's at its place. Up to the first position the bits are the same in every copy, so
        // the checks before it are asked once at the state's start.
        entry.room = d->mMinimumBitSize;
        entry.leadGaps = 0;
        bool positions = false;
        for (uint32_t g = entry.firstGap; g < entry.firstGap + entry.gaps; ++g) {
            const BitStream::Gap& gap = mGaps[g];
            entry.counted = entry.counted || gap.count != nullptr;
            // A count is filled as a position is, so that the checks after it are asked at
            // their places and each count is raised only where its write would have succeeded.
            positions = positions || !gap.check;
            if (positions) continue;
            entry.room = std::max(entry.room, gap.at - entry.from + gap.room);
            ++entry.leadGaps;
        }
        entry.firstFill = static_cast<uint32_t>(mFills.size());
        for (uint32_t g = entry.firstGap + entry.leadGaps; g < entry.firstGap + entry.gaps; ++g)
            if (!mGaps[g].check) mFills.push_back(mGaps[g]);
        entry.fills = static_cast<uint32_t>(mFills.size()) - entry.firstFill;
        const uint32_t length = entry.to - entry.from;
        if (!entry.counted) entry.least = leastBits(entry);
        entry.leastRoom = kHeaderBits + std::max(entry.room, entry.least);
        entry.whole = entry.written && !positions && length <= GhostManager::kMaxStateBits;
        if (entry.whole) mRecords.patchUInt(lengthAt, length, GhostManager::kLengthBits);
        noteFastRoom(entry);
        ++mWrites;
    }
    entry.next = d->mSharedPass == mPass ? d->mSharedFirst : -1;
    d->mSharedPass = mPass;
    d->mSharedFirst = index;
    return index;
}

bool SharedGhostStates::write(BitStream& stream, zarn::io::NetworkManager& manager, NetworkableDescriptor* d,
                              const uint32_t* masks) {
    if (d == nullptr || !d->mGhostWritesShared)
        return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    const Entry& entry = entryFor(manager, d, masks, stream.hasReference(), d->mId, false);
    if (!entry.shared) return manager.getNetUpdate(stream, d, masks, zarn::io::StatePrecisionGhost, true);
    return copy(entry, stream);
}

SharedGhostStates::RecordResult SharedGhostStates::writeRecordOf(const Entry* found, BitStream& stream,
                                                                 zarn::io::NetworkManager& manager,
                                                                 NetworkableDescriptor* d, const uint32_t* masks,
                                                                 uint16_t networkableId, bool flag, uint32_t& length,
                                                                 int64_t freeEnd) {
    const Entry& entry = found != nullptr
                             ? *found
                             : mEntries[size_t(add(manager, d, masks, stream.hasReference(), networkableId, flag))];
    if (!entry.shared || entry.networkableId != networkableId || entry.flag != flag) return RecordSeparate;
    return copyRecord(entry, stream, length, freeEnd);
}

SharedGhostStates::RecordResult SharedGhostStates::copyFilled(const Entry& entry, BitStream& stream, uint32_t& length) {
    if (!entry.shared) return RecordSeparate;
    // Positions to fill (or a state too long): header and state as the header's writes and copy()
    // give them, the length known once they are in.
    constexpr uint32_t header = kHeaderBits;
    // Too little room for its checks or its fewest bits: its own write would fail before its end.
    if (!stream.roomFor(entry.leastRoom)) return RecordRefused;
    const zarn::io::BSPosition start{stream.getWritePos(), BitStream::WriteMode};
    const uint32_t bitSize = stream.getBitSize();
    const auto refuse = [&](RecordResult result) { return refuseCopy(stream, start.pos, bitSize, result); };
    if (!entry.written) {
        if (entry.counted) countRefused(entry, entry.from - header, stream);
        return RecordRefused;
    }
    ++mCopies;
    if (!copyFrom(entry, entry.from - header, stream)) return refuse(RecordRefused);
    length = stream.getWritePos() - start.pos - header;
    if (length > GhostManager::kMaxStateBits) return refuse(RecordTooLong);
    stream.patchUInt(start.pos + header - GhostManager::kLengthBits, length, GhostManager::kLengthBits);
    return stream.hasError() ? refuse(RecordRefused) : RecordCopied;
}

SharedGhostStates::RecordResult SharedGhostStates::copyFree(const Entry& entry, BitStream& stream, uint32_t& length) {
    const unsigned char* const records = mBuffer.data();
    // Every check passes here: only the positions and counts break the copy.
    const BitStream::Gap* gap = mFills.data() + entry.firstFill;
    const BitStream::Gap* const gapsEnd = gap + entry.fills;
    const uint32_t to = entry.to, start = stream.getWritePos(), bitSize = stream.getBitSize();
    ++mCopies;
    BitStream::FreeWrite free(stream);
    uint32_t at = entry.from - kHeaderBits;
    for (; gap != gapsEnd; ++gap) {
        free.copy(records, at, gap->at - at);
        at = gap->at;
        if (gap->count != nullptr)
            free.put((*gap->count)++, BitStream::kCountBits);
        else
            free.putReferencedVector(gap->v, gap->precision);
    }
    free.copy(records, at, to - at);
    length = free.position() - start - kHeaderBits;
    if (length <= kMaxStateBits) free.patch(start + kHeaderBits - kLengthBits, length, kLengthBits);
    free.finish();
    return length <= kMaxStateBits ? RecordCopied : refuseCopy(stream, start, bitSize, RecordTooLong);
}

SharedGhostStates::RecordResult SharedGhostStates::refuseCopy(BitStream& stream, uint32_t start, uint32_t bitSize,
                                                              RecordResult result) {
    // As a cancelled marked write leaves it.
    stream.rewind(zarn::io::BSPosition{start, BitStream::WriteMode}, bitSize);
    stream.clearError();
    return result;
}

uint32_t SharedGhostStates::leastBits(const Entry& entry) const {
    // A position's smallest class: the class field and three of the smallest steps, unless
    // relative compression is off (the class and three floats).
    const uint32_t leastPosition = BitStream::m_relativeCompressionEnabled ? 2 + 3 * zarn::io::kCompressionBits[3]
                                                                           : BitStream::kMaxReferencedVectorBits;
    uint64_t bits = entry.to - entry.from;
    for (uint32_t g = entry.firstGap + entry.leadGaps; g < entry.firstGap + entry.gaps; ++g)
        if (!mGaps[g].check) bits += leastPosition;
    return static_cast<uint32_t>(std::min<uint64_t>(bits, kNoFast));
}

void SharedGhostStates::noteFastRoom(Entry& entry) const {
    // Only a record written is copied without its checks.
    if (!entry.written) return;
    const uint32_t start = entry.from - kHeaderBits;
    // The checks before the first position are asked at the state's start; each later one and
    // the record's end lie past the positions before them, each at its largest.
    uint64_t room = kHeaderBits + entry.room, grown = 0;
    for (uint32_t g = entry.firstGap + entry.leadGaps; g < entry.firstGap + entry.gaps; ++g) {
        const BitStream::Gap& gap = mGaps[g];
        if (gap.check)
            room = std::max<uint64_t>(room, gap.at - start + grown + gap.room);
        else
            grown += gap.count != nullptr ? BitStream::kCountBits : BitStream::kMaxReferencedVectorBits;
    }
    room = std::max<uint64_t>(room, entry.to - start + grown);
    if (room < kNoFast) entry.fastRoom = static_cast<uint32_t>(room);
}

bool SharedGhostStates::copy(const Entry& entry, BitStream& stream) {
    // The network manager's own first check (the fewest bits the state can take) and the
    // parts' checks before the first position.
    if (!stream.roomFor(entry.room)) return false;
    if (!entry.written) return entry.counted && countRefused(entry, entry.from, stream);
    ++mCopies;
    return copyFrom(entry, entry.from, stream);
}

bool SharedGhostStates::countRefused(const Entry& entry, uint32_t from, BitStream& stream) {
    const uint32_t start = stream.getWritePos(), bitSize = stream.getBitSize();
    copyFrom(entry, from, stream);
    refuseCopy(stream, start, bitSize, RecordRefused);
    return false;
}

bool SharedGhostStates::copyFrom(const Entry& entry, uint32_t from, BitStream& stream) {
    uint32_t at = from;
    const auto append = [&](uint32_t to) {
        stream.appendBits(mBuffer.data(), at, to - at);
        at = to;
    };
    for (uint32_t g = entry.firstGap + entry.leadGaps; g < entry.firstGap + entry.gaps; ++g) {
        const BitStream::Gap& gap = mGaps[g];
        append(gap.at);
        if (gap.count != nullptr) {
            // Raised where the write it stands for succeeded: its bits, this last, are all in.
            if (stream.hasError()) return false;
            stream.writeUInt(*gap.count, BitStream::kCountBits);
            if (stream.hasError()) return false;
            ++*gap.count;
        } else if (gap.check) {
            if (!stream.roomFor(gap.room)) return false;
        } else {
            stream.writeReferencedVector(gap.v, gap.precision);
        }
    }
    append(entry.to);
    return !stream.hasError();
}

}  // namespace vosk::qv
