/*
 * Turns changes in hit points into an armour's states, and from these come object messages, the
 * wreck's level of detail, an explosion and damage-effect children. setHitPoints, damage and heal
 * pass the new value to status before storing it, so status compares it with the old one. update
 * is the per-step driver: it settles the water flags first, then deals periodic damage through the
 * game server, refreshes the effects, and ages the collision list and the last hitter. The hit
 * setters and collision leave flags that the next update consumes. initMemory must run before an
 * armour is allocated, and closeMemory after the last one is deleted.
 */
#include "QVMaterialSystem/Module/Armor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

namespace {

// Hit points at or below this count as destroyed, and the setters store them as exactly 0, so tiny
// float remainders such as 0.0005 cannot keep an object alive.
constexpr float DestroyedLevel = 0.001f;
constexpr TemplateMessage MessageNoLongerCritical = 18;
constexpr TemplateMessage MessageCritical = 19;
constexpr TemplateMessage MessageDestroyed = 20;
// Seconds the last hitter is remembered, and that a collided object stays in the list.
constexpr float LastHitMemory = 2.0f;
constexpr float CollisionMemory = 1.0f;

// A null answer turns off damage, heal and the periodic damage, which all test it first.
IWorldGameServer* gameServer() { return currentGameServer(); }

bool isSoldierTemplate(const IObjectTemplate* t) { return t != nullptr && t->getClassID() == CID_QVSoldierTemplate; }

// The class factory's armours have no damage-effect levels.
const DamageEffectsMap& noDamageEffects() {
    // Gives mDamageEffects something to point at, so getEffect and playEffect can dereference it
    // without a null test.
    static const DamageEffectsMap none;
    return none;
}

}  // namespace

// ---- Memory --------------------------------------------------------------------------------------

void* Armor::operator new(size_t size) noexcept {
    // Since this operator is noexcept, a null result makes the new expression yield null without
    // running the constructor, and create relies on that.
    if (sMemoryPool == nullptr || size > sizeof(Armor)) {
        streamError() << "mem err";
        return nullptr;
    }
    return sMemoryPool->alloc(size);
}

void Armor::operator delete(void* block) {
    if (block == nullptr) return;
    if (sMemoryPool == nullptr) {
        streamError() << "mem err";
        return;
    }
    sMemoryPool->free(block);
}

void Armor::initMemory() {
    if (sMemoryPool == nullptr)
        sMemoryPool = createMemoryPool(int(sizeof(Armor)), int(sizeof(Armor)) * ArmorsPerChunk, false, 0);
}

// Armours deleted after this point find no pool and only report an error, so they have to be gone
// before it is called.
void Armor::closeMemory() {
    if (sMemoryPool != nullptr) sMemoryPool->release();
    sMemoryPool = nullptr;
}

// ---- Life ----------------------------------------------------------------------------------------

Armor::Armor() : mDamageEffects(&noDamageEffects()) { streamError() << "Not in use any more!"; }

IBase* Armor::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    auto* made = new Armor();
    if (made == nullptr) return nullptr;
    IBase* itf = made->queryInterface(iid);
    // The count starts at 1 and queryInterface adds none, so a successful caller owns that first
    // reference. For an unknown interface it is dropped here, which frees the armour.
    if (itf == nullptr) made->release();
    return itf;
}

int32_t Armor::release() {
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* Armor::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IArmor) return static_cast<IArmor*>(const_cast<Armor*>(this));
    return nullptr;
}

// ---- State ---------------------------------------------------------------------------------------

