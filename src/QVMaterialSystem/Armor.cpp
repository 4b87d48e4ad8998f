/*
 * Changes an armour's hit points and reports critical and destroyed transitions to its object,
 * keeps a timed list of recent collisions, and allocates armours from a shared pool.
 * setHitPoints(), damage() and heal() work out the new value, pass it to status() and only then
 * store it, since status() needs the old value to see a crossing. update() expires collision
 * entries and raises the recorded height unless a collision was reported. initMemory() has to run
 * before the first armour is created.
 */
#include "QVMaterialSystem/Armor.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/WorldObject/IObject.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "REZudizUruruz/IGameServer.h"

namespace vosk::zarn::world {

namespace {

constexpr float DestroyedLevel = 0.001f;
// Armours per chunk of the pool.
constexpr int ArmorsPerChunk = 128;

bool onGameServer() { return qv::game != nullptr && qv::game->queryInterface(qv::IID_IGameServer) != nullptr; }

}  // namespace

// Because this operator is noexcept, a null result makes the new expression skip the constructor
// and yield null, which the creator has to check.
void* Armor::operator new(size_t size) noexcept {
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

void Armor::closeMemory() {
    if (sMemoryPool != nullptr) sMemoryPool->release();
    sMemoryPool = nullptr;
}

int32_t Armor::release() {
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* Armor::queryInterface(uint32_t iid) const {
    // The reference count is not raised for the returned pointer.
    if (iid == IID_IBase || iid == IID_IArmor) return static_cast<IArmor*>(const_cast<Armor*>(this));
    return nullptr;
}

void Armor::status(float newHitPoints) {
    // The object's message handling can tell the armour's own messages by this.
    mSendingMessage = true;
    const float old = mHitPoints;
    if (newHitPoints <= DestroyedLevel) {
        mDestroyed = true;
        mCriticalDamaged = true;
        // Sent after the flags are set, so the handler already sees a destroyed armour, though
        // getHitPoints() still gives the old value. The old value is not tested here: another call
        // with a destroyed value sends 20 again.
        if (mObject != nullptr) mObject->handleMessage(20, nullptr);
    } else if ((mCriticalDamage < old || old <= DestroyedLevel) && newHitPoints <= mCriticalDamage) {
        // With a critical level of 3, going from 5 to 2 or from 0 to 2 lands here; 2 to 1 does
        // not, as no level is crossed. The handler runs before the flags change and still reads
        // the old state.
        if (mObject != nullptr) mObject->handleMessage(19, nullptr);
        mDestroyed = false;
        mCriticalDamaged = true;
    } else if ((old <= mCriticalDamage || old <= DestroyedLevel) && newHitPoints > mCriticalDamage) {
        // With the same level of 3, going from 2 to 5 or from 0 to 5 lands here, again with the
        // old flags visible to the handler.
        if (mObject != nullptr) mObject->handleMessage(18, nullptr);
        mDestroyed = false;
        mCriticalDamaged = false;
    }
    mSendingMessage = false;
}

void Armor::setHitPoints(float value) {
    if (mDestroyed && !mCanBeRepairedAndDestroyed) return;
    if (value <= DestroyedLevel) value = 0.0f;
    status(value);
    mHitPoints = value;
    if (value > mMaxHitPoints) mMaxHitPoints = value;
}

void Armor::damage(float amount) {
    if (mDestroyed || !onGameServer()) return;
    float value = mHitPoints - amount;
    // Damage of 12 to 10 points gives -2, which becomes 0 and takes the destroyed case.
    if (value <= DestroyedLevel) value = 0.0f;
    status(value);
    mHitPoints = value;
}

void Armor::heal(float amount) {
    if ((mDestroyed && !mCanBeRepairedAndDestroyed) || !onGameServer()) return;
    // A repairable armour can come back from 0: healed by 5 with a critical level of 3, it sends
    // message 18 and clears both flags.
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
    // Indices up to 15 count as ground, 1 included. A later hit with 20 changes only the last hit
    // and keeps the ground material.
    if (material <= 15) mLastGroundHitMaterialIndex = material;
    if (material == 1) mHitWater = true;
}

bool Armor::update(float deltaTime) {
    // The collision list ages: only the oldest entry counts down, and what is left of the step
    // passes to the next.
    float carry = deltaTime;
    while (mColStart != mColEnd) {
        // With delays 0.3 and 0.5 and a step of 0.4, the first entry reaches -0.1 and is dropped;
        // the remaining 0.1 leaves the second at 0.4.
        mColDelays[mColStart] -= carry;
        if (mColDelays[mColStart] >= 0.0f) break;
        carry = -mColDelays[mColStart];
        mColStart = (mColStart + 1) % ColSlots;
    }
    if (!mCollided && mObject != nullptr) {
        const float height = mObject->getAbsolutePosition().y;
        if (height > mLastCollisionHeight) mLastCollisionHeight = height;
    }
    mCollided = false;
    return true;
}

void Armor::addColObject(IObject* object) {
    float pending = 0.0f;
    for (int i = mColStart; i != mColEnd; i = (i + 1) % ColSlots) pending += mColDelays[i];
    // Delays are relative to the entry before, so the new one gets what is missing to one second:
    // with 0.6 pending it waits 0.4 more. A sum above 1 would give a negative delay, hence the
    // clamp.
    const float delay = 1.0f - pending;
    mColObjects[mColEnd] = object;
    mColDelays[mColEnd] = delay < 0.0f ? 0.0f : delay;
    mColEnd = (mColEnd + 1) % ColSlots;
    // Equal indices mean an empty list, so when the end catches up with the start the oldest entry
    // is given up.
    if (mColEnd == mColStart) mColStart = (mColStart + 1) % ColSlots;
}

bool Armor::isInColList(IObject* object) const {
    for (int i = mColStart; i != mColEnd; i = (i + 1) % ColSlots)
        if (mColObjects[i] == object) return true;
    return false;
}

}  // namespace vosk::zarn::world
