// A ghost state written once and copied gives, in every stream, the very bits and the very
// outcome the part's own write gives there: with and without a reference (positions against each
// stream's own), at any bit offset, and under byte limits where a part's room check or the copy
// itself fails; a part that does not share its writes still writes itself. A whole ghost record
// (header, length and state) copied gives the bits and outcome of the ghost stream's own record
// write, a state too long for the record's length included. A count of a part's writes (an
// engine's) is carried and raised by each copy as the part's own write does it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "GhostParts.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/SharedGhostStates.h"
#include "TestEvents.h"

using korrintest::Capture;
using vosk::qv::GhostManager;
using vosk::qv::GhostObject;
using vosk::qv::SharedGhostStates;
using vosk::zarn::io::BitStream;
using vosk::zarn::io::NetworkableDescriptor;
using vosk::zarn::io::NetworkManager;

namespace {

// Writes like the soldier and camera parts: a room check before anything, its value, with bit 1 a
// position (against the reference when the stream has one) and with bit 2 `padding` more bits.
class SharedPart : public korrintest::GhostPart {
public:
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned int mask, int) override {
        ++writes;
        if (!s.roomFor(room)) return false;
        s.writeUInt(mask & 3u, 2);
        if (mask & 1u) s.writeUInt(value, width);
        if (mask & 2u) {
            const float p[3] = {position[0], position[1], position[2]};
            if (s.hasReference()) {
                s.writeReferencedVector(p, 0.01f);
            } else {
                s.writeUInt(0, 2);
                s.writeFullVector(p[0], p[1], p[2]);
            }
        }
        if (mask & 4u) s.skipBits(padding);
        if (s.hasError()) {
            s.clearError();
            return false;
        }
        return true;
    }
    bool getGhostWriteShared() const override { return true; }
    uint32_t room = 40;
    float position[3] = {12.5f, -3.25f, 700.0f};
};

// Writes like a vehicle's engine: its mask, with bit 1 its value, with bit 8 a value it cannot
// send (the write fails), then the count of its writes before this one, which it raises after
// every write that succeeded.
class CountingPart : public korrintest::GhostPart {
public:
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned int mask, int) override {
        s.writeUInt(mask & 15u, 4);
        if (mask & 1u) s.writeUInt(value, width);
        if (mask & 8u) s.setError(BitStream::ErrOutOfRange);
        s.writeCount(count);
        if (s.hasError()) {
            s.clearError();
            return false;
        }
        if (!s.isRecording()) ++count;
        return true;
    }
    bool getGhostWriteShared() const override { return true; }
    uint32_t count = 0xC0DE0000u;
};

struct Stream {
    uint32_t startBits;
    bool reference;
    float at[3];
    uint32_t byteLimit;  // 0: the whole buffer
};

const Stream kStreams[] = {
    {0, false, {0, 0, 0}, 0},
    {3, true, {0, 0, 0}, 0},
    {5, true, {100, -20, 3}, 0},
    {13, true, {1e4f, 5, -9}, 0},
    {0, true, {12, -3, 700}, 0},
    {7, false, {0, 0, 0}, 0},
    // Near a limit of 192 bits: a room check fails (the first part's or the second's), or
    // the bits run past the limit, or they just fit.
    {8 * 20 + 1, true, {1, 2, 3}, 24},
    {8 * 17, true, {1, 2, 3}, 24},
    {8 * 10, false, {0, 0, 0}, 24},
    {8 * 10 + 4, false, {0, 0, 0}, 24},
    {8 * 21, true, {1, 2, 3}, 24},
    {8 * 19 + 2, true, {1, 2, 3}, 24},   // the bits would fit, the first part's check fails
    {8 * 15 + 4, false, {0, 0, 0}, 24},  // so for a whole record of masks 1, 1 here
};

void prepare(BitStream& s, const Stream& c) {
    if (c.byteLimit != 0) s.setByteLimit(c.byteLimit);
    for (uint32_t i = 0; i < c.startBits; ++i) s.writeBool(i % 3 == 0);
    if (c.reference) s.setReference(c.at[0], c.at[1], c.at[2]);
}