void Armor::status(float newHitPoints) {
    // The object's message handling can tell the armour's own messages by this.
    mSendingMessage = true;
    // Callers store the new value only after this method returns, so mHitPoints is still the old
    // one here and for any handler that reads it during the messages below.
    const float old = mHitPoints;
    if (newHitPoints <= DestroyedLevel) {
        // Set before the message and the explosion: should the blast hit this same object, damage
        // sees the flag and returns, so destruction does not start again from there.
        mDestroyed = true;
        mCriticalDamaged = true;
        const IObjectTemplate* t = mObject != nullptr ? mObject->mTemplate : nullptr;
        // The last hitter gets the credit for a destroyed vehicle. Soldiers are left out, and a
        // forgotten hitter (-1) is looked up like any other id and must yield a player to count.
        if (playerManager != nullptr && t != nullptr && !isSoldierTemplate(t))
            if (IGamePlayer* hitter = gamePlayerOf(playerManager->getPlayerFromId(mLastHitPlayer)))
                hitter->addVehicleDestroyed(t->getId());
        setUseDestroyedLod(true);
        if (mObject != nullptr) {
            mObject->handleMessage(MessageDestroyed, nullptr);
            // Explosion damage defaults to 0, so an armour blows up only once a value above the
            // threshold has been set.
            if (mExplosionDamage > DestroyedLevel && currentGame != nullptr)
                currentGame->handleExplosion(mObject->getAbsolutePosition(), mExplosionRadius, mExplosionMaterial,
                                             mExplosionDamage, mLastHitPlayer, nullptr, -1, -1, mExplosionForce,
                                             mObject, 1.0f, mLastHitCanTK, false);
        }
    } else if ((mCriticalDamage < old || old <= DestroyedLevel) && newHitPoints <= mCriticalDamage) {
        // Coming back from destroyed straight into critical. With critical damage 5, going from 10
        // to 4 or from 0 to 3 enters this branch, while 4 to 3 matches none and sends no second
        // message.
        if (old <= DestroyedLevel) setUseDestroyedLod(false);
        if (mObject != nullptr) mObject->handleMessage(MessageCritical, nullptr);
        mDestroyed = false;
        mCriticalDamaged = true;
        mDestroyedEffectChosen = false;
    } else if ((old <= mCriticalDamage || old <= DestroyedLevel) && newHitPoints > mCriticalDamage) {
        // Reached when the value rises above the critical level: with critical damage 5, both 4 to
        // 6 and 0 to 8 arrive here, but only the second has a destroyed level of detail to switch
        // off.
        if (old < DestroyedLevel) setUseDestroyedLod(false);
        if (mObject != nullptr) mObject->handleMessage(MessageNoLongerCritical, nullptr);
        mDestroyed = false;
        mCriticalDamaged = false;
        // Lets update call playEffect again, which stops once the effect for destruction has been
        // chosen.
        mDestroyedEffectChosen = false;
    }
    mSendingMessage = false;
}

// Works without a game server, unlike damage and heal. A destroyed armour accepts a value only if
// it can be repaired, and a value above the maximum raises the maximum with it.
void Armor::setHitPoints(float value) {
    if (mDestroyed && !mCanBeRepairedAndDestroyed) return;
    if (value <= DestroyedLevel) value = 0.0f;
    status(value);
    mHitPoints = value;
    if (value > mMaxHitPoints) mMaxHitPoints = value;
}

void Armor::damage(float amount) {
    if (mDestroyed || gameServer() == nullptr) return;
    float value = mHitPoints - amount;
    if (value <= DestroyedLevel) value = 0.0f;
    status(value);
    mHitPoints = value;
}

// Healing a destroyed armour revives it when repair is allowed; status then sends the critical or
// no-longer-critical message according to the healed value, which is capped at the maximum.
void Armor::heal(float amount) {
    if ((mDestroyed && !mCanBeRepairedAndDestroyed) || gameServer() == nullptr) return;
    float value = mHitPoints + amount;
    if (value > mMaxHitPoints) value = mMaxHitPoints;
    status(value);
    mHitPoints = value;
}

void Armor::setHpLostWhileCriticalDamage(float value) {
    if (!mDestroyed) mHpLostWhileCriticalDamage = value;
}

