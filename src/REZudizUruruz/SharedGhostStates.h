#pragma once
// The ghost records' states of one sending pass, each written once per object, state mask and kind
// of reference (the stream has one or not) and copied into every connection's packet that carries
// it: the positions relative to the reference are left as gaps, which each copy fills against its
// own stream's reference, and the room a part asks for is asked again of each copy at its place.
// A state that leaves nothing to fill is kept with its ghost record's header in front of it, so that
// the whole record is one copy. Each record starts on a byte and is kept once more at each of the
// seven other bit offsets, so that every copy takes its bits from the one at its stream's offset,
// a word at a time without shifting. Nothing moves while a pass sends, so what was written holds
// for the pass.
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
        if (stream.getMode() != zarn::io::BitStream::WriteMode || stream.isWriteRedirected()) return RecordSeparate;
        return writeOpenRecord(stream, manager, d, masks, networkableId, flag, length);
    }
    // writeRecord into a stream known to be in write mode and not redirected.
    [[gnu::always_inline]] RecordResult writeOpenRecord(zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                                                        zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                                                        uint16_t networkableId, bool flag, uint32_t& length) {
        if (d == nullptr || !d->mGhostWritesShared || stream.hasError()) return RecordSeparate;
        const Entry* entry = find(d, masks, stream.hasReference());
        if (entry == nullptr || entry->networkableId != networkableId || entry->flag != flag)
            return writeRecordOf(entry, stream, manager, d, masks, networkableId, flag, length);
        if (!entry->whole) return copyFilled(*entry, stream, length);
        // The whole record at once, from the copy at the stream's bit offset.
        length = entry->to - entry->from;
        if (!appendWithin(*entry, entry->from - kHeaderBits, kHeaderBits + length, kHeaderBits + entry->room, stream))
            return RecordRefused;
        ++mCopies;
        return RecordCopied;
    }

    // What the pass wrote once and what it copied (for the benchmarks and tests).
    uint64_t getWrites() const { return mWrites; }
    uint64_t getCopies() const { return mCopies; }

