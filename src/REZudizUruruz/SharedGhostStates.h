#pragma once
// The ghost records' states of one sending pass, each written once per object, state mask and kind
// of reference (the stream has one or not) and copied into every connection's packet that carries
// it: the positions relative to the reference are left as gaps, which each copy fills against its
// own stream's reference, and the room a part asks for is asked again of each copy at its place.
// A state that leaves nothing to fill is kept with its ghost record's header in front of it, so that
// the whole record is one copy. A copy where the stream has room for all of it takes the record's
// bits a word of the stream at a time, each made of two of the record's words with one shift pair
// (BitStream::FreeWrite::copy). Nothing moves while a pass sends, so what was written holds for
// the pass.
#include <atomic>
#include <cstdint>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::qv {

class SharedGhostStates {
public:
    // A ghost update record's header (GhostManager::kUpdateHeaderBits), its length field at its
    // end, and the longest state the length describes (GhostManager's constants of the same names).
    static constexpr uint32_t kHeaderBits = 30;
    static constexpr uint32_t kLengthBits = 11;
    static constexpr uint32_t kMaxStateBits = 2047;

    // An update record's action (GAUpdate), id and flag, the bits before its length field.
    static constexpr uint32_t kUpdateAction = 1;
    static constexpr uint32_t updateHeader(uint16_t networkableId, bool flag) {
        return kUpdateAction | uint32_t(networkableId) << 2 | uint32_t(flag) << 18;
    }

    SharedGhostStates();

    // Forgets every state written (at the start of a sending pass).
    void clear();
    // Writes the ghost state of `d` for `masks` (kMaxMasks words) into `stream` as
    // manager.getNetUpdate(stream, d, masks, StatePrecisionGhost, true) would; false when it did
    // not fit or could not be written (the stream may then be failed). A descriptor whose parts do
    // not all share their ghost writes writes itself.
    bool write(zarn::io::BitStream& stream, zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d,
               const uint32_t* masks);
    // What writeRecord did with a whole update record.
    enum RecordResult {
        RecordCopied,    // the record is in the stream, as the record's own write puts it there
        RecordRefused,   // it did not fit or could not be written
        RecordTooLong,   // its state is longer than the record's length field carries
        RecordSeparate,  // nothing written: the caller writes the header and write() the state
    };
    // Refused or too long, the stream is left as a cancelled marked write around the record's own
    // write leaves it.
    // Writes the update record of `d` for `masks` (the header of `networkableId` and `flag`, the
    // state's length and the state) as GhostManager::writeData writes it into a stream in write
    // mode, where `length` is the state's length once it was copied; a state a part does not
    // share is left to the caller.
    [[gnu::always_inline]] RecordResult writeRecord(zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                                                    zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                                                    uint16_t networkableId, bool flag, uint32_t& length) {
        if (stream.getMode() != zarn::io::BitStream::WriteMode || stream.isWriteRedirected() || stream.hasError())
            return RecordSeparate;
        return writeOpenRecord(stream, manager, d, masks, networkableId, flag, length, stream.freeEnd());
    }
    // writeRecord into a stream known to be in write mode, not redirected and not failed, whose
    // room without checks ends at `freeEnd` (BitStream::freeEnd): a writer of many records asks
    // those once. Each record leaves the stream as it was in all of them.
    [[gnu::always_inline]] RecordResult writeOpenRecord(zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                                                        zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                                                        uint16_t networkableId, bool flag, uint32_t& length,
                                                        int64_t freeEnd) {
        if (d == nullptr || !d->mGhostWritesShared) return RecordSeparate;
        const Entry* entry = find(d, masks, stream.hasReference());
        if (entry == nullptr || entry->networkableId != networkableId || entry->flag != flag)
            return writeRecordOf(entry, stream, manager, d, masks, networkableId, flag, length, freeEnd);
        return copyRecord(*entry, stream, length, freeEnd);
    }