void Armor::setLastHitMaterialIndex(int material) {
    if (mDestroyed) return;
    mLastHitMaterialIndex = material;
    // Indices up to 15, -1 included, also replace the ground material; a higher index leaves the
    // earlier one in place.
    if (material <= 15) mLastGroundHitMaterialIndex = material;
    if (material == 1) {
        // A soldier is hit by water only while it swims.
        const IObjectTemplate* t = mObject != nullptr ? mObject->mTemplate : nullptr;
        if (isSoldierTemplate(t)) {
            // The cast result is kept even when it is null, so it is tried once per object; init
            // clears the flag when the armour gets another object.
            if (!mSoldierKnown) {
                mSoldier = dynamic_cast<SoldierFace*>(mObject);
                mSoldierKnown = true;
            }
            mHitWater = mSoldier != nullptr && mSoldier->isSwimming();
        } else {
            mHitWater = true;
        }
    }
}

void Armor::setLastHitPlayer(int playerId) {
    // An unknown hitter does not overwrite a known one; only the timer in update resets it to -1.
    // A new hit restarts the full two seconds.
    if (playerId == -1 || mDestroyed) return;
    mLastHitPlayer = playerId;
    mLastHitTimer = LastHitMemory;
}

bool Armor::getCollisionWithWater() {
    if (mInWater) return true;
    if (mObject == nullptr || geom::terrainBase == nullptr) return false;
    const Pos3& p = mObject->getAbsolutePosition();
    if (geom::terrainBase->getWaterLevel(p.x, p.z) > p.y) {
        // Kept so that later calls skip the water look-up, until the next update works the flag
        // out afresh.
        mInWater = true;
        return true;
    }
    return false;
}

// ---- Level of detail and effects -----------------------------------------------------------------

void Armor::setUseDestroyedLod(bool on) {
    if (mObject == nullptr) return;
    IObject* lod =
        internalFindFirstChildOfCID(mObject->getChild(), CID_LodObjectTemplate, CID_PlayerControlObjectTemplate);
    auto* levels = lod != nullptr ? static_cast<ILodObject*>(lod->queryInterface(IID_ILodObject)) : nullptr;
    ILodSelector* selector = levels != nullptr ? levels->getLodSelector() : nullptr;
    // The switch exists for this one selector class; with any other, or when a link of the chain
    // is missing, nothing changes.
    if (selector != nullptr && selector->getClassID() == CID_DistCompareLodSelector2) selector->setUseDestroyedLod(on);
}

const DamageEffects* Armor::getEffect(int level) const {
    const DamageEffectsMap& levels = *mDamageEffects;
    if (levels.empty()) return nullptr;
    if (level > 0) {
        // With levels 25, 50 and 100, level 30 gives the effects of 50, and level 101 gives none.
        // Each key is thus the upper end of a hit-point band.
        auto it = levels.lower_bound(level);
        return it != levels.end() ? it->second : nullptr;
    }
    auto it = levels.find(level);
    // Levels below 0 stand for the material that destroyed the object, so one without its own
    // entry falls back to the general entry at 0.
    if (it == levels.end()) it = levels.find(0);
    return it != levels.end() ? it->second : nullptr;
}

void Armor::playEffect() {
    if (mDamageEffects->empty()) return;
    int level;
    if (mHitPoints > DestroyedLevel) {
        // Rounding up keeps any remaining hit points at level 1 or more: 0.4 becomes 1, away from
        // the keys used for destruction.
        level = static_cast<int>(std::ceil(mHitPoints));
    } else {
        mDestroyedEffectChosen = true;
        // A last hit by material 4 gives level -4, but being in water overrides it with -1.
        // Without a recorded hit material the level is 0, even in water.
        level = mLastHitMaterialIndex == -1 ? 0 : mInWater ? -1 : -mLastHitMaterialIndex;
    }
    const DamageEffects* effects = getEffect(level);
    // The same entry means the shown effects still fit, so they are not restarted on every step.
    if (effects == mCurrentEffects) return;
    if (mCurrentEffects != nullptr && mObject != nullptr) {
        // Gathered first: destroying a child unlinks it from its siblings.
        std::vector<IObject*> shown;
        // Effects are found again by id among the current children, so one that has already ended
        // is simply not matched.
        for (IObject* child = mObject->getChild(); child != nullptr; child = child->getNextSibling())
            for (int i = 0; i < mActiveEffectCount; ++i)
                if (static_cast<int>(child->getId()) == mActiveEffectIds[i]) shown.push_back(child);
        for (IObject* child : shown) child->destroy();
    }
    mActiveEffectCount = 0;
    if (effects != nullptr && mObject != nullptr) {
        // The two lists are paired by index, and a surplus in the longer one is ignored.
        const size_t count = std::min(effects->templates.size(), effects->positions.size());
        for (size_t i = 0; i < count; ++i) {
            if (mActiveEffectCount == MaxActiveEffects) {
                streamError() << "can't have more then 32 damage Effects on the same damage level";
                continue;
            }
            const IObjectTemplate* t = effects->templates[i];
            IObject* made = t != nullptr ? t->createObject() : nullptr;
            if (made == nullptr) continue;
            auto* child = static_cast<IPlayerObject*>(made->queryInterface(IID_IPlayerObject));
            if (child == nullptr) {
                made->destroy();  // never attached, so nothing else would end it
                continue;
            }
            mActiveEffectIds[mActiveEffectCount++] = static_cast<int>(child->getId());
            mObject->addChild(child);
            Mat4 place = Mat4::getIdentity();
            place[12] = effects->positions[i].x;
            place[13] = effects->positions[i].y;
            place[14] = effects->positions[i].z;
            child->setRelativeTransformation(place);
            child->init();
            child->handleMessage(0, nullptr);
        }
    }
    mCurrentEffects = effects;
}

