// The bot's memory of what it and its crew mates have seen: sightings filed by time, the budgeted
// check that traces to remembered objects again, shares every confirmation with the crew and
// forgets what stays unseen, the lists of spotted enemies and neutral units, and the figures of
// the fire coming at the bot.
#include <algorithm>
#include <iterator>

#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotSensing.h"
#include "AIBot/Main/BotVisionMemory.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
namespace vision_memory {

constexpr const char* kPath = "AIBot/BotMain";
// World objects with this flag move: they are traced by the memory check.
constexpr uint32_t kDynamicFlag = 0x2000000u;
// Measured in game time from the moment the record became lost, and applied to dynamic objects
// only. Lost at 100, such a record survives a failed check at 160, since 60 is not above 60, and
// goes at the next failed one.
constexpr float kForgetAfter = 60.0f;
constexpr float kSphereFactor = 0.75f;
constexpr unsigned int kVisibleColour = 0xff0000u;
constexpr unsigned int kBlockedColour = 0x0000ffu;

float now() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }
// Measures the budget, while now() stamps records. Without a timer it stays at 0, so a positive
// budget never ends the check pass early.
double updateTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }

// Records keep handles rather than pointers, so an object that has gone shows up here as null;
// every caller tests for that.
Information* resolve(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

zarn::world::IObject* worldObjectOf(Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? object->getObject() : nullptr;
}

// The sight line is clear.
bool clearLine(const zarn::Pos3& eye, const zarn::Pos3& target, const std::vector<IAIObject*>& ignore, bool coarse) {
    IAIEnvironment* environment = IAIEnvironment::instance;
    // Without an environment nothing can block, so the line counts as clear.
    return environment == nullptr ||
           !environment->collideLineWithWorld(eye, target, ignore, coarse, kSphereFactor, true);
}

}  // namespace vision_memory
}  // namespace

AI_POOL_DEFINE(Bot::SpottedObject, 64, MemoryPool::kNoLimit);

// ---- helpers shared with the vision sweep ----

IAIObject* vision::relatedObject(Information* candidate, int side) {
    auto* unit = candidate != nullptr ? static_cast<IPIUnit*>(candidate->getPlugIn(IPTUnit)) : nullptr;
    if (unit == nullptr) return nullptr;
    // The relation runs both ways: a soldier leads to its vehicle, a vehicle to its occupier. If
    // the vehicle does not expose its soldier the result is null, so its hull can still block the
    // line to the soldier inside.
    if (candidate->isOfType(ITSoldier)) {
        Information* vehicle = vision_memory::resolve(unit->getOccupiedObject(side));
        auto* vehicleUnit = vehicle != nullptr ? static_cast<IPIUnit*>(vehicle->getPlugIn(IPTUnit)) : nullptr;
        return vehicleUnit != nullptr && vehicleUnit->hasExposedSoldier() ? vehicle->getAIObject() : nullptr;
    }
    if (!unit->hasExposedSoldier()) return nullptr;
    Information* occupier = vision_memory::resolve(unit->getOccupier(side));
    return occupier != nullptr ? occupier->getAIObject() : nullptr;
}

bool vision::sphereInFrustum(const zarn::Frustum& frustum, const zarn::Pos3& centre, float radius) {
    // Plane normals point outwards, so a positive distance is outside. With radius 2, a centre 1.5
    // outside a plane still passes and one 2.5 outside fails. A sphere near a corner of the cone
    // can pass every plane without touching the cone, which costs only a needless trace.
    for (const zarn::Plane& plane : frustum.mWorldPlanes)
        if (plane.distance(centre) > radius) return false;
    return true;
}

bool vision::tracedCoarsely(Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    if (object == nullptr || IBotManager::instance == nullptr) return false;
    Bot* bot = IBotManager::instance->getBot(object);
    // Higher levels mean less detail. Objects without a bot are traced finely.
    return bot != nullptr && bot->getLodLevel() > BLLFull;
}

// ---- sightings ----