// A descriptor of `count` sharing parts.
NetworkableDescriptor* sharedParts(NetworkManager& manager, std::vector<std::unique_ptr<korrintest::GhostPart>>& parts,
                                   uint16_t id, int count) {
    auto* d = new NetworkableDescriptor();
    for (int g = 0; g < count; ++g) {
        parts.push_back(std::make_unique<SharedPart>());
        d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts.back().get()}});
    }
    manager.addDescriptor(d, id);
    return d;
}

// A descriptor of two sharing parts, the second's position elsewhere and its room check smaller.
NetworkableDescriptor* twoSharedParts(NetworkManager& manager,
                                      std::vector<std::unique_ptr<korrintest::GhostPart>>& parts, uint16_t id) {
    auto* d = new NetworkableDescriptor();
    for (int g = 0; g < 2; ++g) {
        parts.push_back(std::make_unique<SharedPart>());
        d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts.back().get()}});
    }
    static_cast<SharedPart*>(parts[1].get())->position[0] = -40.0f;
    static_cast<SharedPart*>(parts[1].get())->room = 8;
    manager.addDescriptor(d, id);
    return d;
}

// Calls f(masks, stream) for every row of masks and every stream of the table, traced.
template <class Masks, class F>
void forEachCase(const Masks& masks, F&& f) {
    for (const auto& m : masks)
        for (const Stream& c : kStreams) {
            SCOPED_TRACE(testing::Message() << "masks " << m[0] << "," << m[1] << ", start " << c.startBits
                                            << ", reference " << c.reference << ", limit " << c.byteLimit);
            f(m, c);
        }
}

// The ghost of `id` and `d` with the dirty masks `masks`.
void aim(GhostObject& g, uint16_t id, NetworkableDescriptor* d, const uint32_t* masks) {
    g.networkableId = id;
    g.descriptor = d;
    std::copy(masks, masks + vosk::zarn::io::NetworkableStateMask::kMaxMasks, g.dirtyMask.masks);
}

// The ghost's update record in a marked write, as the ghost stream sends it, through `states`
// (null: none); the marked write ended or cancelled by its outcome.
bool writeMarkedRecord(GhostManager& ghosts, BitStream& s, GhostObject& g, SharedGhostStates* states) {
    GhostManager::setSharedStates(states);
    s.beginMarkedWrite();
    const bool written = ghosts.writeData(s, vosk::qv::GAUpdate, &g, false);
    if (written)
        s.endMarkedWrite();
    else
        s.cancelMarkedWrite();
    return written;
}

std::string bitsOf(const BitStream& s) {
    std::string text;
    for (uint32_t i = 0; i < s.getWritePos(); ++i) text += (s.getData()[i >> 3] >> (i & 7)) & 1 ? '1' : '0';
    return text;
}

}  // namespace

TEST(SharedGhostStates, ACopyHasTheBitsAndTheOutcomeOfThePartsOwnWrite) {
    NetworkManager manager;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    NetworkableDescriptor* d = twoSharedParts(manager, parts, 900);
    ASSERT_TRUE(d->mGhostWritesShared);

    const uint32_t masks[][vosk::zarn::io::NetworkableStateMask::kMaxMasks] = {{1, 1}, {2, 3}, {3, 0}};
    SharedGhostStates states;
    int written = 0, refused = 0;
    forEachCase(masks, [&](const uint32_t* m, const Stream& c) {
        BitStream own(64), copied(64);
        for (BitStream* s : {&own, &copied}) prepare(*s, c);
        const bool ownResult =
            manager.getNetUpdate(own, d, m, vosk::zarn::io::StatePrecisionGhost, true) && !own.hasError();
        const bool copyResult = states.write(copied, manager, d, m) && !copied.hasError();
        ASSERT_EQ(copyResult, ownResult);
        if (ownResult) {
            EXPECT_EQ(bitsOf(copied), bitsOf(own));
        }
        ++(ownResult ? written : refused);
    });
    EXPECT_GE(written, 20);
    EXPECT_GE(refused, 4);
    // Written once for each mask with and without a reference; copied into every other stream.
    EXPECT_EQ(states.getWrites(), 6u);
    states.clear();
    BitStream again(64);
    EXPECT_TRUE(states.write(again, manager, d, masks[0]));
    EXPECT_EQ(states.getWrites(), 7u);
}

