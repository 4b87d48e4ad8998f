// The soldier's template messages: fire, alternate fire and reload of the item in hand, the item
// keys, the parachute and the mark of the vehicle just left; and what the med and repair packs do
// when they are fired.
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/IAnimatedBundle.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

namespace {

// The messages the soldier reads.
enum : int {
    kFire = 6,
    kAltFire = 7,
    kReload = 8,
    // The item keys must stay consecutive from here to kItemKey8: the slot is looked up by
    // subtracting kItemKey1 from the message.
    kItemKey1 = 9,
    kItemKey4 = 12,
    kItemKey8 = 16,
    kOpenParachute = 17,
    kDestroyed = 20,
    kVehicleLeftExpired = 21,
};
// The slots of the detonator and of the charges and mines the repair pack disarms.
constexpr signed char kDetonatorSlot = 11;
constexpr int kExpPackSlot = 4;
constexpr int kLandmineSlot = 5;
// Objects that take part in the packs' searches.
constexpr uint32_t kPackTargetFlag = 0x2000000;
// The repair pack's first best distance.
constexpr float kNoRepairCandidate = 9999800320.0f;

// The -2 for a missing object or template differs from the -1 of an unset special template, so the
// two do not compare equal.
int templateIdOf(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr ? static_cast<int>(object->mTemplate->getId()) : -2;
}

IArmor* ownArmor(const IObject* object) { return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor)); }

// Destroyed armour does not count as wounded, so the packs cannot bring it back.
bool isWounded(const IArmor* armor) {
    return armor != nullptr && !armor->isDestroyed() && armor->getHitPoints() < armor->getMaxHitPoints();
}

// Left squared to spare the root; callers must compare it with a squared range.
float packDistanceSquared(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

const FireArmsTemplate* firearmTemplateOf(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr
               ? static_cast<const FireArmsTemplate*>(object->getTemplate()->queryImplementation(CID_FireArmsTemplate))
               : nullptr;
}

// The object itself or its nearest ancestor that is a player-control object.
IPlayerControlObject* controllingObject(const IObject* object) {
    for (const IObject* o = object; o != nullptr;
         o = o->getParent() != nullptr ? static_cast<IObject*>(o->getParent()->queryInterface(IID_IObject)) : nullptr)
        if (auto* pco = static_cast<IPlayerControlObject*>(o->queryInterface(IID_IPlayerControlObject))) return pco;
    return nullptr;
}

}  // namespace

// The order of the tests sets the priority. The destroyed message gets through even to a dead
// soldier, who ignores everything else. The parachute is handled before the put-away test and so
// opens while the item is away, but only from the parachute fall state.
void QVSoldier::handleMessage(TemplateMessage message, IPlayer* player) {
    if (message == kDestroyed) {
        Bundle::handleMessage(message, player);
        return;
    }
    if (mIsDead) return;
    if (message == kOpenParachute) {
        if (mLowerBody.getCurrentState() == mSoldierTemplate->getState(QVSoldierTemplate::LbParachuteFall))
            setIsParachuting(true);
        return;
    }
    if ((mLowerBody.getCurrentStateFlags() & LBItemPutAway) != 0) return;
    // Both values are reset before the item message is handled, so afterwards a value other than
    // -1 comes from a pack used by this message.
    mHealStatus = -1.0f;
    mRepairStatus = -1.0f;
    handleItemMessage(message, player);
}