bool BotMain::shareSighting(unsigned int handle, const zarn::Vec3& offset, unsigned int index, Information* information,
                            bool leaveOutSelf) {
    // The seats are listed by the primary object, so a bot whose equipment is a secondary object
    // first goes up to its primary, by way of the information its own side holds on it. Everyone
    // is then told from there: the primary first, then its secondary objects.
    Information* equipment = equipmentInformation();
    AIObject* equipmentObject = equipment != nullptr ? equipment->getAIObject() : nullptr;
    Information* reporter = nullptr;
    if (equipmentObject != nullptr) {
        if (equipmentObject->isPrimary()) {
            reporter = equipment;
        } else if (AIObject* primary = equipmentObject->getPrimaryObject()) {
            reporter = vision_memory::resolve(primary->getInformation(m_side));
        }
    }
    AIObject* reporterObject = reporter != nullptr ? reporter->getAIObject() : nullptr;
    if (reporterObject == nullptr) {
        reportAIAssertion(vision_memory::kPath, __LINE__, "primary", "");
        return false;
    }
    bool reachedSelf = false;
    auto tell = [&](AIObject* seat) {
        // Seats without a bot are passed over.
        Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBot(seat) : nullptr;
        if (bot == nullptr) return;
        if (bot == this) {
            // Set even when the bot itself is left out, so the result says whether this bot is
            // among the seats, not whether it was told.
            reachedSelf = true;
            if (leaveOutSelf) return;
        }
        bot->event_SpottedEnemyObject(handle, offset, index, information);
    };
    tell(reporterObject);
    int iterator = 0;
    for (AIObject* seat = reporterObject->getFirstSecondaryObject(iterator); seat != nullptr;
         seat = reporterObject->getSecondaryObject(iterator)) {
        Information* seatInformation = vision_memory::resolve(seat->getInformation(m_side));
        if (seatInformation == nullptr || seatInformation->getAIObject() == nullptr) break;
        tell(seatInformation->getAIObject());
    }
    return reachedSelf;
}

// Runs on each bot that is told of a sighting. The information's time is renewed on every call,
// but the bot's own record changes only when it is new or was lost.
void BotMain::event_SpottedEnemyObject(unsigned int handle, const zarn::Vec3& offset, unsigned int index,
                                       Information* information) {
    if (information == nullptr) return;
    const float time = vision_memory::now();
    // The information and its secondary objects are current.
    information->setTime(time);
    if (AIObject* object = information->getAIObject()) {
        int iterator = 0;
        for (AIObject* part = object->getFirstSecondaryObject(iterator); part != nullptr;
             part = object->getSecondaryObject(iterator)) {
            Information* partInformation = vision_memory::resolve(part->getInformation(m_side));
            if (partInformation == nullptr) break;
            partInformation->setTime(time);
        }
    }
    // The world position is computed once, from the object's transformation at this moment, so it
    // stays where the object was seen while the local offset keeps its meaning as the object
    // moves.
    auto place = [&](SpottedObject& record) {
        record.localOffset = offset;
        record.sensePointIndex = index;
        record.lost = false;
        record.worldPosition = zarn::transformPosition(offset, information->getTransformation());
    };
    // The index maps a handle to its iterator in the time-ordered memory; the two must change
    // together.
    auto found = m_visionMemoryIndex.find(handle);
    // A new record.
    if (found == m_visionMemoryIndex.end()) {
        auto* memory = new (std::nothrow) VisionMemoryObject(handle);
        // Either allocation can fail: the memory object's own, or that of the record inside it.
        // Nothing has been filed yet, so deleting the memory object is all the undoing needed.
        if (memory == nullptr || memory->getRecord() == nullptr) {
            delete memory;
            zarn::streamError() << "AI::Allocation failed";
            return;
        }
        place(*memory->getRecord());
        // Iterators of the memory stay valid while other entries come and go, which is what lets
        // the index store them.
        m_visionMemoryIndex.emplace(handle, m_visionMemory.emplace(time, memory));
        return;
    }
    // A lost record is filed again as seen now; one that is not lost stays as it is.
    SpottedObject* record = found->second->second->getRecord();
    if (!record->lost) return;
    place(*record);
    refileRemembered(found->second, time);
}

// The record belongs to the memory: the pointer survives refiling, which moves only the map node,
// but not forgetting or clearing.
Bot::SpottedObject* BotMain::getSpottedObjectFromHandle(unsigned int handle) {
    auto found = m_visionMemoryIndex.find(handle);
    return found != m_visionMemoryIndex.end() ? found->second->second->getRecord() : nullptr;
}

// ---- filing ----