private:
    static constexpr int kMasks = zarn::io::NetworkableStateMask::kMaxMasks;
    static constexpr uint32_t kNoPhases = 0xFFFFFFFFu;
    static constexpr uint32_t kNoFast = 0xFFFFFFFFu;
    struct Entry {
        const zarn::io::NetworkableDescriptor* descriptor = nullptr;
        uint32_t masks[kMasks] = {};
        bool reference = false;
        bool shared = false;  // false: the record stream was full, each stream writes it itself
        bool written = false;
        // The header before the state, and whether header and state are copied as one: the state
        // was written, fills no position and fits the record's length.
        uint16_t networkableId = 0;
        bool flag = false;
        bool whole = false;
        uint32_t from = 0, to = 0;  // the state's bits in the record stream, the header before them
        // The record's bits at bit offsets 1 to 7 (kNoPhases: none), `stride` bytes apart.
        uint32_t phases = 0, stride = 0;
        // The most bits past the state's start that its checks before the first position ask free,
        // and those checks, the first of its gaps.
        uint32_t room = 0, leadGaps = 0;
        uint32_t firstGap = 0, gaps = 0;  // its gaps
        // The bits past the record's start that a copy needs free for every check and write of it
        // to pass with each position at its largest (kNoFast: copied with each check asked).
        uint32_t fastRoom = kNoFast;
        int next = -1;  // the next entry of the same network id
    };
    // The entry of `d`, `masks` and the stream's kind of reference, null while the pass has none.
    [[gnu::always_inline]] const Entry* find(const zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                                             bool reference) const {
        for (int i = mFirst[d->mId]; i >= 0;) {
            const Entry& entry = mEntries[size_t(i)];
            if (entry.descriptor == d && entry.reference == reference && zarn::io::sameMaskWords(entry.masks, masks))
                return &entry;
            i = entry.next;
        }
        return nullptr;
    }
    // writeRecord past the whole record found: the entry (null: written now) copied in parts.
    RecordResult writeRecordOf(const Entry* entry, zarn::io::BitStream& stream, zarn::io::NetworkManager& manager,
                               zarn::io::NetworkableDescriptor* d, const uint32_t* masks, uint16_t networkableId,
                               bool flag, uint32_t& length);
    // The entry of `d`, `masks` and the stream's kind of reference, written now if the pass has none.
    const Entry& entryFor(zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
                          bool reference, uint16_t networkableId, bool flag) {
        const Entry* entry = find(d, masks, reference);
        return entry != nullptr ? *entry : mEntries[size_t(add(manager, d, masks, reference, networkableId, flag))];
    }
    int add(zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
            bool reference, uint16_t networkableId, bool flag);
    // writeRecordOf for an entry with the record's header that is not copied whole: header and
    // state with the gaps filled for `stream`, the length once they are in.
    RecordResult copyFilled(const Entry& entry, zarn::io::BitStream& stream, uint32_t& length);
    // copyFilled where the stream has the entry's fastRoom free, so that every check and write of
    // the record passes: the bits between the positions go over from the copies at the stream's
    // offsets, each position is put in between, the length once it is known.
    RecordResult copyFree(const Entry& entry, zarn::io::BitStream& stream, uint32_t& length);
    // Rewinds the stream to `start` and `bitSize` as a cancelled marked write leaves it.
    static RecordResult refuseCopy(zarn::io::BitStream& stream, uint32_t start, uint32_t bitSize, RecordResult result);
    bool copy(const Entry& entry, zarn::io::BitStream& stream);
    // The entry's bits from `from` (its state's start or its header's) to its end, each gap filled
    // for `stream`; false when the stream failed or a check found too little room.
    bool copyFrom(const Entry& entry, uint32_t from, zarn::io::BitStream& stream);
    // Sets the entry's fastRoom.
    void noteFastRoom(Entry& entry) const;
    // Keeps the entry's record at the seven other bit offsets, where the room is there.
    void keepPhases(Entry& entry);
    // The byte of the entry's copy at `stream`'s bit offset in whose bit of that offset the record
    // stream's bit `at` lies; null when the entry has no copies.
    [[gnu::always_inline]] const unsigned char* inPhase(const Entry& entry, uint32_t at,
                                                        const zarn::io::BitStream& stream) const {
        return phasesOf(entry).inPhase(at, stream.getWritePos());
    }
    // Where an entry's record lies at its eight bit offsets, read once (a copy then reads no
    // field of the entry or of this again).
    struct Phases {
        const unsigned char* records;  // the record stream's bytes
        const unsigned char* phases;   // the entry's copy at offset 1, null when it has none
        uint32_t stride, start;        // the copies' distance; the record's first bit
        // inPhase for a stream whose write position is `writePos`.
        [[gnu::always_inline]] const unsigned char* inPhase(uint32_t at, uint32_t writePos) const {
            const uint32_t into = at - start;  // the record starts on a byte
            const uint32_t shift = (writePos - into) & 7;
            if (shift == 0) return records + (at >> 3);
            if (phases == nullptr) return nullptr;
            return phases + (shift - 1) * stride + ((shift + into) >> 3);
        }
    };
    [[gnu::always_inline]] Phases phasesOf(const Entry& entry) const {
        return {mRecords.getData(), entry.phases == kNoPhases ? nullptr : mPhases.data() + entry.phases, entry.stride,
                entry.from - kHeaderBits};
    }
    // appendWithin and appendBits of the record stream's `bits` bits from `at`, from the entry's
    // copy at the stream's offset.
    [[gnu::always_inline]] bool appendWithin(const Entry& entry, uint32_t at, uint32_t bits, uint32_t roomBits,
                                             zarn::io::BitStream& stream) const {
        const unsigned char* in = inPhase(entry, at, stream);
        return in != nullptr ? stream.appendInPhaseWithin(in, bits, roomBits)
                             : stream.appendWithin(mRecords.getData(), at, bits, roomBits);
    }
    [[gnu::always_inline]] void appendBits(const Entry& entry, uint32_t at, uint32_t bits,
                                           zarn::io::BitStream& stream) const {
        const unsigned char* in = inPhase(entry, at, stream);
        if (in != nullptr)
            stream.appendBits(in, stream.getWritePos() & 7, bits);
        else
            stream.appendBits(mRecords.getData(), at, bits);
    }

    std::vector<Entry> mEntries;
    // The first entry of each network id (-1: none), and the ids that have one.
    std::vector<int> mFirst;
    std::vector<uint16_t> mFirstUsed;
    std::vector<zarn::io::BitStream::Gap> mGaps;
    std::vector<unsigned char> mBuffer;
    std::vector<unsigned char> mPhases;
    uint32_t mPhasesUsed = 0;
    zarn::io::BitStream mRecords;
    uint64_t mWrites = 0, mCopies = 0;
};

}  // namespace vosk::qv