// ---- Update --------------------------------------------------------------------------------------

void Armor::givePeriodicDamage(const char* kind, float setting, float amount) {
    IWorldGameServer* server = gameServer();
    if (server == nullptr || mObject == nullptr) return;
    if (server->getDebugDamage()) {
        const IObjectTemplate* t = mObject->mTemplate;
        // The setting is only for this line; the amount is what is dealt, and the two differ when
        // the rate has been multiplied by elapsed time.
        streamWarning() << kind << setting << " : " << (t != nullptr ? t->getName() : std::string());
    }
    server->giveDamage(mObject, amount, -1, -1, -1, Pos3(0.0f, 0.0f, 0.0f), -1, false, true);
}

void Armor::periodicChecks() {
    if (mObject == nullptr || isSoldierTemplate(mObject->mTemplate)) return;
    if (mCriticalDamage >= mHitPoints && mHpLostWhileCriticalDamage != 0.0f)
        givePeriodicDamage("Critical damage : ", mHpLostWhileCriticalDamage,
                           mHpLostWhileCriticalDamage * mPeriodicTime);
    if (mHpLostWhileUpSideDown <= 0.01f) return;
    IPhysicsNode* node = mObject->getPhysicsNode();
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
        if (!mCollided) return;
    }
    // An object still moving without contact is not judged, so a vehicle rolling over in the air
    // takes no damage.
    if (!mCollided && !node->isSleeping()) return;
    if (geom::terrainBase == nullptr) return;
    const Mat4& m = mObject->getAbsoluteTransformation();
    Vec3 normal(0.0f, 1.0f, 0.0f);
    const float ground = geom::terrainBase->getHeightAndNormal(m[12], m[14], normal);
    const float radius = mObject->getBoundingRadius();
    const Vec3 up(m(1, 0), m(1, 1), m(1, 2));
    // The origin must be within two bounding radii of the ground. For unit vectors 0.3 is a tilt
    // of about 73 degrees from the ground normal, so lying on the side counts as well.
    if (m[13] - 2.0f * radius < ground && normal.dot(up) < 0.3f)
        givePeriodicDamage("Up side down damage : ", mHpLostWhileUpSideDown, mHpLostWhileUpSideDown * mPeriodicTime);
}