// Sorts the message into item keys, the expiry of the left vehicle and the three uses of the item
// in hand; the rest goes to the base class. It calls itself once, when alternate fire on the
// detonator is turned into key 4.
void QVSoldier::handleItemMessage(TemplateMessage message, IPlayer* player) {
    // Item keys are ignored while the current item is firing or recoiling.
    const bool maySwitch = isNotFireingOrHaveRecoil() && mRecoilCount == 0;
    const int expPackId = mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::ExpPack);
    const auto isTemplate = [](const IObject* object, int id) { return id != -1 && templateIdOf(object) == id; };

    if (message >= kItemKey1 && message <= kItemKey8 && message != kItemKey4) {
        static const signed char kSlotOfKey[] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Key message 11, for example, gives index 2 and so slot 3.
        if (maySwitch) enableItem(kSlotOfKey[message - kItemKey1]);
        return;
    }
    if (message == kItemKey4) {
        if (!maySwitch) return;
        // Slot 4 is tried first and the item then in hand is examined, because that decides the
        // rest: if it is something other than the explosive pack, the detonator's slot is taken
        // instead.
        enableItem(4);
        // Without the explosive pack in hand the detonator is taken.
        if (IObject* inHand = getItem(mActiveItem); inHand != nullptr && !isTemplate(inHand, expPackId))
            enableItem(kDetonatorSlot);
        return;
    }
    if (message == kVehicleLeftExpired) {
        mExitedFromVehicle = nullptr;
        return;
    }
    if (message != kFire && message != kAltFire && message != kReload) {
        Bundle::handleMessage(message, player);
        return;
    }

    IObject* item = getItem(mActiveItem);
    // With no item, or a disabled one, the message is dropped.
    if (item == nullptr || (item->getFlags() & OFIsDisabled) != 0) return;
    auto* firearm = FireArms::of(item);
    bool passOn = true;
    bool takeDetonator = false;
    if (message == kFire) {
        const auto firstCount = [&]() -> int {
            if (firearm == nullptr || firearm->getAmmo().empty()) return 0;
            return firearm->getAmmo().front();
        };
        const FireArmsTemplate* itemTemplate = firearmTemplateOf(item);
        // The template's reload time, cut to a whole number, is the count the first ammo entry
        // must exceed before a pack is applied: 2.9 becomes 2, so 3 rounds are needed.
        const int spareRounds = itemTemplate != nullptr ? static_cast<int>(itemTemplate->getReloadTime()) : 0;
        if (isTemplate(item, mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::Detonator))) {
            if (firearm != nullptr && firearm->isReadyToUseFire()) {
                IObject* charges = getItem(kExpPackSlot);
                auto* expPack = FireArms::of(charges);
                // The charges belong to the explosive pack, not to the detonator, so the pack in
                // its slot is asked to set them off even though it is not in hand.
                if (expPack != nullptr && isTemplate(charges, expPackId))
                    expPack->detonateProjectiles();
                else
                    formatError("%s", "ExpPack NotFound!");
            }
        } else if (isTemplate(item, mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::MedPack))) {
            // The fire message reaches the pack only if somebody was healed, so a use without
            // effect is not fired. With too few rounds passOn stays true and the pack handles the
            // message by itself.
            if (firstCount() > spareRounds) passOn = useMedPack();
        } else if (isTemplate(item, mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::RepairPack))) {
            if (firstCount() > spareRounds) passOn = useRepairPack();
        }
    } else if (message == kAltFire) {
        auto* asItem = static_cast<IItemObject*>(item->queryInterface(IID_IItemObject));
        // An item that does not offer IItemObject counts as ready.
        if (asItem == nullptr || asItem->isReadyToUse()) {
            if (isTemplate(item, expPackId)) {
                // Alternate fire on the explosive pack means changing to the detonator, so the
                // pack itself must not see the message.
                passOn = false;
                takeDetonator = true;
            } else if (isTemplate(item, mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::Detonator))) {
                // The way back from the detonator: key 4 brings the explosive pack to hand again,
                // under the same switching rules as the key itself.
                handleItemMessage(kItemKey4, player);
                return;
            }
        }
    }

    if (passOn) item->handleMessage(message, player);
    if (takeDetonator) enableItem(kDetonatorSlot);

    if (message == kFire) {
        // The item is fetched again, since handling the message may have changed what is in hand.
        // The empty-weapon animation is played in first person, for a weapon that has a magazine,
        // has no round in its first ammo entry and is not reloading.
        IObject* inHand = getItem(mActiveItem);
        auto* weapon = FireArms::of(inHand);
        const FireArmsTemplate* weaponTemplate = firearmTemplateOf(inHand);
        if (weapon != nullptr && weaponTemplate != nullptr && mFirstPerson &&
            weapon->getTimeToReloadFinished() <= 0.0f && weaponTemplate->getMagSize() > 0 &&
            (weapon->getAmmo().empty() || weapon->getAmmo().front() <= 0))
            if (auto* animated = static_cast<IAnimatedBundle*>(inHand->queryInterface(IID_IAnimatedBundle)))
                animated->setAnimationState("WeaponOutOfAmmo" + inHand->mTemplate->getName());
    } else if (message == kReload && firearm != nullptr && firearm->startedReloading()) {
        if ((mLowerBody.getCurrentStateFlags() & 0x40) != 0) {
            float a = -1.0f, b = -1.0f, c = -1.0f;
            mLowerBody.getCurrentState(a, b, c);
            // Outside first person a non-zero first value ends the handling here, so neither the
            // reload animation nor the sway reset below takes place.
            if (!mFirstPerson && a != 0.0f) return;
            setAnimationState(1, "Ub_LieReload", true);
        } else {
            setAnimationState(1, "Ub_StandReload", true);
        }
        mPitchSway = 0.0f;
        mTurnSway = 0.0f;
    }
}