void BotMain::refileRemembered(VisionMemory::iterator entry, float time) {
    // The resume point must not stay on an entry that is about to leave its place, or the next
    // pass would continue from the wrong end of the memory.
    if (m_memoryResume == entry) ++m_memoryResume;
    // A key cannot be changed in place; taking the node out and putting it back avoids a new
    // allocation and leaves the record where it is.
    auto node = m_visionMemory.extract(entry);
    node.key() = time;
    const unsigned int handle = node.mapped()->getRecord()->getHandle();
    // The game time does not go back: the record goes to the end, behind those of its time.
    const bool atEnd = m_visionMemory.empty() || std::prev(m_visionMemory.end())->first <= time;
    // The hint at the end makes the usual insertion constant in time; the plain insertion keeps
    // the order should a later time already be filed. The index has to take the new iterator
    // either way.
    m_visionMemoryIndex[handle] =
        atEnd ? m_visionMemory.insert(m_visionMemory.end(), std::move(node)) : m_visionMemory.insert(std::move(node));
}

void BotMain::forgetRemembered(VisionMemory::iterator entry) {
    if (m_memoryResume == entry) ++m_memoryResume;
    VisionMemoryObject* memory = entry->second;
    // The handle is read from the record, so the index entry goes before the memory object is
    // deleted.
    m_visionMemoryIndex.erase(memory->getRecord()->getHandle());
    m_visionMemory.erase(entry);
    delete memory;
}

void BotMain::clearVisionMemory() {
    for (auto& [time, memory] : m_visionMemory) delete memory;
    m_visionMemory.clear();
    m_visionMemoryIndex.clear();
    // Clearing invalidates the old resume point; the end makes the next pass begin at the front.
    // The spotted lists are emptied as well because they point at records just deleted.
    m_memoryResume = m_visionMemory.end();
    m_spottedEnemyObjects.clear();
    m_spottedNeutralUnits.clear();
}

// ---- the memory update ----

void BotMain::updateMemory(const double& budget) {
    // Hearing takes a tenth of the budget on top.
    updateHearingMemory(budget * 0.1);
    // The check pass.
    const double start = vision_memory::updateTime();
    if (!m_visionMemory.empty()) {
        Information* equipment = equipmentInformation();
        if (equipment == nullptr) {
            reportAIAssertion(vision_memory::kPath, __LINE__, "equipment", "Bot has no equipment");
        } else {
            // Slot 0 is the bot's own equipment for the whole pass; slots 1 and 2 are filled anew
            // for each object traced.
            std::vector<IAIObject*> ignore{equipment->getAIObject(), nullptr, nullptr};
            // Elements 12 to 14 hold the translation. Without a player the identity puts the eye
            // at the origin.
            const zarn::Mat4& camera =
                m_player != nullptr ? m_player->getCameraTransformation() : zarn::Mat4::getIdentity();
            const zarn::Pos3 eye(camera[12], camera[13], camera[14]);
            // One round from where the last pass stopped: the records checked are filed again
            // behind those still to come, so each is checked at most once.
            for (size_t left = m_visionMemory.size(); left > 0 && !m_visionMemory.empty(); --left) {
                if (m_memoryResume == m_visionMemory.end()) m_memoryResume = m_visionMemory.begin();
                // Advanced before the check, because the check either refiles or erases this
                // entry.
                const VisionMemory::iterator entry = m_memoryResume++;
                checkRememberedObject(entry, eye, ignore);
                // Tested after the check, so even a budget of zero gets one record checked per
                // update and the round still moves on.
                if (vision_memory::updateTime() - start >= budget) break;
            }
        }
    }
    // The lists: records of the bot's own side are forgotten. The lists' nodes are kept for the
    // next rebuild.
    m_spareListNodes.splice(m_spareListNodes.end(), m_spottedEnemyObjects);
    // The lists must be rebuilt after the check pass: it may have deleted records they still point
    // at.
    m_spareListNodes.splice(m_spareListNodes.end(), m_spottedNeutralUnits);
    auto append = [this](std::list<SpottedObject*>& list, SpottedObject* record) {
        if (m_spareListNodes.empty()) {
            list.push_back(record);
            return;
        }
        // Moves one node over without allocating; the pointer it carries is stale and is
        // overwritten at once. With five spare nodes and three records, two stay spare.
        list.splice(list.end(), m_spareListNodes, m_spareListNodes.begin());
        list.back() = record;
    };
    for (auto entry = m_visionMemory.begin(); entry != m_visionMemory.end();) {
        SpottedObject* record = entry->second->getRecord();
        Information* information = vision_memory::resolve(record->getHandle());
        // Left out of both lists but not removed here; the record's next check finds no world
        // object and forgets it.
        if (information == nullptr) {
            ++entry;
            continue;
        }
        const int side = information->getSide();
        if (side == m_side) {
            // Taken before the erasure, which invalidates only the erased iterator.
            const auto next = std::next(entry);
            forgetRemembered(entry);
            m_memoryResume = next;
            entry = next;
            continue;
        }
        append(side != 0 ? m_spottedEnemyObjects : m_spottedNeutralUnits, record);
        ++entry;
    }
    // The fire coming in.
    updateIncomingFire();
}

