// The soldier as a carrier: its numbered item slots, the item in hand and the switch to another
// one, the kit it takes up and drops as a whole and the kit parts that hang on its bones.
#include <cctype>
#include <string>
#include <vector>

#include "AI/TemplateLookup.h"
#include "AIKnowledge/AIObjectMaker.h"
#include "AIKnowledge/IAIObject.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

namespace {

// The lower-body flags of the poses that choose the raise state.
constexpr int kLowerBodyCrouching = 0x20;
constexpr int kLowerBodyLying = 0x40;
// The slot of a carried flag, which survives dropping the kit.
constexpr int kFlagSlot = 7;

IObject* carriedObject(ICompositeObject* node) {
    return node != nullptr ? static_cast<IObject*>(node->queryInterface(IID_IObject)) : nullptr;
}

IItemObject* asItemObject(const IObject* object) {
    return object != nullptr ? static_cast<IItemObject*>(object->queryInterface(IID_IItemObject)) : nullptr;
}

std::string carriedName(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr ? object->mTemplate->getName() : std::string();
}

ICompositeObject* asNode(IObject* object) {
    return object != nullptr ? static_cast<ICompositeObject*>(object->queryInterface(IID_ICompositeObject)) : nullptr;
}

// Takes the object out of whatever holds it.
void detachFromParent(IObject* object) {
    // An object without a parent is left as it is.
    if (IObject* parent = carriedObject(object->getParent())) parent->removeChild(asNode(object));
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void QVSoldier::updateAIObject() {
    // The AI object belongs to the root of the tree the soldier hangs in, so for a seated soldier
    // it is the root's that is updated. Without one nothing happens.
    if (IObject* root = getRootParent(this))
        if (qv::ai::IAIObject* ai = root->getAIObject()) ai->update();
}

IItemObject* QVSoldier::activeItemObject() const { return asItemObject(SoldierFace::getItem(mActiveItem)); }

IObject* QVSoldier::getWeaponFromId(int id) {
    // Slots hold object ids and this list holds the objects. An id with no match here means the
    // slot is out of date; the callers then treat it as empty or clear it.
    for (size_t i = 0; i < mWeapons.size(); ++i)
        if (mWeapons[i] != nullptr && static_cast<int>(mWeapons[i]->getId()) == id)
            return getWeapon(static_cast<int>(i));
    streamError() << "getWeaponFromId not found:" << id;
    return nullptr;
}

IObject* QVSoldier::getWeapon(int index) {
    if (index < 0 || index >= getNWeapons()) {
        streamError() << "getWeapon out of range, " << index << " size:" << getNWeapons();
        return nullptr;
    }
    return mWeapons[static_cast<size_t>(index)];
}

void QVSoldier::addPlayerInputObject(IPlayerObject* object) {
    if (object == nullptr) return;
    // An object is entered once, so a single removal is enough to take it out again.
    for (IPlayerObject* known : mPlayerInputObjects)
        if (known == object) return;
    mPlayerInputObjects.push_back(object);
}

void QVSoldier::removePlayerInputObject(IPlayerObject* object) {
    for (auto it = mPlayerInputObjects.begin(); it != mPlayerInputObjects.end(); ++it)
        if (*it == object) {
            // Erasing makes the iterator invalid, so the loop must end here.
            mPlayerInputObjects.erase(it);
            return;
        }
}

// ---- The item container -------------------------------------------------------------------------

bool QVSoldier::isAddItemOk(IPlayerObject* item, int slot) {
    IItemObject* asItem = asItemObject(item);
    if (asItem == nullptr) return false;
    // A slot outside 1 to size - 1, such as -1, means the item's own index. That index is then
    // checked in the same way, and slot 0 is not accepted for an item.
    if (slot < 1 || slot >= getInventorySize()) slot = asItem->getItemIndex();
    if (slot < 1 || slot >= getInventorySize()) {
        streamError() << "isAddItemOk(), wrong index:" << slot << " item:" << carriedName(item);
        return false;
    }
    // Whether the slot is free is answered here. addItem does not ask again and writes its id over
    // what is there, so a caller that cares has to ask first.
    return mItemSlots[static_cast<size_t>(slot)] == -1;
}

bool QVSoldier::addItem(IPlayerObject* item, int slot) {
    if (item == nullptr) return false;
    IItemObject* asItem = asItemObject(item);
    if (asItem == nullptr) {
        streamError() << "addItem(), not an item: " << carriedName(item);
        return false;
    }
    if (slot < 1 || slot >= getInventorySize()) slot = asItem->getItemIndex();
    if (slot < 1 || slot >= getInventorySize()) {
        streamError() << "addItem(), wrong index:" << slot << " item:" << carriedName(item);
        return false;
    }
    // From here on the slot refers to the item by id. getItem can find it just because addWeapon
    // below also puts the object in the list.
    mItemSlots[static_cast<size_t>(slot)] = static_cast<int>(item->getId());
    if (isPhysicsApart(this)) setPhysicsApart(item, true, true);
    addWeapon(item);
    // A new item starts put away. It becomes the item in hand through switchItem.
    asItem->disable();
    if (mOccupingPlayer != nullptr) asItem->setOwnerId(mOccupingPlayer->getId());
    if (mFirstPerson) setFirstPersonFov(item, mSoldierTemplate->get1pFov());
    updateAIObject();
    return true;
}

IPlayerObject* QVSoldier::getItem(int slot) {
    // An empty hand is -1, so callers may pass mActiveItem without a check: they get null and no
    // error is logged.
    if (slot <= 0 || slot >= getInventorySize()) return nullptr;
    const int id = mItemSlots[static_cast<size_t>(slot)];
    if (id == -1) return nullptr;
    IObject* item = getWeaponFromId(id);
    if (item == nullptr) {
        streamError() << "getItem() child not found";
        return nullptr;
    }
    return static_cast<IPlayerObject*>(item->queryInterface(IID_IPlayerObject));
}

// Takes the item out of its slot and out of the soldier's tree and returns it. This method does
// not touch mWeapons, and dropKit relies on that: it still finds the removed item there and puts
// it into the kit.
IPlayerObject* QVSoldier::removeItem(int slot) {
    if (slot < 1 || slot >= getInventorySize()) {
        streamError() << "removeItem() wrong index:" << slot;
        return nullptr;
    }
    const int id = mItemSlots[static_cast<size_t>(slot)];
    if (id == -1) return nullptr;
    IObject* item = getWeaponFromId(id);
    if (item == nullptr) {
        streamError() << "removeItem(): child not found";
        return nullptr;
    }
    if (item->getParent() != nullptr) removeChild(asNode(item));
    mItemSlots[static_cast<size_t>(slot)] = -1;
    if (IItemObject* asItem = asItemObject(item)) asItem->disable();
    // -1 is the value an item gets outside the first person view, as in switchItem.
    setFirstPersonFov(item, -1.0f);
    updateAIObject();
    return static_cast<IPlayerObject*>(item->queryInterface(IID_IPlayerObject));
}

IPlayerObject* QVSoldier::removeItem(IPlayerObject* item) {
    if (item == nullptr) return nullptr;
    // Compares objects, not names, so of two items of the same kind the right one is removed.
    for (int slot = 1; slot < getInventorySize(); ++slot)
        if (getItem(slot) == item) return removeItem(slot);
    return nullptr;
}

// ---- The item in hand ---------------------------------------------------------------------------

void QVSoldier::disableItem(signed char slot) {
    if (slot < 1 || slot >= getInventorySize()) {
        streamError() << "disableItem(), wrong index:" << int(slot);
        return;
    }
    // Unlike removeItem this keeps the id in the slot, so the item can be taken in hand again
    // later. The slot is emptied just when its object is no longer found.
    const int id = mItemSlots[static_cast<size_t>(slot)];
    if (id == -1) return;
    IObject* item = getWeaponFromId(id);
    if (item == nullptr) {
        mItemSlots[static_cast<size_t>(slot)] = -1;
        return;
    }
    if (item->getParent() != nullptr) removeChild(asNode(item));
    if (IItemObject* asItem = asItemObject(item)) asItem->disable();
}

// From here a wrong index is logged and the item in hand stays. The forced form below accepts such
// an index and puts the old item away.
void QVSoldier::enableItem(signed char slot) { switchItem(slot, false); }

void QVSoldier::enableItemForceNetwork(signed char slot) { switchItem(slot, true); }

// Checks the request, enables the new item, puts the old one away, then hangs the new one on the
// soldier and starts its raise animation. It changes nothing when the slot is already active or
// the lower body's state keeps items put away.
void QVSoldier::switchItem(signed char slot, bool network) {
    if (slot == mActiveItem) return;
    const int lowerFlags = mLowerBody.getCurrentStateFlags();
    if ((lowerFlags & LBItemPutAway) != 0) return;
    const int before = mActiveItem;
    const auto putAwayOld = [&] {
        // The range is checked because the active index can be -1 or another out-of-range number
        // taken from the network, which disableItem would log as an error.
        if (mActiveItem >= 1 && mActiveItem < getInventorySize()) disableItem(static_cast<signed char>(mActiveItem));
    };
    if (slot < 1 || slot >= getInventorySize()) {
        if (network) {
            // -1 is the network's word for no item: taken without a warning.
            if (slot != -1) streamWarning() << "enableItem(), wrong index??" << int(slot);
            putAwayOld();
            // An index that is out of range is stored as it is. With -1 the method ends just
            // below, with any other such number at the lookup, since getItem returns null for it.
            mActiveItem = slot;
        } else {
            streamError() << "enableItem(), wrong index:" << int(slot);
        }
    } else if (const int id = mItemSlots[static_cast<size_t>(slot)]; id != -1) {
        IObject* item = getWeaponFromId(id);
        if (item == nullptr) {
            mItemSlots[static_cast<size_t>(slot)] = -1;
        } else {
            // An object without the item interface cannot refuse: it is taken in hand.
            if (IItemObject* asItem = asItemObject(item); asItem != nullptr && !asItem->enable()) return;
            // The old item goes away after the new one has agreed to be enabled. In the other
            // order a refusal would leave the soldier with empty hands.
            putAwayOld();
            mActiveItem = slot;
        }
    }
    // A local call that changed nothing ends here. A network call goes on even then, so the item
    // in hand is set up again and its raise animation plays.
    if (mActiveItem == -1 || (!network && mActiveItem == before)) return;

    IObject* item = SoldierFace::getItem(mActiveItem);
    if (item == nullptr) return;
    // Items in slots are not necessarily in the soldier's tree, because disableItem takes them
    // out. One without a parent is made visible and added as a child.
    if (item->getParent() == nullptr) {
        item->updateFlags(0, OFIsDisabled);
        addChild(asNode(item));
    }
    setFirstPersonFov(item, mFirstPerson ? mSoldierTemplate->get1pFov() : -1.0f);

    // A firearm moves the soldier's eye to its template's place; any other item leaves the eye.
    mFovModifier = 1.0f;
    // The query gives null for a template of another class, and then the eye offset below is zero.
    const auto* firearmTemplate =
        item->mTemplate != nullptr
            ? static_cast<const FireArmsTemplate*>(item->getTemplate()->queryImplementation(CID_FireArmsTemplate))
            : nullptr;
    mFovPositionModifier =
        firearmTemplate != nullptr ? firearmTemplate->getSoldierCameraPosition() : Vec3(0.0f, 0.0f, 0.0f);

    // Lying is tested before crouching, so it wins if both flags are set.
    const char* raise = (lowerFlags & kLowerBodyLying) != 0       ? "Ub_LieRaiseWeapon"
                        : (lowerFlags & kLowerBodyCrouching) != 0 ? "Ub_CrouchRaiseWeapon"
                                                                  : "Ub_StandRaiseWeapon";
    // The state's name is the pose followed by the name of the item's template: a crouching
    // soldier raising an item named Rifle gets Ub_CrouchRaiseWeaponRifle. Renaming a template
    // therefore needs a state of the new name.
    setAnimationState(1, raise + carriedName(item), true);
    const int view = mFirstPerson ? 1 : 0;
    mUpperBody.updateState(0.0f, view, "");
    // The state is updated even without a skeleton, while the bones need one.
    if (mSkeleton != nullptr) mUpperBody.updateAnimations(*mSkeleton, view, -1);
}

void QVSoldier::selectBestLoadedWeapon() {
    GameObjectHost* host = GameObjectHost::get();
    const bool server = host != nullptr && host->isServer();
    // Away from the server, a soldier played by a remote player does not choose for itself.
    if (!server && mOccupingPlayer != nullptr && mOccupingPlayer->getIsRemote()) return;
    IObject* active = SoldierFace::getItem(mActiveItem);
    // While the item in hand is hidden no other is chosen. With an empty hand the choice goes on.
    if (active != nullptr && (active->getFlags() & OFIsDisabled) != 0) return;
    if ((mLowerBody.getCurrentStateFlags() & LBItemPutAway) != 0 || mKitId == -1) return;

    // Anything that is not a firearm counts as 0 rounds, so the search below passes it over.
    const auto totalAmmo = [](IObject* object) {
        auto* firearm = dynamic_cast<FireArms*>(object);
        return firearm != nullptr ? firearm->getTotalAmmo() : 0;
    };
    const int expPack = mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::ExpPack);
    // When this item runs out, slot 11 is asked for directly and the kit's list is not consulted.
    // This holds even if slot 11 is empty, and then nothing changes.
    if (active != nullptr && active->mTemplate != nullptr && expPack != -1 &&
        static_cast<int>(active->mTemplate->getId()) == expPack && totalAmmo(active) == 0) {
        enableItem(11);
        return;
    }
    // The kit is known by its id alone and may be registered in either of two grids, so the second
    // is searched when the first has no match.
    IObject* kit = objectManager != nullptr ? objectManager->getObjectFromGrid(static_cast<unsigned>(mKitId)) : nullptr;
    if (kit == nullptr && objectManager != nullptr)
        kit = objectManager->getObjectFromNoCollisionGrid(static_cast<unsigned>(mKitId));
    const auto* kitTemplate =
        kit != nullptr && kit->mTemplate != nullptr
            ? static_cast<const KitTemplate*>(kit->getTemplate()->queryImplementation(CID_KitTemplate))
            : nullptr;
    if (kitTemplate == nullptr) return;
    // The kit's list is an order of preference. With the list 3, 2, 1, an empty weapon in slot 3
    // and a loaded one in slot 2, slot 2 is taken and slot 1 is not looked at.
    for (int index : kitTemplate->getItemIndexList()) {
        if (index < 0 || index >= getInventorySize()) continue;
        const int id = mItemSlots[static_cast<size_t>(index)];
        if (id == -1) continue;
        // A slot whose item object no longer exists is passed over.
        IObject* item = SoldierFace::getWeaponFromId(id);
        if (item == nullptr || totalAmmo(item) == 0) continue;
        // The first loaded index is the choice; index 0 changes nothing.
        if (index > 0) enableItem(static_cast<signed char>(index));
        return;
    }
}

// ---- Kits and kit parts -------------------------------------------------------------------------

bool QVSoldier::pickupKit(IPlayerObject* kit) {
    if (kit == nullptr) return false;
    // One kit is carried at a time, and the old one has to give back its items before the new ones
    // are written into the same slots.
    if (mKitId != -1) dropKit();

    // Items go to their own slots and kit parts onto their bones; anything else stays in the kit
    // and the taking goes on with the next child. Each child is met once.
    std::vector<IObject*> children;
    // The children are collected first because the loop below moves them out of the kit. Once a
    // child is moved, its next sibling would no longer lead through the kit.
    for (IObject* child = carriedObject(kit->getChild()); child != nullptr;
         child = carriedObject(child->getNextSibling()))
        children.push_back(child);
    for (IObject* child : children) {
        auto* part = static_cast<IPlayerObject*>(child->queryInterface(IID_IPlayerObject));
        if (part != nullptr && asItemObject(child) != nullptr) {
            // The child leaves the kit before it joins the soldier, so it does not hang in two
            // places. Slot -1 lets the item choose its own index.
            kit->removeChild(asNode(child));
            addItem(part, -1);
        } else if (part != nullptr && templateClassOf(child) == CID_KitPartTemplate) {
            kit->removeChild(asNode(child));
            if (!addKitPart(part)) {
                streamError() << "Unable to add kitPart <" << carriedName(child) << "> to Soldier!";
                // Back into the kit, hidden, so that the part is not lost with the soldier.
                child->updateFlags(OFIsDisabled, 0);
                kit->addChild(asNode(child));
            }
        } else {
            streamError() << "Unknown part in kit!";
        }
    }

    if (GameObjectHost* host = GameObjectHost::get())
        if (const std::map<int32_t, std::string>* kits = host->getKits())
            for (const auto& [id, name] : *kits)
                if (sameNameIgnoringCase(name, carriedName(kit))) {
                    // The first kit whose name matches gives the menu id. With no match the former
                    // id stays.
                    mKitMenuId = id;
                    break;
                }

    // Must be set before selectBestLoadedWeapon below, which leaves at once while the id is -1.
    mKitId = static_cast<int>(kit->getId());
    IItemObject* kitItem = asItemObject(kit);
    if (kitItem != nullptr && mOccupingPlayer != nullptr) kitItem->setOwnerId(mOccupingPlayer->getId());

    if (IObject* root = getRootParent(this))
        if (qv::ai::IAIObject* ai = root->getAIObject()) {
            ai->update();
            const auto* kitTemplate =
                kit->mTemplate != nullptr
                    ? static_cast<const KitTemplate*>(kit->getTemplate()->queryImplementation(CID_KitTemplate))
                    : nullptr;
            // The AI's record of a kit type is filled from the first soldier that takes up such a
            // kit with an AI object at its root. Later ones find it filled and skip this.
            if (kitTemplate != nullptr && qv::ai::KitTemplateByType::instance != nullptr)
                if (qv::ai::AIKitFiller* aiKit =
                        qv::ai::KitTemplateByType::instance->getTemplate(kitTemplate->getKitType());
                    aiKit != nullptr && !aiKit->isFilled())
                    aiKit->initFromObject(ai);
        }

    // The order decides what ends up in hand: slot 2 comes first, then the best loaded weapon, and
    // slot 3 is asked for last. A slot that is empty or whose item refuses leaves the choice
    // before it standing.
    enableItem(2);
    selectBestLoadedWeapon();
    setDefaultAnimationStates();
    enableItem(3);

    // While it is carried, the kit itself is parked at the origin and disabled. dropKit gives it a
    // real place again.
    kit->setAbsolutePosition(Pos3(0.0f, 0.0f, 0.0f));
    if (kitItem != nullptr) kitItem->disable();
    for (IObject* weapon : mWeapons)
        if (auto* firearm = dynamic_cast<FireArms*>(weapon)) firearm->setFakeFire(false);
    return true;
}

bool QVSoldier::dropKit() {
    IObject* kit = nullptr;
    if (mKitId != -1 && objectManager != nullptr) {
        kit = objectManager->getObjectFromGrid(static_cast<unsigned>(mKitId));
        if (kit == nullptr) kit = objectManager->getObjectFromNoCollisionGrid(static_cast<unsigned>(mKitId));
    }
    // Without the kit object there is nothing to put the items into, so slots, weapons and kit id
    // all stay as they are.
    if (kit == nullptr) {
        updateAIObject();
        return false;
    }

    // The item in hand is taken out of the soldier's tree first. It is still in mWeapons, so the
    // loop below moves it into the kit with the others.
    if (mActiveItem != -1 && SoldierFace::getItem(mActiveItem) != nullptr) removeItem(mActiveItem);
    for (int slot = 0; slot < getInventorySize(); ++slot)
        if (slot != kFlagSlot) mItemSlots[static_cast<size_t>(slot)] = -1;

    // A carried flag stays with the soldier; every other weapon goes back into the kit.
    IObject* flag = nullptr;
    for (IObject* weapon : mWeapons) {
        if (weapon == nullptr) continue;
        if (templateClassOf(weapon) == CID_FlagTemplate) {
            flag = weapon;
            continue;
        }
        detachFromParent(weapon);
        kit->addChild(asNode(weapon));
    }
    // Clearing the list destroys no object, since it holds plain pointers and the weapons now hang
    // in the kit. The flag is entered again afterwards.
    mWeapons.clear();
    if (flag != nullptr) mWeapons.push_back(flag);

    // Each id is searched from the first child again, because moving the part before it has
    // changed the chain of siblings. A missing part is logged and the rest still go back.
    for (int id : mKitPartIds) {
        IObject* part = carriedObject(getChild());
        while (part != nullptr && static_cast<int>(part->getId()) != id) part = carriedObject(part->getNextSibling());
        if (part == nullptr) {
            streamError() << "kitpart not found connected to soldier, objectId:" << id;
            continue;
        }
        if (!removePart(static_cast<IPlayerObject*>(part->queryInterface(IID_IPlayerObject))))
            streamError() << "kitpart not found connected to soldier: " << carriedName(part);
        part->updateFlags(OFIsDisabled, 0);
        // removePart has already taken the part out of the soldier's tree. This covers a part that
        // was a child but was not found among the bound ones.
        detachFromParent(part);
        kit->addChild(asNode(part));
    }
    mKitPartIds.clear();

    // The kit lies at the soldier's feet with its up axis along the ground's normal.
    Mat4 m = getAbsoluteTransformation();
    if (geom::terrainBase != nullptr) {
        Vec3 normal(0.0f, 1.0f, 0.0f);
        // The kit takes the terrain's height under the soldier, not the soldier's own, so it
        // reaches the ground even when dropped in mid-air. Without terrain it keeps the soldier's
        // place and axes.
        m(3, 1) = geom::terrainBase->getHeightAndNormal(m(3, 0), m(3, 2), normal);
        m(1, 0) = normal.x, m(1, 1) = normal.y, m(1, 2) = normal.z;
    }
    const Vec3 right(m(0, 0), m(0, 1), m(0, 2));
    const Vec3 up(m(1, 0), m(1, 1), m(1, 2));
    // Forward is made from the old right axis and the new up axis, then right from up and forward,
    // so up stays on the normal and the others are at right angles to it. On flat ground right
    // (1,0,0) and up (0,1,0) give forward (0,0,1), and right comes out unchanged.
    const Vec3 forward = crossProduct(right, up);
    const Vec3 newRight = crossProduct(up, forward);
    m(2, 0) = forward.x, m(2, 1) = forward.y, m(2, 2) = forward.z;
    m(0, 0) = newRight.x, m(0, 1) = newRight.y, m(0, 2) = newRight.z;

    IItemObject* kitItem = asItemObject(kit);
    if (kitItem != nullptr) kitItem->enable();
    kit->setAbsoluteTransformation(m);
    if (kitItem != nullptr) kitItem->setOwnerId(-1);

    // Cleared before the AI update, so the AI object is updated when the soldier no longer has a
    // kit.
    mKitId = -1;
    updateAIObject();
    mActiveItem = -1;
    return true;
}

// Hangs one kit part on its bone and notes its id for dropKit. On false the id is not noted, and
// pickupKit puts the part back into the kit.
bool QVSoldier::addKitPart(IPlayerObject* part) {
    if (part == nullptr || templateClassOf(part) != CID_KitPartTemplate) return false;
    if (mOccupingPlayer != nullptr) {
        GameObjectHost* host = GameObjectHost::get();
        if (auto* kitPart = dynamic_cast<KitPart*>(part))
            kitPart->setTeam(host != nullptr ? host->getTeam(mOccupingPlayer) : 0);
    } else {
        streamDebug() << "kit parts are added to a soldier without a player";
    }
    // The first argument of updateFlags is the flags to set, the second those to clear. In first
    // person the part is hidden, in other views it is shown.
    if (mFirstPerson)
        part->updateFlags(OFIsDisabled, 0);
    else
        part->updateFlags(0, OFIsDisabled);
    const auto* partTemplate =
        static_cast<const KitPartTemplate*>(part->getTemplate()->queryImplementation(CID_KitPartTemplate));
    if (partTemplate == nullptr ||
        !addPart(part, static_cast<short>(partTemplate->getBoneNameIndex()), partTemplate->getCopyLinksCount()))
        return false;
    // Noted after addPart has succeeded, so dropKit does not look for parts that were not bound.
    mKitPartIds.push_back(static_cast<int>(part->getId()));
    return true;
}

bool QVSoldier::addPart(IPlayerObject* part, short boneNameIndex, int partKind) {
    if (part == nullptr) return false;
    // The name index is turned into a bone of this soldier's skeleton once, and the result is
    // stored with the part. Without a skeleton the bone is -1 and the part is refused before
    // anything has changed.
    const int bone = mSkeleton != nullptr ? mSkeleton->getBoneIndex(boneNameIndex) : -1;
    if (bone < 0) {
        streamError() << "addKitPart: " << carriedName(part) << " bone not found: \""
                      << anim::BoneManager::getInstance().getBoneName(boneNameIndex) << '"';
        return false;
    }
    addChild(part);
    // The child link and this entry belong together: removePart searches this list and undoes
    // both. A part added as a child without an entry would not be found there.
    mBoundParts.push_back({part, bone, partKind});
    return true;
}

bool QVSoldier::removePart(IPlayerObject* part) {
    if (part == nullptr) return false;
    // A part that is not in the list gives false and stays where it is, even if it is a child of
    // the soldier.
    for (auto it = mBoundParts.begin(); it != mBoundParts.end(); ++it)
        if (it->part == part) {
            removeChild(part);
            mBoundParts.erase(it);
            return true;
        }
    return false;
}

}  // namespace vosk::zarn::world