// Heals the first wounded soldier of the same template found in range, not the nearest one, and
// falls back to the user himself. Returns true only if a heal was applied, which is what lets the
// caller pass the fire message on.
bool QVSoldier::useMedPack() {
    if (mOccupingPlayer == nullptr || objectManager == nullptr) return false;
    const float distance = mSoldierTemplate->getHealDistance();
    std::vector<IObject*> nearby;
    ObjectFlagPredicator targets(kPackTargetFlag);
    objectManager->getObjectsFromGrid(getAbsolutePosition(), distance, nearby, &targets);
    const int ownTemplate = templateIdOf(this);
    for (IObject* object : nearby) {
        if (object == this || templateIdOf(object) != ownTemplate) continue;
        // The exact distance is tested here, so the result does not depend on how closely the grid
        // search keeps to its radius.
        if (packDistanceSquared(object->getAbsolutePosition(), getAbsolutePosition()) > distance * distance) continue;
        IArmor* armor = ownArmor(object);
        if (!isWounded(armor)) continue;
        auto* target = dynamic_cast<SimpleObject*>(object);
        if (target == nullptr) continue;
        // Healing is damage with a negative sign. The status is read afterwards and so shows the
        // new condition: 80 of 100 hit points gives 0.8.
        target->handleDamage(-mSoldierTemplate->getHealFactor());
        mHealStatus = armor->getHitPoints() / armor->getMaxHitPoints();
        return true;
    }
    IArmor* armor = ownArmor(this);
    if (!isWounded(armor)) return false;
    handleDamage(-mSoldierTemplate->getSelfHealFactor());
    mHealStatus = armor->getHitPoints() / armor->getMaxHitPoints();
    return true;
}

// The pose chooses between two uses: in pose 1 it disarms one charge or mine and does not repair,
// in the others it repairs one vehicle. As with the med pack, the result tells the caller whether
// to pass the fire message on.
bool QVSoldier::useRepairPack() {
    if (mOccupingPlayer == nullptr || objectManager == nullptr) return false;
    const bool crouching = getPose() == 1;
    const float repairDistance = mSoldierTemplate->getRepairDistance();
    const float disarmDistance = mSoldierTemplate->getDisarmMinesDistance();
    std::vector<IObject*> nearby;
    ObjectFlagPredicator targets(kPackTargetFlag);
    // One search serves both uses, so it takes the larger of the two distances; the loop then
    // applies the limit that belongs to each.
    objectManager->getObjectsFromGrid(getAbsolutePosition(), std::max(repairDistance, disarmDistance), nearby,
                                      &targets);
    const int chargeId = mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::ExpPackProjectile);
    const int mineId = mSoldierTemplate->getSpecialTemplateId(QVSoldierTemplate::LandmineProjectile);

    IArmor* best = nullptr;
    float bestDistance = kNoRepairCandidate;
    float bestRadius = 0.0f;
    for (IObject* object : nearby) {
        if (object == this || object->mTemplate == nullptr || object->mTemplate->getClassID() == CID_QVSoldierTemplate)
            continue;
        const float d2 = packDistanceSquared(object->getAbsolutePosition(), getAbsolutePosition());
        const float radius = object->getBoundingRadius();
        if (crouching) {
            const int id = templateIdOf(object);
            const bool charge = chargeId != -1 && id == chargeId;
            // An id of -1 means that the template is not set, and such an id must match nothing.
            if (!charge && (mineId == -1 || id != mineId)) continue;
            // The object's own radius is added to the reach, so large objects can be reached from
            // their edge: radius 2 and distance 3 allow 5 between the centres, compared as 25.
            if (d2 > (radius + disarmDistance) * (radius + disarmDistance)) continue;
            // The charge's round goes back to the pack or the mines it came from.
            IObject* source = getItem(charge ? kExpPackSlot : kLandmineSlot);
            // The round is returned only if the slot holds a hand firearm; the projectile is reset
            // in either case.
            if (source != nullptr && source->mTemplate != nullptr &&
                source->mTemplate->getClassID() == CID_HandFireArmsTemplate)
                if (auto* firearm = FireArms::of(source)) firearm->reloadAmmo(1);
            if (auto* projectile = dynamic_cast<Projectile*>(object)) projectile->resetProjectile();
            return true;
        }
        IArmor* armor = ownArmor(object);
        // The armour may sit on a part of the vehicle, so the team is read from the nearest
        // player-control object above it. Team 0 and the soldier's own team are accepted.
        IPlayerControlObject* vehicle = controllingObject(object);
        if (armor == nullptr || vehicle == nullptr || (vehicle->getTeam() != 0 && vehicle->getTeam() != mTeam))
            continue;
        if (d2 > (radius + repairDistance) * (radius + repairDistance) || !isWounded(armor)) continue;
        // The first candidate is always taken; a later one must be both nearer and no larger in
        // radius. A nearer object of radius 3 therefore does not displace one of radius 2.
        if ((best == nullptr || d2 < bestDistance) && (best == nullptr || radius <= bestRadius)) {
            best = armor;
            bestDistance = d2;
            bestRadius = radius;
        }
    }
    if (best == nullptr) return false;
    best->heal(mSoldierTemplate->getHealFactor());
    // The status is measured from the critical damage up, not from zero: with a maximum of 100, a
    // critical value of 20 and 60 hit points it is 40 / 80, or 0.5.
    const float range = best->getMaxHitPoints() - best->getCriticalDamage();
    // An armour whose critical damage is its maximum shows as whole, not as a division by zero.
    mRepairStatus = range > 0.0f ? (best->getHitPoints() - best->getCriticalDamage()) / range : 1.0f;
    return true;
}

