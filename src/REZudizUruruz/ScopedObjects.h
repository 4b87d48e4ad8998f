#pragma once
// What the ghost scoping takes of the world for every client alike: taken once in a sending pass
// (nothing moves within it) by the first connection whose scope is due, laid out in columns so that
// each client's pass is only the arithmetic of its view over them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::qv {

class QVPlayer;

// What a filling takes of a descriptor that stays as it is while the descriptor lives: its
// networkable component, the component's object link (null without one), the world object and the
// projectiles' bonus. Kept in the descriptor's slot from filling to filling when `fixed` (the
// object came through the link, which holds it for the component's life).
struct ScopedSource {
    zarn::io::INetworkable* component = nullptr;
    zarn::io::INetworkableObject* link = nullptr;
    zarn::world::IObject* object = nullptr;
    float bonus = 0.0f;
    bool fixed = false;
};

// A relevant object: its root's position and what its priority needs.
struct ScopedObject {
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // its root's position
    float speed = 0.0f, bonus = 0.0f, basePriority = 0.0f;
    bool controlled = false;  // by the player controllingPlayer
    int controllingPlayer = 0;
};

// A living player's ghosted vehicle, offered to its teammates, and to everyone while the player
// holds a flag.
struct ScopedVehicle {
    const QVPlayer* player = nullptr;
    int team = 0;
    bool flagHolder = false;
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
};

// What one client's priorities need of its view, read once for all the objects it is offered:
// the camera's position and forward axis, the cosine a direction must reach to be in view, the
// scoping radius and its square, and the player whose own objects get nothing.
struct ScopingView {
    float eye[3] = {}, forward[3] = {};
    float threshold = 0.0f, radius = 0.0f, radiusSquared = 0.0f;
    int playerId = 0;
};

// The scoped objects of a sending pass, eight to a block with each field in a column of its own:
// a client's priorities for all of them are worked out eight or four at a time, with the very
// operations and rounding of one object's priority alone (priorityOf), so they always agree bit for
// bit.
// The table is filled again each pass, and each object keeps its slot from filling to filling while
// it is filled in under the same descriptor and network id; a new object takes a new slot at the
// end, and the objects not filled in again leave their slots to the last ones, so the slots stay
// as many as the objects. Every slot that takes another object is written to the table's log of
// slots, so a client's ghost stream that found the ghosts of the slots once follows the table's
// changes alone: the logged slots, and the slots past the end.
class ScopedObjects {
public:
    static constexpr size_t kLanes = 8;
    // A distance below kDistanceEpsilon counts as kNearestDistance: the direction to the object is
    // then taken from a tiny offset rather than divided by zero.
    static constexpr float kDistanceEpsilon = 1.1920929e-7f;
    static constexpr float kNearestDistance = 0.001f;
    // The log keeps at least this many of its last entries.
    static constexpr size_t kLogKept = 4096;
    struct Block {
        float x[kLanes], y[kLanes], z[kLanes];
        float speed[kLanes], bonus[kLanes], basePriority[kLanes];
        int32_t controlled[kLanes];  // all bits set: controlled by the player in controller
        int32_t controller[kLanes];
    };

    ScopedObjects();
    ScopedObjects(const ScopedObjects&) = delete;
    ScopedObjects& operator=(const ScopedObjects&) = delete;

