/*
 * Follows one tracked point per registered object from update to update and turns the portals
 * crossed by its straight move into sector changes and events. For each object, updateObject
 * collects crossings through checkAddPortalCollision, sorts them along the move and applies them
 * one by one. The map entry keeps the point's last world position, while the object's component
 * keeps its current sector and callbacks. Sectors are components of their objects and are found
 * through sectorOf. mCollisions and mCandidates are scratch lists shared by all the steps, so one
 * step must end before the next begins.
 */
#include "Engine/WorldObjTemplPortal/PortalManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/Frustum.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {

constexpr const char* kSource = "Engine/WorldObjTemplPortal/PortalManager";
// How far past a crossing the next test along the movement starts.
constexpr float kStepPastCrossing = 0.01f;

const std::string& templateName(IObject* object) {
    static const std::string none;
    IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : none;
}

// Null for a null object and for one without a sector component, so callers can pass getSector()
// straight in and test only the result.
ISector* sectorOf(IObject* object) {
    return object != nullptr ? static_cast<ISector*>(object->queryComponent(IID_ISector, IID_ISector)) : nullptr;
}

// Grid objects that are sectors.
class PortalObjectsPredicator final : public ObjectPredicator {
public:
    bool predicate(IObject* object) override { return sectorOf(object) != nullptr; }
    uint32_t getFlags() override { return 0x2000000u; }
    bool performCulling(IObject*) override { return true; }
};

unsigned gCollisionTimer = Profiler::NoTimer;
unsigned gGridTimer = Profiler::NoTimer;

}  // namespace

// ---- Callback sets ---------------------------------------------------------------------------

bool PortalCallbackSets::subscribeEvents(PortalEventType type, IPortalEventCallback* callback) {
    // The type is checked first because it is the array index. A callback already in the set makes
    // insert report false.
    return validType(type) && mCallbacks[size_t(type)].insert(callback).second;
}

void PortalCallbackSets::unSubscribeEvents(PortalEventType type, IPortalEventCallback* callback) {
    if (validType(type)) mCallbacks[size_t(type)].erase(callback);
}

void PortalCallbackSets::broadcastEvent(PortalEvent* event) {
    if (event == nullptr || !validType(event->getType())) return;
    // A copy, so that a callback may unsubscribe itself or others while the set is walked.
    const std::vector<IPortalEventCallback*> callbacks(mCallbacks[size_t(event->getType())].begin(),
                                                       mCallbacks[size_t(event->getType())].end());
    // Because the copy is walked, a callback that an earlier one unsubscribes still receives this
    // event and must stay alive until the broadcast ends.
    for (IPortalEventCallback* callback : callbacks) callback->handleEvent(event);
}

// ---- Components ------------------------------------------------------------------------------

IBase* PortalPassing::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPortalPassing)
        return static_cast<IPortalPassing*>(const_cast<PortalPassing*>(this));
    return nullptr;
}

IBase* Sector::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ISector) return static_cast<ISector*>(const_cast<Sector*>(this));
    return nullptr;
}

// ---- The manager -----------------------------------------------------------------------------

IBase* PortalManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<PortalManager>(iid, outer); }

PortalManager::~PortalManager() {
    // Gives back only the manager's own reference to each component; the objects themselves are
    // not touched.
    for (auto& [object, data] : mPortalMap) data.passing->release();
}

IBase* PortalManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPortalManager)
        return static_cast<IPortalManager*>(const_cast<PortalManager*>(this));
    return nullptr;
}

// Undoes a registration except for the map entry, which the caller must erase straight afterwards
// since data.passing may be gone. The release comes last because the current sector is read from
// the component.
void PortalManager::dropPassing(IObject* object, PassingData& data) {
    // The sector the object was in forgets it, so that it never lists a destroyed object.
    if (ISector* sector = sectorOf(data.passing->getSector())) sector->removeObject(object);
    object->setComponent(IID_IPortalPassing, nullptr);
    data.passing->release();
}

void PortalManager::registerPortalPassingObject(IObject* object, const Vec3& coordinate) {
    if (object == nullptr) return;
    // An object registered again starts over: its old component would otherwise keep the id.
    auto it = mPortalMap.find(object);
    if (it != mPortalMap.end()) {
        dropPassing(object, it->second);
        mPortalMap.erase(it);
    }
    // The reference from new belongs to the map entry and is given back by dropPassing or the
    // destructor. A fresh component also means that callbacks subscribed for this object before
    // are not carried over.
    auto* passing = new PortalPassing(coordinate, nullptr);
    object->setComponent(IID_IPortalPassing, passing);
    // The first step starts from where the tracked point is now.
    mPortalMap[object] = PassingData{transformPosition(coordinate, object->getAbsoluteTransformation()), passing};
}