// A call that changes nothing returns at once, so the animations are not restarted. The state bit
// and mIsParachuting change together, and do so even when there is no parachute part or physics
// node to act on.
void QVSoldier::setIsParachuting(bool on) {
    const bool parachuting = (mStateBits & SBParachuting) != 0;
    if (parachuting == on) return;
    mStateBits = static_cast<uint16_t>(on ? (mStateBits | SBParachuting) : (mStateBits & ~SBParachuting));
    mIsParachuting = on;
    IPhysicsNode* node = getPhysicsNode();
    if (mParachutePart == nullptr || node == nullptr) return;
    if (on) {
        node->setDrag(mSoldierTemplate->getParachuteDrag());
        mParachutePart->updateFlags(0, OFIsDisabled);
        if (auto* animated = static_cast<IAnimatedBundle*>(mParachutePart->queryInterface(IID_IAnimatedBundle)))
            animated->setAnimationState("OpenParachute");
        setAnimationState(0, "Lb_ParachuteOpen", false);
        setAnimationState(1, "Ub_ParachuteOpen", false);
        return;
    }
    const auto* simpleTemplate =
        static_cast<const SimpleObjectTemplate*>(getTemplate()->queryImplementation(CID_SimpleObjectTemplate));
    // Landing puts back the drag of the soldier's own template, or 0 without one; otherwise the
    // parachute's drag would go on slowing him.
    node->setDrag(simpleTemplate != nullptr ? simpleTemplate->getDrag() : 0.0f);
    mParachutePart->updateFlags(OFIsDisabled, 0);
    setAnimationState(0, mIsDead ? "Lb_ParachuteDeadHitGround" : "Lb_ParachuteHitGround", false);
    setAnimationState(1, mIsDead ? "Ub_ParachuteDeadHitGround" : "Ub_ParachuteHitGround", false);
}

// The vehicle is remembered until the message posted here comes back to handleItemMessage, which
// clears the pointer.
void QVSoldier::setExitedFromVehicle(IObject* vehicle) {
    if (objectManager != nullptr) objectManager->postMessage(this, kVehicleLeftExpired, 2.0f);
    mExitedFromVehicle = vehicle;
}

// The upper body's trigger takes precedence. For a soldier attached to a parent, the legs' trigger
// is left out altogether.
int QVSoldier::getSoundTrigger() {
    const int upper = mUpperBody.getSoundTrigger();
    if (getParent() != nullptr) return upper;
    return upper != 0 ? upper : mLowerBody.getSoundTrigger();
}

}  // namespace vosk::zarn::world