bool BotMain::checkRememberedObject(VisionMemory::iterator entry, const zarn::Pos3& eye,
                                    std::vector<IAIObject*>& ignore) {
    using namespace vision_memory;
    SpottedObject& record = *entry->second->getRecord();
    const unsigned int handle = record.getHandle();
    const float time = now();
    // A gone object is forgotten.
    Information* information = resolve(handle);
    zarn::world::IObject* placed = worldObjectOf(information);
    if (placed == nullptr) {
        forgetRemembered(entry);
        return false;
    }
    AIObject* object = information->getAIObject();
    // Whether the object can be in view: dynamic objects and soldiers inside the vision frustum.
    const bool dynamic = (placed->getFlags() & kDynamicFlag) != 0;
    const bool soldier = information->isOfType(ITSoldier);
    // A static object that is no soldier is never traced here, so its first check marks it lost
    // and the second forgets it, unless a new sighting comes between. Objects outside the cone
    // count as unseen in the same way.
    const bool inView =
        (dynamic || soldier) && m_visionFrustum != nullptr &&
        vision::sphereInFrustum(*m_visionFrustum, information->getPosition(), placed->getBoundingRadius());
    const bool coarse = vision::tracedCoarsely(information);
    unsigned int reportedIndex = kNoHandle;
    bool visible = false;
    zarn::Pos3 target = information->getPosition();
    zarn::Vec3 offset(0.0f, 0.0f, 0.0f);
    // Up to three sight lines.
    if (inView) {
        ignore[1] = object;
        ignore[2] = vision::relatedObject(information, m_side);
        IAIEnvironment* environment = IAIEnvironment::instance;
        // Test 1: the object's position, or a soldier's body centre when traced coarsely.
        if (!soldier) {
            visible = clearLine(eye, target, ignore, coarse);
        } else if (coarse) {
            // The only test a coarsely traced soldier gets. A lying one is aimed at 0.7 below its
            // origin, and that offset is what gets remembered and shared.
            sensing::soldierHack_getSoldierCentre(target, offset, object);
            visible = clearLine(eye, target, ignore, coarse);
        }
        // Test 2: the point remembered.
        if (!visible && !coarse) {
            if (!soldier) {
                offset = record.localOffset;
                // The offset is local, so the remembered point travels and turns with the object:
                // if the object has moved 10 units without turning, so has the point.
                const zarn::Vec3 point = zarn::transformPosition(offset, information->getTransformation());
                target.set(point.x, point.y, point.z);
                visible = clearLine(eye, target, ignore, coarse);
            } else if (environment != nullptr &&
                       environment->getSoldierSensePosition(target, offset, object, record.sensePointIndex)) {
                reportedIndex = record.sensePointIndex;
                visible = clearLine(eye, target, ignore, coarse);
            }
        }
        // Test 3: a new random point.
        if (!visible && !coarse && environment != nullptr) {
            if (!soldier) {
                environment->pickRandomSensePosition(target, offset, eye, object);
                visible = clearLine(eye, target, ignore, coarse);
            } else {
                unsigned int picked = kNoHandle;
                if (environment->pickSoldierRandomSensePosition(target, offset, object, picked)) {
                    // Kept even if the line turns out blocked, so the next check's second test
                    // starts from this point. For other objects the picked offset is stored only
                    // on success.
                    record.sensePointIndex = picked;
                    visible = clearLine(eye, target, ignore, coarse);
                } else {
                    reportAIAssertion(kPath, __LINE__, "result", "");
                }
            }
        }
    }
    // Seen: current, and shared with the crew.
    bool forgotten = false;
    if (visible) {
        information->setTime(time);
        record.lost = false;
        // Target and offset come from the test that succeeded, since a later test overwrites them
        // only after the earlier ones failed.
        record.localOffset = offset;
        record.worldPosition.set(target.x, target.y, target.z);
        // The bot itself is left out: its record has just been updated here and is refiled below.
        shareSighting(handle, offset, reportedIndex, information, true);
    } else if (!record.lost) {
        // Unseen: lost, and forgotten at a later failed check.
        record.lost = true;
        // Set only on the change from seen to lost, so later failed checks measure from the first
        // one.
        record.lostTime = time;
    } else if (time - record.lostTime > kForgetAfter || !dynamic) {
        forgotten = true;
    }
    // The sight line for the debug renderer.
    if (inView && IBotManager::instance != nullptr && IBotManager::instance->getRenderBotSensing() &&
        IAIDebugRenderer::instance != nullptr)
        IAIDebugRenderer::instance->renderLine(eye, target, visible ? kVisibleColour : kBlockedColour, 1.0f / 30.0f);
    // A forgotten object leaves the memory.
    if (forgotten) {
        // Done last, since it deletes the record that the reference above is bound to.
        forgetRemembered(entry);
        return false;
    }
    // Unseen records are refiled too, so the key is the time of the last filing, not of the last
    // sighting; this is what takes the checks round the whole memory.
    refileRemembered(entry, time);
    return true;
}