void PortalManager::unRegisterPortalPassingObject(IObject* object) {
    auto objectIt = mPortalMap.find(object);
    if (objectIt == mPortalMap.end()) {
        Debug::constdebug(DTAssert, kSource, __LINE__, "objectIt != m_portalMap.end()")
            << "Object is not in portalmap!";
        return;
    }
    dropPassing(object, objectIt->second);
    mPortalMap.erase(objectIt);
}

void PortalManager::registerSectorObject(IObject* object) {
    if (object == nullptr) return;
    streamDebug() << "Sector added: " << templateName(object);
    auto* sector = new Sector();
    object->setComponent(IID_ISector, sector);
    // The object holds the sector; one it refused (it has one already) goes again here.
    sector->release();
    mSectors.insert(object);
}

// Passing objects inside are set to no sector without an exit event. An object that has no sector
// component is left as it is.
void PortalManager::unRegisterSectorObject(IObject* object) {
    if (object == nullptr) return;
    streamDebug() << "Sector removed: " << templateName(object);
    if (sectorOf(object) == nullptr) return;
    // No passing object may keep a sector that is going as its current one.
    for (auto& [passingObject, data] : mPortalMap)
        if (data.passing->getSector() == object) data.passing->setSector(nullptr);
    object->setComponent(IID_ISector, nullptr);
    mSectors.erase(object);
}

bool PortalManager::subscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                                       IPortalEventCallback* callback) {
    auto it = mPortalMap.find(object);
    // The answer tells whether the object is registered, not whether the callback was new: the
    // comma drops the result of subscribeEvents.
    return it != mPortalMap.end() && (it->second.passing->subscribeEvents(type, callback), true);
}

bool PortalManager::unSubscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                                         IPortalEventCallback* callback) {
    auto it = mPortalMap.find(object);
    if (it == mPortalMap.end()) return false;
    it->second.passing->unSubscribeEvents(type, callback);
    return true;
}

bool PortalManager::subscribeSectorEvents(PortalEventType type, IObject* sectorObject, IPortalEventCallback* callback) {
    // The callback sets belong to the concrete Sector and are not part of ISector, hence the cast;
    // a null sector or another implementation ends in false.
    auto* sector = dynamic_cast<Sector*>(sectorOf(sectorObject));
    if (sector == nullptr) return false;
    sector->subscribeEvents(type, callback);
    return true;
}

bool PortalManager::unSubscribeSectorEvents(PortalEventType type, IObject* sectorObject,
                                            IPortalEventCallback* callback) {
    auto* sector = dynamic_cast<Sector*>(sectorOf(sectorObject));
    if (sector == nullptr) return false;
    sector->unSubscribeEvents(type, callback);
    return true;
}

// Tests the world-space segment against one sector's portals and appends the first hit. The
// returned pointer goes into the vector, so it holds only until the next append or removal. Null
// means no hit, or a missing mesh, collider or sector; a missing mesh is passed over silently
// because the object then has nothing to cross.
PortalManager::PortalCollision* PortalManager::checkAddPortalCollision(std::vector<PortalCollision>& collisions,
                                                                       IObject* sectorObject, const Vec3& from,
                                                                       const Vec3& to, bool reversed) {
    ScopedProfilerTimer timer(gCollisionTimer, "checkAddPortalCollision");
    geom::IPortalMesh* mesh = getPortalMesh(sectorObject, nullptr);
    if (mesh == nullptr) return nullptr;
    auto* portalCollider = static_cast<geom::IPortalCollider*>(mesh->queryInterface(geom::IID_IPortalCollider));
    if (portalCollider == nullptr) {
        Debug::constdebug(DTAssert, kSource, __LINE__, "portalCollider")
            << "Portal collider interface missing on portal mesh";
        return nullptr;
    }
    ISector* sector = sectorOf(sectorObject);
    if (sector == nullptr) {
        Debug::constdebug(DTAssert, kSource, __LINE__, "sector")
            << "Internal error, sector not available in portal collision test.";
        return nullptr;
    }
    PortalCollision c{};
    if (!portalCollider->getFirstPortalIntersection(c.portalId, c.normal, c.point, c.depth,
                                                    sectorObject->getAbsoluteTransformation(), from, to, reversed))
        return nullptr;
    c.sectorObject = sectorObject;
    c.sector = sector;
    collisions.push_back(c);
    return &collisions.back();
}

void PortalManager::update(float) {
    // Callbacks run inside this walk, and updateObject still writes to the entry after them, so
    // erasing that entry from a callback would leave its reference dangling.
    for (auto& [object, data] : mPortalMap)
        if (data.passing != nullptr) updateObject(object, data);
}

