/*
 * Applies received network state to a soldier and moves items in and out of its hands. Slots hold
 * object ids, which getItem resolves through the weapons list, so an item must be in that list to
 * be found. Being carried means being a child of the soldier object, and selecting a slot detaches
 * the old item before it attaches the new one. State bits are refreshed on reading and spread to
 * the setters on writing.
 */
#include "Engine/WorldObject/SoldierFace.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

// Casts sideways to the object's other base, so it gives null when the complete object is not an
// IObject.
IObject* SoldierFace::soldierObject() const { return dynamic_cast<IObject*>(const_cast<SoldierFace*>(this)); }

void SoldierFace::networkForceAnimationState(int part, int state) {
    if (part != 0 && part != 1) return;
    // Sampled before the state changes, because only a difference between the two readings starts
    // or stops climbing.
    const bool climbingBefore = (mLowerBody.getCurrentStateFlags() & LBClimbing) != 0;
    setAnimationState(part, state);
    const bool climbingAfter = (mLowerBody.getCurrentStateFlags() & LBClimbing) != 0;
    if (!climbingBefore && climbingAfter) startClimbing();
    if (climbingBefore && !climbingAfter) stopClimbing();
}

// ---- Items --------------------------------------------------------------------------------------

void SoldierFace::setInventorySize(int size) {
    // Slot 0 is allocated but setItem and getItem refuse it, so a size of 12 gives eleven usable
    // slots.
    mItemSlots.assign(static_cast<size_t>(size < 1 ? 1 : size), -1);
    mActiveItem = -1;
}

void SoldierFace::reportMissingItem() { streamError() << "getItem() child not found"; }

bool SoldierFace::setItem(int slot, IObject* item) {
    if (slot < 1 || slot >= getInventorySize()) return false;
    if (item == nullptr) {
        mItemSlots[static_cast<size_t>(slot)] = -1;
        return true;
    }
    mItemSlots[static_cast<size_t>(slot)] = static_cast<int>(item->getId());
    // Clearing a slot or overwriting its id leaves the earlier item in this list.
    if (getWeaponFromId(static_cast<int>(item->getId())) != item) mWeapons.push_back(item);
    return true;
}

void SoldierFace::putSlotAway(signed char slot) {
    if (slot < 1 || slot >= getInventorySize()) {
        streamError() << "disableItem(), wrong index:" << int(slot);
        return;
    }
    IObject* item = getItem(slot);
    // An item without a parent is already put away, and one carried by another object is left
    // there.
    if (item == nullptr || item->getParent() == nullptr) return;
    if (IObject* self = soldierObject(); self != nullptr && item->getParent() == self)
        self->removeChild(dynamic_cast<ICompositeObject*>(item));
}

void SoldierFace::selectSlotOnly(signed char slot) {
    if (slot == mActiveItem) return;
    if (mLowerBody.getCurrentStateFlags() & LBItemPutAway) return;
    const int old = mActiveItem;
    if (slot != -1 && (slot < 1 || slot >= getInventorySize()))
        streamWarning() << "enableItem(), wrong index??" << int(slot);
    // An index outside the slots (-1 included) still becomes the active index; an empty slot
    // leaves the active item as it is.
    if (slot < 1 || slot >= getInventorySize() || getItem(slot) != nullptr) {
        // The range check keeps an old index of -1 from being reported as an error. Going from
        // slot 3 to -1 detaches item 3, then stores -1.
        if (old >= 1 && old < getInventorySize()) putSlotAway(static_cast<signed char>(old));
        mActiveItem = slot;
    }
    if (mActiveItem == -1) return;
    // The active item is shown and carried by the soldier.
    IObject* item = getItem(mActiveItem);
    IObject* self = soldierObject();
    if (item == nullptr || self == nullptr || item->getParent() != nullptr) return;
    item->updateFlags(0, OFIsDisabled);
    if (auto* child = dynamic_cast<ICompositeObject*>(item)) self->addChild(child);
}

// ---- State bits ---------------------------------------------------------------------------------

uint16_t SoldierFace::getStateBits() {
    refreshStateBits();
    return mStateBits;
}

void SoldierFace::setStateBits(uint16_t bits) {
    setIsParachuting((bits & SBParachuting) != 0);
    setIsZoomed((bits & SBZoomed) != 0);
    setInhibtAltFire((bits & SBInhibitAltFire) != 0);
    // For bits 0x0520 the zoom bit is set and the count is 0x0500 >> 8 = 5.
    mRecoilCount = (bits & kRecoilMask) >> kRecoilShift;
    // Stored last, so the received word stands whatever the setters did to the bits.
    mStateBits = bits;
}

}  // namespace vosk::zarn::world