    // What the pass wrote once and what it copied (for the benchmarks and tests).
    uint64_t getWrites() const { return mWrites; }
    uint64_t getCopies() const { return mCopies; }

private:
    static constexpr int kMasks = zarn::io::NetworkableStateMask::kMaxMasks;
    static constexpr uint32_t kNoFast = 0xFFFFFFFFu;
    // What the look-up compares, then what a copy reads, in two cache lines.
    struct alignas(64) Entry {
        uint32_t masks[kMasks] = {};
        // The header before the state.
        uint16_t networkableId = 0;
        bool reference = false;
        bool flag = false;
        // The mask words' quads the state is written of: those that hold a word of the
        // descriptor's properties (the network manager reads no other).
        uint8_t quads = 3;
        int next = -1;        // the next entry of the same descriptor
        bool shared = false;  // false: the record stream was full, each stream writes it itself
        bool written = false;
        // A gap is a writer's count (BitStream::writeCount): each copy writes and raises it, a
        // refused one as far as the write it stands for would have come.
        bool counted = false;
        // Header and state are copied as one: the state was written, fills no position and fits
        // the record's length.
        bool whole = false;
        uint32_t from = 0, to = 0;  // the state's bits in the record stream, the header before them
        // The most bits past the state's start that its checks before the first position ask free,
        // and those checks, the first of its gaps.
        uint32_t room = 0, leadGaps = 0;
        uint32_t firstGap = 0, gaps = 0;  // its gaps
        // Its gaps past the lead ones that a copy with every check passed fills (positions and
        // counts), in mFills: the bits between them go over in one copy each.
        uint32_t firstFill = 0, fills = 0;
        // The fewest bits its state takes in any copy (each position in its smallest class), for
        // a state without counts (0 for one with them: a copy that runs out of room raises the
        // counts before that place).
        uint32_t least = 0;
        // The room below which a copy that asks each check is refused before anything is written:
        // the header and the state's first checks or its fewest bits, the larger.
        uint32_t leastRoom = 0;
        // The bits past the record's start that a copy needs free for every check and write of it
        // to pass with each position at its largest (kNoFast: copied with each check asked); for
        // a whole record, its bits or its checks' room, the larger.
        uint32_t fastRoom = kNoFast;
    };
    // The entry of `d`, `masks` and the stream's kind of reference, null while the pass has none:
    // the descriptor's entries of the pass are a chain from the one it holds.
    [[gnu::always_inline]] const Entry* find(const zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                                             bool reference) const {
        if (d->mSharedPass != mPass) return nullptr;
        for (int i = d->mSharedFirst; i >= 0;) {
            const Entry& entry = mEntries[size_t(i)];
            if (entry.reference == reference && sameWrittenMasks(entry, masks)) return &entry;
            i = entry.next;
        }
        return nullptr;
    }
    // Whether `masks` agree with the entry's in every quad of words its state is written of.
    [[gnu::always_inline]] static bool sameWrittenMasks(const Entry& entry, const uint32_t* masks) {
        using zarn::io::maskQuad;
        zarn::io::MaskQuad differ = maskQuad(entry.masks) ^ maskQuad(masks);
        if (entry.quads > 1) {
            differ |= maskQuad(entry.masks + 4) ^ maskQuad(masks + 4);
            if (entry.quads > 2) differ |= maskQuad(entry.masks + 8) ^ maskQuad(masks + 8);
        }
        return !zarn::io::anyBitOf(differ);
    }
    // writeRecordOf past the whole record found: the entry (null: written now) copied in parts.
    RecordResult writeRecordOf(const Entry* entry, zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                               zarn::io::NetworkableDescriptor* d, const uint32_t* masks, uint16_t networkableId,
                               bool flag, uint32_t& length, int64_t freeEnd);
    // The entry of `d`, `masks` and the stream's kind of reference, written now if the pass has none.
    const Entry& entryFor(zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                          bool reference, uint16_t networkableId, bool flag) {
        const Entry* entry = find(d, masks, reference);
        return entry != nullptr ? *entry : mEntries[size_t(add(manager, d, masks, reference, networkableId, flag))];
    }
    int add(zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
            bool reference, uint16_t networkableId, bool flag);
    // writeRecord's copy of an entry of its header, the stream's room without checks ending at
    // `freeEnd`.
    [[gnu::always_inline]] RecordResult copyRecord(const Entry& entry, zarn::io::BitStream& stream, uint32_t& length,
                                                   int64_t freeEnd) {
        if (!entry.whole) {
            if (stream.freeFrom(freeEnd, entry.fastRoom)) return copyFree(entry, stream, length);
            // Near a packet's end most records find too little room: refused here, as copyFilled
            // would refuse them.
            if (entry.shared && !stream.roomFor(entry.leastRoom)) return RecordRefused;
            return copyFilled(entry, stream, length);
        }
        length = entry.to - entry.from;
        // The whole record at once: without the checks where the stream has the room they ask
        // and more, else with them.
        const uint32_t start = entry.from - kHeaderBits;
        if (stream.freeFrom(freeEnd, entry.fastRoom)) {
            zarn::io::BitStream::FreeWrite free(stream);
            free.copy(mBuffer.data(), start, kHeaderBits + length);
            free.finish();
        } else if (!stream.appendWithin(mBuffer.data(), start, kHeaderBits + length, kHeaderBits + entry.room)) {
            return RecordRefused;
        }
        ++mCopies;
        return RecordCopied;
    }
    // copyRecord for an entry that is not copied whole, where the stream lacks its fastRoom: header
    // and state with the gaps filled for `stream` and each check asked, the length once they are in.
    RecordResult copyFilled(const Entry& entry, zarn::io::BitStream& stream, uint32_t& length);
    // copyRecord for an entry that is not copied whole, where the stream has its fastRoom free, so
    // that every check and write of the record passes: the bits between the positions copied, each
    // position put in between, the length once it is known.
    RecordResult copyFree(const Entry& entry, zarn::io::BitStream& stream, uint32_t& length);
    // The copy of an entry whose state could not be written, for its counts: its bits and gaps
    // copied as far as the stream takes them, each count on the way raised as the refused write
    // raised it, then taken back; false.
    bool countRefused(const Entry& entry, uint32_t from, zarn::io::BitStream& stream);
    // Rewinds the stream to `start` and `bitSize` as a cancelled marked write leaves it.
    static RecordResult refuseCopy(zarn::io::BitStream& stream, uint32_t start, uint32_t bitSize, RecordResult result);
    bool copy(const Entry& entry, zarn::io::BitStream& stream);
    // The entry's bits from `from` (its state's start or its header's) to its end, each gap filled
    // for `stream`; false when the stream failed or a check found too little room.
    bool copyFrom(const Entry& entry, uint32_t from, zarn::io::BitStream& stream);
    // Sets the entry's fastRoom.
    void noteFastRoom(Entry& entry) const;
    // The entry's least bits, for an entry without counts.
    uint32_t leastBits(const Entry& entry) const;

    std::vector<Entry> mEntries;
    // This pass's number, new at every clear and for every instance: a descriptor holds its first
    // entry of the pass it names (NetworkableDescriptor::mSharedFirst).
    uint64_t mPass = 0;
    // Servers in one process may run on threads of their own.
    static inline std::atomic<uint64_t> sPasses{0};
    std::vector<zarn::io::BitStream::Gap> mGaps;
    std::vector<zarn::io::BitStream::Gap> mFills;  // the entries' gaps that copyFree fills
    std::vector<unsigned char> mBuffer;            // the record stream's bytes
    zarn::io::BitStream mRecords;
    uint64_t mWrites = 0, mCopies = 0;
};

}  // namespace vosk::qv