void PortalManager::updateObject(IObject* object, PassingData& data) {
    PortalPassing* passing = data.passing;
    const Vec3 newPosition =
        transformPosition(passing->getPortalPassingCoordinate(), object->getAbsoluteTransformation());
    const Vec3 lastPosition = data.lastPosition;
    Vec3 start = lastPosition;
    const Vec3 move = newPosition - start;
    const Vec3 direction = normalisedByEngineRule(move);
    // Starting the next test exactly on a portal could hit the same portal again. For a move along
    // +x with a crossing at x = 2, the next test starts at x = 2.01.
    auto pastCrossing = [&direction](const Vec3& point) {
        Vec3 step = direction;
        step *= kStepPastCrossing;
        return point + step;
    };

    mCollisions.clear();
    bool searchEntries = true;
    if (IObject* current = passing->getSector()) {
        if (mDebugLevel > 1)
            streamDebug() << "Object '" << templateName(object) << "' currently inside sector '"
                          << templateName(current) << "'";
        // An object inside a sector must leave it before it can enter one. With a move from x = 0
        // to 10 and an exit at x = 4, entries are tested from x = 4.01 on; without an exit they
        // are not tested at all.
        if (PortalCollision* leaving = checkAddPortalCollision(mCollisions, current, start, newPosition, false))
            start = pastCrossing(leaving->point);
        else
            searchEntries = false;  // still inside, nothing crossed
    }

    if (searchEntries && objectManager != nullptr) {
        PortalObjectsPredicator predicate;
        {
            ScopedProfilerTimer timer(gGridTimer, "getObjectsFromGrid");
            // The query covers the whole move, not just the part after an exit. The sector just
            // left is not filtered out, so it can be entered again in the same step.
            objectManager->getObjectsFromGrid(Pos3(lastPosition.x, lastPosition.y, lastPosition.z),
                                              newPosition - lastPosition, mCandidates, &predicate, false);
        }
        if (mDebugLevel > 1)
            streamDebug() << "Object '" << templateName(object) << "' has " << mCandidates.size()
                          << " potential sectors to enter (grid query)";
        for (IObject* sectorObject : mCandidates) {
            PortalCollision* found = checkAddPortalCollision(mCollisions, sectorObject, start, newPosition, true);
            while (found != nullptr) {
                // Copied, because the next call may append to the vector and invalidate found.
                const Vec3 previous = found->point;
                found = checkAddPortalCollision(mCollisions, sectorObject, pastCrossing(previous), newPosition, true);
                // A crossing that is not beyond the point the test started from (a step too short
                // to get past the previous one) would be found again and again.
                if (found != nullptr && !((found->point - previous).dot(direction) > kStepPastCrossing / 2)) {
                    mCollisions.pop_back();
                    found = nullptr;
                }
            }
        }
        mCandidates.clear();
    }

    // The crossings in the order the movement meets them. The collider's depth cannot order them:
    // an exit is measured from the step's start and an entry from its end.
    auto along = [&](const PortalCollision& c) {
        // The move is not normalised, which does not change the order: going from x = 0 to 10,
        // crossings at 4 and 7 give 40 and 70. Not-a-number becomes infinity, since the sort needs
        // a consistent ordering; such crossings go last.
        const float t = (c.point - lastPosition).dot(move);
        return std::isnan(t) ? std::numeric_limits<float>::infinity() : t;
    };
    // Stable, so at equal distance the exit, which was collected first, stays ahead of the
    // entries.
    std::stable_sort(mCollisions.begin(), mCollisions.end(),
                     [&](const PortalCollision& a, const PortalCollision& b) { return along(a) < along(b); });

    for (const PortalCollision& c : mCollisions) {
        // The normal decides the kind, not the search that found the crossing. Normal (1,0,0) with
        // direction (-1,0,0) gives -1, an entry; direction (1,0,0) gives 1, an exit. Zero counts
        // as an exit.
        const float facing = c.normal.dot(direction);
        const bool enter = !(facing >= 0.0f);  // not a number counts as an entry
        if (mDebugLevel > 0)
            streamDebug() << "Object '" << templateName(object) << "' passed (" << (enter ? "enter" : "exit")
                          << ") portal #" << c.portalId << " in sector '" << templateName(c.sectorObject) << "'";
        PortalEvent event(enter ? PETEnter : PETExit, object, c.sectorObject, c.portalId);
        // Membership changes before the broadcasts, so callbacks see the new state. An exit clears
        // the current sector whichever it was, so order matters: leaving A and then entering B
        // ends in B, while the reverse would end in none.
        if (enter) {
            c.sector->addObject(object);
            passing->setSector(c.sectorObject);
        } else {
            c.sector->removeObject(object);
            passing->setSector(nullptr);
        }
        // Global subscribers hear first, then the sector's, then the object's own. The event is a
        // local shared by all three.
        mGlobalCallbacks.broadcastEvent(&event);
        if (auto* sector = dynamic_cast<Sector*>(c.sector)) sector->broadcastEvent(&event);
        passing->broadcastEvent(&event);
    }
    mCollisions.clear();
    // This is the position taken before the callbacks ran, so if one of them moves the object,
    // that movement is tested in the next update.
    data.lastPosition = newPosition;
}

}  // namespace vosk::zarn::world