bool Armor::update(float deltaTime) {
    // A hit by water counts for this step, or for as long as the object lies still.
    mInWater = mHitWater;
    IPhysicsNode* node = mObject != nullptr ? mObject->getPhysicsNode() : nullptr;
    if (node == nullptr || !node->isSleeping()) mHitWater = false;

    // Below the water surface by the deep-water level.
    mInDeepWater = false;
    if (mObject != nullptr && geom::terrainBase != nullptr) {
        const Pos3& p = mObject->getAbsolutePosition();
        // At the default level 0 anything below the surface is in deep water. With water at 10, a
        // level of -2 requires a height under 8, and a level of 2 one under 12.
        if (p.y - mDeepWaterLevel < geom::terrainBase->getWaterLevel(p.x, p.z)) mInWater = mInDeepWater = true;
    }

    // Periodic damage, on the server only.
    if (!mDestroyed && gameServer() != nullptr) {
        mPeriodicTime += deltaTime;
        if (mPeriodicTime >= 1.0f) {
            periodicChecks();
            // The elapsed time has already been charged in full, so no remainder is carried: steps
            // of 0.3 reach 1.2, and a rate of 2 costs 2.4.
            mPeriodicTime = 0.0f;
        }
        if (mInWater && mDamageFromWater) {
            mWaterDamageTimer -= deltaTime;
            if (mWaterDamageTimer < 0.0f) {
                givePeriodicDamage("Water damage : ", mHpLostWhileDamageFromWater, mHpLostWhileDamageFromWater);
                mWaterDamageTimer = 1.0f;
            }
        } else {
            // Leaving the water restores the whole delay. With a delay of 5 the first damage comes
            // just after five seconds, then about one each second while the object stays in.
            mWaterDamageTimer = mWaterDamageDelay;
        }
        if (mInDeepWater && mDamageFromDeepWater) {
            mDeepWaterDamageTimer -= deltaTime;
            if (mDeepWaterDamageTimer < 0.0f) {
                givePeriodicDamage("DeepWater damage : ", mHpLostWhileDamageFromDeepWater,
                                   mHpLostWhileDamageFromDeepWater);
                mDeepWaterDamageTimer = 1.0f;
            }
        } else {
            mDeepWaterDamageTimer = mDeepWaterDamageDelay;
        }
    }

    // The effects of the current state.
    if (!mDestroyedEffectChosen) playEffect();

    // The collision list ages: only the oldest entry counts down, and what is left of the step
    // passes to the next.
    float carry = deltaTime;
    while (mColStart != mColEnd) {
        mColDelays[mColStart] -= carry;
        if (mColDelays[mColStart] >= 0.0f) break;
        // The overshoot is charged to the next entry: with 0.75 and 0.25 left, a step of 0.9
        // expires the first and leaves the second 0.1.
        carry = -mColDelays[mColStart];
        mColStart = (mColStart + 1) % ColSlots;
    }

    // The highest point since the last collision.
    if (!mCollided && mObject != nullptr) {
        const float height = mObject->getAbsolutePosition().y;
        if (height > mLastCollisionHeight) mLastCollisionHeight = height;
    }
    // Cleared only after periodicChecks and the height tracking have read it, so a collision
    // counts for a single update.
    mCollided = false;

    // The last hitter is forgotten.
    mLastHitTimer -= deltaTime;
    if (mLastHitTimer < 0.0f) {
        mLastHitTimer = 0.0f;
        mLastHitPlayer = -1;
        mLastHitCanTK = true;
    }
    return true;
}

void Armor::addColObject(IObject* object) {
    float pending = 0.0f;
    for (int i = mColStart; i != mColEnd; i = (i + 1) % ColSlots) pending += mColDelays[i];
    // Each slot holds only the time beyond the entries before it. If the first has 0.75 left, a
    // new one stores 0.25 and so expires one second from now.
    const float delay = CollisionMemory - pending;
    mColObjects[mColEnd] = object;
    mColDelays[mColEnd] = delay < 0.0f ? 0.0f : delay;
    mColEnd = (mColEnd + 1) % ColSlots;
    // Equal indices mean an empty list, so a full ring drops its oldest entry and holds at most
    // 15.
    if (mColEnd == mColStart) mColStart = (mColStart + 1) % ColSlots;
}

bool Armor::isInColList(IObject* object) const {
    // Expired slots keep their old pointers; walking only from start to end leaves them out, and
    // entries are compared by address without being dereferenced.
    for (int i = mColStart; i != mColEnd; i = (i + 1) % ColSlots)
        if (mColObjects[i] == object) return true;
    return false;
}

}  // namespace vosk::zarn::world