TEST(SharedGhostStates, ACopiedRecordHasTheBitsAndTheOutcomeOfTheRecordsOwnWrite) {
    NetworkManager manager;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    NetworkableDescriptor* d = twoSharedParts(manager, parts, 902);
    static_cast<SharedPart*>(parts[0].get())->padding = 2100;  // with bit 2: past the record's length
    GhostManager ghosts(GhostManager::ServerSide);
    ghosts.setNetworkManager(&manager);
    // Without a position (copied whole), with one (filled per stream), and too long for a record.
    const uint32_t masks[][vosk::zarn::io::NetworkableStateMask::kMaxMasks] = {{1, 1}, {2, 3}, {3, 0}, {5, 0}};
    SharedGhostStates states;
    int written = 0, refused = 0;
    forEachCase(masks, [&](const uint32_t* m, const Stream& c) {
        BitStream own(400), copied(400);
        GhostObject ownGhost, copiedGhost;
        std::string ownLines, copiedLines;
        bool results[2] = {};
        for (int copy = 0; copy < 2; ++copy) {
            BitStream& s = copy ? copied : own;
            GhostObject& g = copy ? copiedGhost : ownGhost;
            aim(g, 902, d, m);
            g.accumulatedPriority = 3.0f;
            prepare(s, c);
            Capture capture;
            results[copy] = writeMarkedRecord(ghosts, s, g, copy ? &states : nullptr);
            (copy ? copiedLines : ownLines) = capture.text();
        }
        GhostManager::setSharedStates(nullptr);
        ASSERT_EQ(results[1], results[0]);
        EXPECT_EQ(bitsOf(copied), bitsOf(own));
        EXPECT_EQ(copied.getBitSize(), own.getBitSize());
        // Without a marked write around it, a refused record leaves the stream as the
        // cancelled one.
        BitStream direct(400);
        prepare(direct, c);
        uint32_t length = 0;
        const SharedGhostStates::RecordResult result = states.writeRecord(direct, manager, d, m, 902, false, length);
        EXPECT_EQ(result == SharedGhostStates::RecordCopied, results[0]);
        EXPECT_EQ(bitsOf(direct), bitsOf(own));
        EXPECT_EQ(direct.getBitSize(), own.getBitSize());
        EXPECT_FALSE(direct.hasError());
        EXPECT_EQ(copiedLines, ownLines);
        EXPECT_EQ(copiedGhost.accumulatedPriority, ownGhost.accumulatedPriority);
        EXPECT_EQ(copiedGhost.dirtyMask.masks[0], ownGhost.dirtyMask.masks[0]);
        ++(results[0] ? written : refused);
    });
    EXPECT_GE(written, 20);
    EXPECT_GE(refused, 16);
    EXPECT_EQ(states.getWrites(), 8u);  // each mask once with a reference and once without
}

// Near the end of a packet's room, at every write position: a record whose positions take their
// smallest class is copied exactly where its own write fits and refused exactly where it does
// not, with the bits of its own write.
TEST(SharedGhostStates, ARecordNearTheRoomsEndIsCopiedExactlyWhereItsOwnWriteFits) {
    NetworkManager manager;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    NetworkableDescriptor* d = sharedParts(manager, parts, 904, 2);
    GhostManager ghosts(GhostManager::ServerSide);
    ghosts.setNetworkManager(&manager);
    SharedGhostStates states;
    const uint32_t masks[vosk::zarn::io::NetworkableStateMask::kMaxMasks] = {2, 3};
    constexpr uint32_t kLimitBytes = 24;
    int fits = 0, refused = 0;
    for (uint32_t start = 0; start <= kLimitBytes * 8; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        BitStream streams[2] = {BitStream(400), BitStream(400)};
        bool results[2] = {};
        for (int copy = 0; copy < 2; ++copy) {
            // Both positions within the smallest class of the reference.
            prepare(streams[copy], Stream{start, true, {12, -3, 700}, kLimitBytes});
            GhostObject g;
            aim(g, 904, d, masks);
            results[copy] = writeMarkedRecord(ghosts, streams[copy], g, copy ? &states : nullptr);
        }
        ASSERT_EQ(results[1], results[0]);
        EXPECT_EQ(bitsOf(streams[1]), bitsOf(streams[0]));
        ++(results[0] ? fits : refused);
    }
    EXPECT_GT(fits, 0);
    EXPECT_GT(refused, 0);
}

