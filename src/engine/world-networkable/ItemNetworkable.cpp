/*
 * Carries the state of items and kits from the sampled object into update records, over the stream
 * and back into the receiving object. ItemComponent holds the shared sampling and applying,
 * steered by the mask bits of the derived kind, while the two kinds differ in how they encode
 * fields. A reader may clear the bit of a value it refuses, and apply then leaves that part of the
 * item alone. Each kind's writer and reader must visit the fields in the same order.
 */
#include "engine/world-networkable/ItemNetworkable.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "WorldObjTemplQV/Item.h"
#include "engine/world-networkable/NetworkableFields.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

template <class Derived>
inline Item* ItemComponent<Derived>::item() const {
    return mItem(this->mObject);
}

template <class Derived>
bool ItemComponent<Derived>::everyUpdateIsFirst() const {
    // Under physics prediction each update restarts the history at slot 0. That slot still holds
    // the previous record, so fields missing from the update keep their last values.
    return this->mNetworkableInfo != nullptr && this->mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

template <class Derived>
void ItemComponent<Derived>::fillFirstRecord(UPDATE& record) const {
    if (Item* i = item()) fill(*i, record);
}

template <class Derived>
void ItemComponent<Derived>::fill(Item& i, UPDATE& record) {
    const Mat4& m = sampledTransformation(&i);
    // Row 3 of the matrix holds the translation, the same place placeObject writes it to.
    record.position = Vec3(m(3, 0), m(3, 1), m(3, 2));
    record.ownerId = i.getOwnerId();
    record.itemType = i.getItemType();
    record.enabled = i.isEnabled();
    record.team = i.getTeam();
}

// Sampled whatever the item's flags; "not equal", so a NaN always counts as changed. The record
// keeps the last one's time; every other field is the item's now (the last record's, without an
// item).
template <class Derived>
void ItemComponent<Derived>::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    if (Item* i = item()) {
        // fill leaves the time alone, and this ring slot still holds that of a much older sample.
        record.time = previous.time;
        fill(*i, record);
    } else {
        record = previous;
    }
    if (!sameVector(record.position, previous.position)) mask |= Derived::kPosition;
    if (record.ownerId != previous.ownerId) mask |= Derived::kOwner;
    // For a kit kItemType is 0, so a changed type raises no bit and is neither sent nor applied.
    if (record.itemType != previous.itemType) mask |= Derived::kItemType;
    if (record.enabled != previous.enabled) mask |= Derived::kEnabled;
    if (record.team != previous.team) mask |= Derived::kTeam;
}

template <class Derived>
void ItemComponent<Derived>::readPosition(io::BitStream& stream, UPDATE& record, unsigned int& mask) {
    Vec3 position;
    stream.readFullVector(position);
    // The vector has been taken from the stream before this test, so refusing it does not shift
    // the fields that follow.
    if (isFiniteVector(position)) {
        record.position = position;
    } else {
        formatError("%s", "position that is not finite refused");
        // With the bit gone, apply does not move the item, and the record keeps the position
        // copied from its predecessor.
        mask &= ~uint32_t(Derived::kPosition);
    }
}

// The position keeps the item's rotation (through a quaternion and back); the item is put in hand
// or away through its own interface (a kit's taking in hand is its own).
template <class Derived>
void ItemComponent<Derived>::apply(const UPDATE& record, unsigned int mask, bool) {
    Item* i = item();
    if (i == nullptr || mask == 0) return;
    if (mask & Derived::kPosition) {
        // Updates carry no rotation, so the item's present one is read first and put back together
        // with the new position.
        Quat rotation;
        Vec3 position;
        sampleTransformation(i, rotation, position);
        placeObject(i, rotation, record.position);
    }
    if (mask & Derived::kOwner) i->setOwnerId(record.ownerId);
    if (mask & Derived::kItemType) i->setItemType(record.itemType);
    if (mask & Derived::kEnabled) {
        // The flag goes through enable and disable instead of being stored, so the object can run
        // its own handling; an object without the interface is left as it is.
        auto* itf = static_cast<IItemObject*>(i->queryInterface(IID_IItemObject));
        if (itf != nullptr && record.enabled)
            itf->enable();
        else if (itf != nullptr)
            itf->disable();
    }
    if (mask & Derived::kTeam) i->setTeam(record.team);
}

// The template members are defined in this source file, so both kinds are instantiated here for
// the code that sees only the header's extern declarations.
template class ItemComponent<ItemNetworkable>;
template class ItemComponent<KitNetworkable>;

void ItemNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    if (mask & kPosition) stream.writeFullVector(record.position);
    // The cast keeps negative values intact across the wire: -1 travels as 0xFFFFFFFF and
    // readFields turns it back into -1.
    if (mask & kOwner) stream.writeUInt(static_cast<uint32_t>(record.ownerId), 32);
    if (mask & kItemType) stream.writeUInt(static_cast<uint32_t>(record.itemType), 32);
    if (mask & kEnabled) stream.writeBool(record.enabled);
    if (mask & kTeam) stream.writeUInt(static_cast<uint32_t>(record.team), 32);
}

void ItemNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const {
    if (mask & kPosition) readPosition(stream, record, mask);
    if (mask & kOwner) record.ownerId = static_cast<int32_t>(stream.readUInt(32));
    if (mask & kItemType) record.itemType = static_cast<int32_t>(stream.readUInt(32));
    if (mask & kEnabled) record.enabled = stream.readBool();
    if (mask & kTeam) record.team = static_cast<int32_t>(stream.readUInt(32));
}

void KitNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    if (mask & kPosition) stream.writeFullVector(record.position);
    // Kits save bits by sending owner + 1: -1 becomes 0 and 255 becomes 256, the bound. Together
    // with the team's 4 bits this takes 13 bits, where an item spends 64.
    if (mask & kOwner) writeShiftedRanged(stream, record.ownerId, kOwnerBound);
    if (mask & kEnabled) stream.writeBool(record.enabled);
    if (mask & kTeam) writeShiftedRanged(stream, record.team, kTeamBound);
}

void KitNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const {
    if (mask & kPosition) readPosition(stream, record, mask);
    if (mask & kOwner) {
        // A refused owner loses its bit, so the kit keeps the owner it has while the other fields
        // of the update still apply.
        if (!readShiftedRanged(stream, kOwnerBound, record.ownerId)) mask &= ~uint32_t(kOwner);
    }
    if (mask & kEnabled) record.enabled = stream.readBool();
    if (mask & kTeam) {
        if (!readShiftedRanged(stream, kTeamBound, record.team)) mask &= ~uint32_t(kTeam);
    }
}

template class NetworkableComponent<ItemNetworkable>;
template class NetworkableComponent<KitNetworkable>;

}  // namespace vosk::zarn::world
