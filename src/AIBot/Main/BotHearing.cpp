// The bot hears the movement and the gunfire of objects of other sides: whether it hears an
// emitter now, the emitters it remembers in the order it evaluates them again, and the list of
// them the behaviours read.
#include <algorithm>
#include <new>

#include "AI/IAITimer.h"
#include "AIBot/Main/BotHearing.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
namespace bot_hearing {

constexpr const char* kPath = "AIBot/BotMain";
// A bot is deaf this long after its own shot, and a weapon is heard this long after its shot.
constexpr float kShotSoundTime = 3.0f;
// A silent emitter is forgotten this long after it fell silent.
constexpr float kForgetSilentAfter = 30.0f;

float now() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }
double updateTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }

Information* resolve(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

IPIMobile* mobileOf(Information* information) {
    return information != nullptr ? static_cast<IPIMobile*>(information->getPlugIn(IPTMobile)) : nullptr;
}

// Where the emitter's object stands; the information's last place once the object is gone.
zarn::Vec3 positionOf(Information* information) {
    AIObject* object = information->getAIObject();
    zarn::world::IObject* placed = object != nullptr ? object->getObject() : nullptr;
    return placed != nullptr ? zarn::Vec3(placed->getAbsolutePosition()) : zarn::Vec3(information->getPosition());
}

}  // namespace bot_hearing
}  // namespace

AI_POOL_DEFINE(Bot::SoundEmittingObject, 64, MemoryPool::kNoLimit);

void BotMain::checkHearingInvariant() const {
    if (m_hearingMemCheckQueue.size() != m_hearingMemHelperMap.size())
        reportAIAssertion(bot_hearing::kPath, __LINE__, "m_hearingMemCheckQueue.size() == m_hearingMemHelperMap.size()",
                          "");
}

bool BotMain::soundPerceptionCalculation(unsigned int, Information* emitter) {
    using namespace bot_hearing;
    const float time = now();
    // An emitter must be known.
    if (emitter == nullptr) {
        reportAIAssertion(kPath, __LINE__, "enemyInfo", "");
        return false;
    }
    IPIMobile* emitterMobile = mobileOf(emitter);
    if (emitterMobile == nullptr) return false;
    // So must the hearer's equipment.
    Information* hearer = equipmentInformation();
    if (hearer == nullptr) {
        reportAIAssertion(kPath, __LINE__, "botInfo", "");
        return false;
    }
    IPIMobile* hearerMobile = mobileOf(hearer);
    auto* armament = static_cast<IPIArmament*>(emitter->getPlugIn(IPTArmament));
    if (hearerMobile == nullptr || armament == nullptr) return false;
    // A hearer that cannot move has a speed ratio of 0.
    const float maxSpeed = hearerMobile->getMaxSpeed();
    const float speedRatio = maxSpeed > 0.0f ? hearerMobile->getSpeedMagnitude() / maxSpeed : 0.0f;
    // Deaf after its own shot.
    if (time - m_timeOfLastFire < kShotSoundTime) return false;
    // The distance between hearer and emitter.
    const zarn::Vec3 from(hearer->getPosition());
    const zarn::Vec3 distanceVector = from - positionOf(emitter);
    const float distance = distanceVector.getMagnitude();
    // Movement and the last shot.
    float movementRadius = emitterMobile->getSoundSphereRadius();
    float fireRadius = 0.0f;
    if (Weapon* weapon = armament->getLastFiredWeapon())
        if (time - weapon->getTimeOfFiring() < kShotSoundTime && weapon->getTemplate() != nullptr)
            fireRadius = weapon->getTemplate()->soundSphereRadius;
    // A crouching or lying soldier is heard only while it fires.
    if (emitter->isOfType(ITSoldier)) {
        AIObject* object = emitter->getAIObject();
        const int pose = object != nullptr ? object->getSoldierPose() : SPNone;
        if (pose == SPCrouching || pose == SPLying) movementRadius = 0.0f;
    }
    // Out of both radii nothing is heard.
    if (std::max(movementRadius, fireRadius) < distance) return false;
    // One draw on every call that comes this far: heard when it exceeds (1 - max(f, 1)) x P.
    const float radiusMax = emitterMobile->getSoundSphereRadiusMax();
    const float d = radiusMax > 0.0f ? distance / radiusMax : 1.0f;
    const float probability =
        hearerMobile->getHearingProbabilityMax() * d + hearerMobile->getHearingProbabilityMin() * (1.0f - d);
    const float u = hearing::randomGenerator().getUniform();
    return u > (1.0f - std::max(speedRatio, 1.0f)) * probability;
}

void BotMain::event_soundEmitter(unsigned int handle) {
    using namespace bot_hearing;
    // The emitter must be known and mobile.
    checkHearingInvariant();
    Information* emitter = resolve(handle);
    if (emitter == nullptr || mobileOf(emitter) == nullptr) {
        checkHearingInvariant();
        return;
    }
    // An emitter remembered already is evaluated by the hearing update.
    const auto [entry, added] = m_hearingMemHelperMap.emplace(handle, m_hearingMemCheckQueue.end());
    if (!added) {
        checkHearingInvariant();
        return;
    }
    // Remembered only when heard at first contact.
    if (!soundPerceptionCalculation(handle, emitter)) {
        m_hearingMemHelperMap.erase(entry);
        checkHearingInvariant();
        return;
    }
    const float time = now();
    auto* record = new (std::nothrow) SoundEmittingObject(handle, positionOf(emitter), true, time);
    if (record == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        m_hearingMemHelperMap.erase(entry);
        checkHearingInvariant();
        return;
    }
    emitter->setTime(time, 0.5f);
    entry->second = m_hearingMemCheckQueue.emplace(m_hearingMemCheckQueue.end(), time, record);
    // The hearing records stay consistent.
    checkHearingInvariant();
}

void BotMain::updateHearingMemory(const double& budget) {
    using namespace bot_hearing;
    // A hearer without equipment hears nothing, but its silent emitters still age.
    const double deadline = updateTime() + budget;
    checkHearingInvariant();
    if (equipmentInformation() == nullptr) reportAIAssertion(kPath, __LINE__, "equipment", "");
    // Each entry at most once, front first; an evaluated one goes to the back.
    const float time = now();
    for (size_t left = m_hearingMemCheckQueue.size(); left > 0 && updateTime() < deadline; --left) {
        const HearingQueue::iterator front = m_hearingMemCheckQueue.begin();
        SoundEmittingObject* record = front->second;
        Information* emitter = resolve(record->handle);
        bool keep = true;
        if (emitter == nullptr || mobileOf(emitter) == nullptr) {
            keep = false;
        } else if (soundPerceptionCalculation(record->handle, emitter)) {
            record->heard = true;
            record->time = time;
            record->position = positionOf(emitter);
            emitter->setTime(time, 0.5f);
        } else if (record->heard) {
            record->heard = false;
            record->time = time;
        } else if (time - record->time > kForgetSilentAfter) {
            keep = false;
        }
        if (!keep) {
            m_hearingMemHelperMap.erase(record->handle);
            m_hearingMemCheckQueue.erase(front);
            delete record;
            continue;
        }
        front->first = time;
        m_hearingMemCheckQueue.splice(m_hearingMemCheckQueue.end(), m_hearingMemCheckQueue, front);
    }
    // The heard list is rebuilt from the queue.
    checkHearingInvariant();
    m_soundEmittingEnemyObjects.clear();
    for (const auto& [queued, record] : m_hearingMemCheckQueue) m_soundEmittingEnemyObjects.push_back(record);
}

}  // namespace vosk::qv::ai
