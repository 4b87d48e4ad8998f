#pragma once
// The ghost records' states of one sending pass, each written once per object, state mask and kind
// of reference (the stream has one or not) and copied into every connection's packet that carries
// it: the positions relative to the reference are left as gaps, which each copy fills against its
// own stream's reference, and the room a part asks for is asked again of each copy at its place.
// Nothing moves while a pass sends, so what was written holds for the pass.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::qv {

class SharedGhostStates {
public:
    SharedGhostStates();

    // Forgets every state written (at the start of a sending pass).
    void clear();
    // Writes the ghost state of `d` for `masks` (kMaxMasks words) into `stream` as
    // manager.getNetUpdate(stream, d, masks, StatePrecisionGhost, true) would; false when it did
    // not fit or could not be written (the stream may then be failed). A descriptor whose parts do
    // not all share their ghost writes writes itself.
    bool write(zarn::io::BitStream& stream, zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d,
               const uint32_t* masks);

    // What the pass wrote once and what it copied (for the benchmarks and tests).
    uint64_t getWrites() const { return mWrites; }
    uint64_t getCopies() const { return mCopies; }

private:
    static constexpr int kMasks = zarn::io::NetworkableStateMask::kMaxMasks;
    struct Entry {
        const zarn::io::NetworkableDescriptor* descriptor = nullptr;
        uint32_t masks[kMasks] = {};
        bool reference = false;
        bool shared = false;  // false: the record stream was full, each stream writes it itself
        bool written = false;
        uint32_t from = 0, to = 0;        // its bits in the record stream
        uint32_t firstGap = 0, gaps = 0;  // its gaps
        int next = -1;                    // the next entry of the same descriptor
    };
    int find(const zarn::io::NetworkableDescriptor* d, const uint32_t* masks, bool reference) const;
    int add(zarn::io::NetworkManager& manager, zarn::io::NetworkableDescriptor* d, const uint32_t* masks,
            bool reference);
    bool copy(const Entry& entry, zarn::io::BitStream& stream, const zarn::io::NetworkableDescriptor* d);

    std::vector<Entry> mEntries;
    std::unordered_map<const zarn::io::NetworkableDescriptor*, int> mFirst;
    std::vector<zarn::io::BitStream::Gap> mGaps;
    std::vector<unsigned char> mBuffer;
    zarn::io::BitStream mRecords;
    uint64_t mWrites = 0, mCopies = 0;
};

}  // namespace vosk::qv