// A counting part (an engine) between positions and before a part that fails: in every stream,
// one connection after another, the copied record has the bits and outcome of the record's own
// write, counts included, and each count rises as the own write raised it, also where the record
// was refused (the stream too short, or a part after the count unable to write) or too long.
TEST(SharedGhostStates, ACountedWriteCopiedCarriesAndRaisesItsCountAsItsOwnWriteDoes) {
    NetworkManager manager;
    // The same parts twice: one descriptor writes itself, the other is copied.
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts[2];
    NetworkableDescriptor* d[2] = {};
    for (int copy = 0; copy < 2; ++copy) {
        d[copy] = new NetworkableDescriptor();
        for (int g = 0; g < 4; ++g) {
            if (g % 2 == 0)
                parts[copy].push_back(std::make_unique<CountingPart>());
            else
                parts[copy].push_back(std::make_unique<SharedPart>());
            d[copy]->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts[copy].back().get()}});
        }
        static_cast<SharedPart*>(parts[copy][1].get())->padding = 2100;  // with bit 2: too long a record
        manager.addDescriptor(d[copy], static_cast<uint16_t>(910 + copy));
        ASSERT_TRUE(d[copy]->mGhostWritesShared);
    }
    const auto counts = [&](int copy) {
        return std::array<uint32_t, 2>{static_cast<CountingPart*>(parts[copy][0].get())->count,
                                       static_cast<CountingPart*>(parts[copy][2].get())->count};
    };
    GhostManager ghosts(GhostManager::ServerSide);
    ghosts.setNetworkManager(&manager);
    SharedGhostStates states;
    // Counts around a position, none sent, the second part failing after the first counted, and
    // a record too long.
    const uint32_t masks[][vosk::zarn::io::NetworkableStateMask::kMaxMasks] = {
        {1, 3, 1, 2}, {0, 0, 0, 0}, {1, 2, 9, 0}, {1, 5, 0, 0}};
    int written = 0, refused = 0;
    forEachCase(masks, [&](const uint32_t* m, const Stream& c) {
        // The state alone (as a record left to the stream writes it) and the whole record.
        for (bool record : {false, true}) {
            SCOPED_TRACE(record ? "record" : "state");
            BitStream streams[2] = {BitStream(400), BitStream(400)};
            bool results[2] = {};
            for (int copy = 0; copy < 2; ++copy) {
                BitStream& s = streams[copy];
                prepare(s, c);
                if (!record) {
                    results[copy] = copy ? states.write(s, manager, d[1], m)
                                         : manager.getNetUpdate(s, d[0], m, vosk::zarn::io::StatePrecisionGhost, true);
                    results[copy] = results[copy] && !s.hasError();
                    continue;
                }
                GhostObject g;
                aim(g, static_cast<uint16_t>(910 + copy), d[copy], m);
                results[copy] = writeMarkedRecord(ghosts, s, g, copy ? &states : nullptr);
            }
            GhostManager::setSharedStates(nullptr);
            ASSERT_EQ(results[1], results[0]);
            ASSERT_EQ(counts(1), counts(0));
            ++(results[0] ? written : refused);
            // A state refused leaves what its stream's caller takes back.
            if (!record && !results[0]) continue;
            // The ids differ in the record's header alone.
            const auto withoutId = [&](std::string bits) {
                if (record && bits.size() > c.startBits) bits.erase(c.startBits + 2, 16);
                return bits;
            };
            EXPECT_EQ(withoutId(bitsOf(streams[1])), withoutId(bitsOf(streams[0])));
            EXPECT_EQ(streams[1].getBitSize(), streams[0].getBitSize());
        }
    });
    EXPECT_GE(written, 20);
    EXPECT_GE(refused, 30);
    // Every connection's write that succeeded raised the first count.
    EXPECT_GE(counts(0)[0], 0xC0DE0000u + 40u);
}