    static constexpr uint32_t kNoSlot = ~uint32_t(0);
    // Begins a filling (add, then finish).
    void clear();
    void add(const ScopedObject& object) {
        add(object.descriptor != nullptr ? keptSlot(*object.descriptor) : kNoSlot, object, ScopedSource());
    }
    // The slot that held the descriptor's object (the same descriptor, not another made at its
    // address) under its id at an earlier filling and is not yet filled in this one, else kNoSlot;
    // what was taken of it is the slot's source.
    uint32_t keptSlot(const zarn::io::NetworkableDescriptor& descriptor) const {
        const uint32_t* page = mSlotOfId[descriptor.mId >> 8].get();
        const uint32_t entry = page != nullptr ? page[descriptor.mId & 0xFF] : 0;
        if (entry == 0) return kNoSlot;
        const Slot& s = mSlots[entry - 1];
        return s.descriptor == &descriptor && s.serial == descriptor.mSerial && s.filling != mFilling ? entry - 1
                                                                                                      : kNoSlot;
    }
    const ScopedSource& source(uint32_t slot) const { return mSlots[slot].source; }
    // Adds the object in the slot keptSlot answered for its descriptor (kNoSlot: a new slot), and
    // what was taken of its descriptor.
    void add(uint32_t kept, const ScopedObject& object, const ScopedSource& source) {
        const uint32_t slot = kept != kNoSlot ? kept : newSlot(object.descriptor);
        mSlots[slot].source = source;
        addIn(slot, object);
    }
    // Adds the object in its kept slot, whose source stays.
    void addKept(uint32_t kept, const ScopedObject& object) { addIn(kept, object); }
    // Ends a filling: the objects not filled in again leave the table.
    void finish();
    // The objects of the filling, and their slots: as many once the filling is finished.
    size_t size() const { return mOrder.size(); }
    size_t slots() const { return mSlots.size(); }
    // The slot's object (null when added without one), and the network id it was filled in with.
    zarn::io::NetworkableDescriptor* descriptor(size_t slot) const { return mSlots[slot].descriptor; }
    uint16_t id(size_t slot) const { return mSlots[slot].id; }
    // The slots of the filling's objects in the order they were added, and the place of a slot's
    // object in that order.
    const uint32_t* order() const { return mOrder.data(); }
    uint32_t place(size_t slot) const { return mSlots[slot].place; }
    // False when the last filling added two objects under one network id.
    bool idsUnique() const { return mIdsUnique; }
    // Tells this table from every other, also one made later at the same address.
    uint64_t identity() const { return mIdentity; }
    // The log of slots that took another object: the entries at positions logStart() to
    // logEnd() - 1 are kept.
    size_t logStart() const { return mLogStart; }
    size_t logEnd() const { return mLogStart + mLog.size(); }
    uint32_t loggedSlot(size_t position) const { return mLog[position - mLogStart]; }
    // Every slot's priority for the view, at its index (0 for what the player controls itself and
    // what lies out of reach), and 0 for the places of the last block past the last slot; valid
    // until the next call or change of the table.
    const float* priorities(const ScopingView& view);
    // The slots whose priority the last priorities() found above 0, a bit per slot (bit i % 64 of
    // word i / 64); the words past the last slot are 0.
    const uint64_t* offered() const { return mOffered.data(); }
    // The priority of one object for the view: its base priority times being in view, its nearness,
    // its speed and the projectiles' bonus.
    static float priorityOf(const ScopedObject& object, const ScopingView& view);
    // Whether priorities() works eight objects at a time (where the processor can) or four: the
    // same bits either way. Answers the choice taken.
    static bool useWideLanes(bool wide);

private:
    struct Slot {
        zarn::io::NetworkableDescriptor* descriptor = nullptr;
        uint64_t serial = 0;  // the descriptor's
        uint16_t id = 0;
        uint64_t filling = 0;  // the last filling that added its object
        uint32_t place = 0;
        ScopedSource source;
    };
    [[gnu::always_inline]] void addIn(uint32_t slot, const ScopedObject& object) {
        Slot& s = mSlots[slot];
        s.filling = mFilling;
        s.place = static_cast<uint32_t>(mOrder.size());
        mOrder.push_back(slot);
        put(mBlocks[slot / kLanes], slot % kLanes, object);
    }
    static void put(Block& b, size_t lane, const ScopedObject& o) {
        b.x[lane] = o.x;
        b.y[lane] = o.y;
        b.z[lane] = o.z;
        b.speed[lane] = o.speed;
        b.bonus[lane] = o.bonus;
        b.basePriority[lane] = o.basePriority;
        b.controlled[lane] = o.controlled ? -1 : 0;
        b.controller[lane] = o.controllingPlayer;
    }
    // A slot for a descriptor's object that kept none (a descriptor or null), logged.
    uint32_t newSlot(zarn::io::NetworkableDescriptor* descriptor);
    // The slot of a network id + 1 (0: none), in pages of 256 ids made when first needed.
    uint32_t& slotOfId(uint16_t id);
    uint32_t takeSlot();
    // The object of slot `from` takes slot `to`.
    void move(uint32_t from, uint32_t to);
    void log(uint32_t slot);

    std::vector<Block> mBlocks;  // a block per kLanes slots; the places past the last slot lie out of every reach
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mOrder, mLog;
    std::unique_ptr<uint32_t[]> mSlotOfId[256];
    size_t mLogStart = 0;
    uint64_t mFilling = 0, mIdentity = 0;
    bool mIdsUnique = true;
    std::vector<float> mPriorities;
    std::vector<uint64_t> mOffered;
};

}  // namespace vosk::qv