// ---- incoming fire ----

void BotMain::updateIncomingFire() {
    const float time = vision_memory::now();
    // Fades with age and never divides by zero for ages and weights from zero up: a fresh record
    // counts 1, one aged 3 with weight 1 counts 1 / (3 + 1) = 0.25.
    auto weight = [time](const FireObject* fire) {
        return 1.0f / ((time - fire->getTime()) * fire->getWeight() + 1.0f);
    };
    // The strength type the bot's equipment counts as.
    Information* equipment = equipmentInformation();
    auto* physical = equipment != nullptr ? static_cast<IPIPhysical*>(equipment->getPlugIn(IPTPhysical)) : nullptr;
    const int type = physical != nullptr ? physical->getStrengthType() : 0;
    // The totals over every fire record; old records go unless they are an attacker's.
    m_incommingFireTotalStrength = 0.0f;
    m_incommingFireTotalStrengthAgainstSelf = 0.0f;
    if (!m_incommingFire.empty()) {
        // The more records, the sooner they go: ten give 60 / 10 = 6, capped to 5, while thirty
        // give 2.
        const float shortAge = std::min(60.0f / float(m_incommingFire.size()), 5.0f);
        for (auto entry = m_incommingFire.begin(); entry != m_incommingFire.end();) {
            FireObject* fire = entry->first;
            const unsigned int attacker = entry->second;
            // Fire that hit counts ten times as much as fire that missed.
            const float m = fire->getHit() ? 10.0f : 1.0f;
            float sum = 0.0f;
            for (int i = 0; i < fire->getNStrengths(); ++i) sum += fire->getStrength(i);
            const float w = weight(fire);
            m_incommingFireTotalStrength += m * w * sum;
            if (physical != nullptr) m_incommingFireTotalStrengthAgainstSelf += m * w * fire->getStrength(type);
            auto known = m_attackers.find(attacker);
            if (time - fire->getTime() > shortAge) {
                // The attackers' map borrows its pointers from this container, so the record it
                // names for an attacker must outlive the age limit.
                if (known == m_attackers.end() || known->second != fire) {
                    entry = m_incommingFire.erase(entry);
                    delete fire;
                    continue;
                }
            } else if (known == m_attackers.end()) {
                m_attackers.emplace(attacker, fire);
            } else if (fire->getTime() > known->second->getTime()) {
                // The record replaced here is no longer protected and goes in a later update once
                // it is too old.
                known->second = fire;
            }
            ++entry;
        }
    }
    // The attackers of the last while.
    m_attackerStrength = 0.0f;
    if (m_attackers.empty()) return;
    // Three attackers are kept for 300 / 3 = 100, sixty for the minimum of 10.
    const float longAge = std::max(300.0f / float(m_attackers.size()), 10.0f);
    for (auto entry = m_attackers.begin(); entry != m_attackers.end();) {
        const FireObject* fire = entry->second;
        if (time - fire->getTime() < longAge) {
            m_attackerStrength += weight(fire) * fire->getStrength(type);
            ++entry;
        } else {
            // Drops only the borrowed pointer; the fire record is deleted by the next update's
            // first loop. As this limit is at least 10 and the other at most 5, the record is
            // already too old to enter its attacker again.
            entry = m_attackers.erase(entry);
        }
    }
}

}  // namespace vosk::qv::ai