// Ghosts' masks that differ only in words past the descriptor's properties (which the network
// manager never reads) share one written state; a difference in a property's word, the fifth's
// included, is a state of its own. Each copy has the part's own bits.
TEST(SharedGhostStates, GhostsMasksShareAStateWhereTheyDifferOnlyPastTheDescriptorsProperties) {
    NetworkManager manager;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    NetworkableDescriptor* d = sharedParts(manager, parts, 903, 5);
    SharedGhostStates states;
    using Masks = std::array<uint32_t, vosk::zarn::io::NetworkableStateMask::kMaxMasks>;
    const Masks first = {1, 1, 1, 1, 1};
    Masks past = first, fifth = first, last = first;
    past[8] = 4, past[11] = 2;
    fifth[4] = 3;
    last[3] = 3;
    const struct {
        const Masks& masks;
        uint64_t writes;  // the pass's writes once it was copied
    } rows[] = {{first, 1}, {past, 1}, {fifth, 2}, {last, 3}, {first, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "writes " << row.writes);
        BitStream own(64), copied(64);
        ASSERT_TRUE(manager.getNetUpdate(own, d, row.masks.data(), vosk::zarn::io::StatePrecisionGhost, true));
        ASSERT_TRUE(states.write(copied, manager, d, row.masks.data()));
        EXPECT_EQ(bitsOf(copied), bitsOf(own));
        EXPECT_EQ(states.getWrites(), row.writes);
    }
}

TEST(SharedGhostStates, APartThatDoesNotShareItsWritesWritesItself) {
    NetworkManager manager;
    korrintest::GhostPart part;
    part.value = 0xABCD;
    auto* d = new NetworkableDescriptor();
    d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{&part}});
    manager.addDescriptor(d, 901);
    EXPECT_FALSE(d->mGhostWritesShared);
    SharedGhostStates states;
    const uint32_t masks[vosk::zarn::io::NetworkableStateMask::kMaxMasks] = {1};
    for (int connection = 0; connection < 3; ++connection) {
        BitStream s(16);
        ASSERT_TRUE(states.write(s, manager, d, masks));
        EXPECT_EQ(s.getWritePos(), 17u);
    }
    EXPECT_EQ(part.writes, 3);
    EXPECT_EQ(states.getWrites(), 0u);
}

// Two sets of records used by turns (as two passes would be) each find only their own records of a
// descriptor: a record the other set wrote is never taken for one, and every copy has the bits of
// the part's own write.
TEST(SharedGhostStates, TwoSetsOfRecordsUsedByTurnsEachFindOnlyTheirOwn) {
    NetworkManager manager;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    NetworkableDescriptor* d = twoSharedParts(manager, parts, 900);
    ASSERT_TRUE(d->mGhostWritesShared);
    constexpr int kMasks = vosk::zarn::io::NetworkableStateMask::kMaxMasks;
    const uint32_t first[kMasks] = {1, 1}, second[kMasks] = {3, 0};
    SharedGhostStates a, b;
    const auto check = [&](SharedGhostStates& states, const uint32_t* masks) {
        BitStream own(64), copied(64);
        ASSERT_TRUE(manager.getNetUpdate(own, d, masks, vosk::zarn::io::StatePrecisionGhost, true));
        ASSERT_TRUE(states.write(copied, manager, d, masks));
        EXPECT_EQ(bitsOf(copied), bitsOf(own));
    };
    check(a, first);
    check(b, second);
    EXPECT_EQ(b.getWrites(), 1u);
    check(b, first);  // a's record of these masks is not b's
    EXPECT_EQ(b.getWrites(), 2u);
    check(a, second);
    check(a, first);
    EXPECT_GE(a.getWrites(), 2u);  // its own records of both masks
}
