// The helpers over a vehicle's object tree: entry points, weapons, cameras, positions, seats, the
// soldiers inside, and the walks the positions make when they are initialised.
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "WorldObjTemplQV/SeatObject.h"

namespace vosk::zarn::world {

namespace {

// The source the two assertions of the entry-point check name.
constexpr const char* kUtilsSource = "WorldObjTemplQV/PlayerControlObjectUtils";
// Handed to Debug as the place of the assertion together with kUtilsSource, so the reported place
// stays the same when the code around the call moves.
constexpr int kNoObjectAssertLine = 91;
constexpr int kNoEntryTemplateAssertLine = 107;
constexpr uint32_t kFlagIsActive = 0x400;
// The collision groups a soldier in a vehicle joins: landscape and static objects.
constexpr uint32_t kSoldierCollisionGroups = 3;

// Gives null both for a null object and for one that does not answer the interface. The walks
// below use that as their test for a nested position.
IPlayerControlObject* asControl(IObject* object) {
    return object != nullptr ? static_cast<IPlayerControlObject*>(object->queryInterface(IID_IPlayerControlObject))
                             : nullptr;
}

// The first child, then each next sibling that answers the object interface.
template <class Visit>
void forEachChild(IObject* parent, Visit visit) {
    // The next sibling is read only after the visit returns, so a visit must not detach or delete
    // the child it is given.
    for (IObject* child = asObject(parent->getChild()); child != nullptr; child = asObject(child->getNextSibling()))
        visit(child);
}

float distanceBetween(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The armour of the object or of its nearest ancestor that has one.
IArmor* armourAtOrAbove(const IObject* object) {
    // The search begins with the object itself, so a part with its own armour is judged by that
    // and not by the armour of the vehicle around it.
    for (const IObject* o = object; o != nullptr; o = o->getParent())
        if (IBase* armour = o->queryComponent(IID_IArmor, IID_IArmor)) return static_cast<IArmor*>(armour);
    return nullptr;
}

// An object with no armour anywhere up its parents counts as not destroyed. A caller that insists
// on armour must test for it separately, as validateQVEntryPoint does.
bool armourDestroyed(const IObject* object) {
    const IArmor* armour = armourAtOrAbove(object);
    return armour != nullptr && armour->isDestroyed();
}

// Gives null for a missing entry, a missing template or a template that does not answer this class
// id, so the result must be checked before its radius is read.
const EntryPointTemplate* entryTemplateOf(const IObject* entry) {
    IObjectTemplate* t = entry != nullptr ? entry->getTemplate() : nullptr;
    return t != nullptr ? static_cast<const EntryPointTemplate*>(t->queryImplementation(CID_EntryPointTemplate))
                        : nullptr;
}

// The position id a camera belongs to: a camera object's own, 0 for any other.
int cameraPositionId(IObject* object) {
    auto* camera = dynamic_cast<Camera*>(object);
    return camera != nullptr ? camera->getPcoId() : 0;
}

// Both tests must pass: the object answers the camera interface, and its position id is the one
// asked for. An object that answers the interface without being a Camera counts as belonging to
// position 0.
ICameraObject* matchingCamera(IObject* object, int positionId) {
    auto* camera = object != nullptr ? static_cast<ICameraObject*>(object->queryInterface(IID_ICameraObject)) : nullptr;
    return camera != nullptr && cameraPositionId(object) == positionId ? camera : nullptr;
}

// Goes along the siblings of the first object as well as down into the children. The damage is not
// shared out: three soldiers and a damage of 10 mean 10 for each of them.
void damageSoldiersFrom(IObject* first, float damage, GameObjectHost& server) {
    for (IObject* o = first; o != nullptr; o = asObject(o->getNextSibling())) {
        if (templateClassOf(o) == CID_QVSoldierTemplate) server.giveDamage(o, damage, o->getAbsolutePosition());
        damageSoldiersFrom(asObject(o->getChild()), damage, server);
    }
}

// The part kinds that findPlayerInputObjects gathers. The class id must match exactly, so a
// further kind of part has to be added here to be found.
bool isInputPart(const IObject* object) {
    const uint32_t id = templateClassOf(object);
    return id == CID_CameraTemplate || id == CID_WingTemplate || id == CID_EngineTemplate ||
           id == CID_FloatingBundleTemplate || id == CID_RotationalBundleTemplate;
}

// Treats the object and everything below it alike. Entering adds the collision groups and leaving
// removes the same ones, so the two calls have to come in pairs.
void switchSoldierPhysics(IObject* object, bool inVehicle) {
    if (IPhysicsNode* node = object->getPhysicsNode()) node->setHasSeparatePhysicsUpdate(inVehicle);
    if (auto* response =
            static_cast<IResponsePhysics*>(object->queryComponent(IID_IResponsePhysics, IID_IResponsePhysics))) {
        if (inVehicle)
            response->addToCollisionGroup(kSoldierCollisionGroups);
        else
            response->removeFromCollisionGroup(kSoldierCollisionGroups);
    }
    forEachChild(object, [inVehicle](IObject* child) { switchSoldierPhysics(child, inVehicle); });
}

}  // namespace

// ---- Walks over the children --------------------------------------------------------------------

IResponsePhysics* responsePhysicsOf(const IObject* object) {
    // The direct accessor is tried first, and the component query serves objects for which it
    // gives null.
    if (IResponsePhysics* response = object->getResponsePhysics()) return response;
    return static_cast<IResponsePhysics*>(object->queryComponent(IID_IResponsePhysics, IID_IResponsePhysics));
}

// The physics node and the update frequency type change together, because isPhysicsApart reads
// only the frequency type to learn what was set here. The same two switches are handed on to the
// children that switchWalk visits.
void setPhysicsApart(IPlayerObject* object, bool all, bool apart) {
    if (object == nullptr) return;
    if (IPhysicsNode* node = object->getPhysicsNode()) node->setHasSeparatePhysicsUpdate(apart);
    object->setUpdateFrequencyType(UpdateFreqencyType(apart ? kPhysicsDisabledFrequencyType : 0));
    switchWalk(object, all, [all, apart](IPlayerObject* child) { setPhysicsApart(child, all, apart); });
}

bool isPhysicsApart(const IObject* object) {
    return object != nullptr && object->getUpdateFrequencyType() == kPhysicsDisabledFrequencyType;
}

// Resets the object before its children. A part without a node or a response is passed over, but
// the walk still goes on below it.
void resetPhysicsTree(IPlayerObject* object, bool all) {
    if (object == nullptr) return;
    if (IPhysicsNode* node = object->getPhysicsNode()) node->reset();
    if (IResponsePhysics* response = responsePhysicsOf(object)) response->reset();
    switchWalk(object, all, [all](IPlayerObject* child) { resetPhysicsTree(child, all); });
}

// ---- Entry points --------------------------------------------------------------------------------

IObject* getEntryPoint(IPlayerControlObject* position) {
    IObject* start = asObject(position);
    if (start == nullptr) return nullptr;
    std::deque<IObject*> queued;
    IObject* chain = asObject(start->getChild());
    while (true) {
        for (IObject* o = chain; o != nullptr; o = asObject(o->getNextSibling())) {
            if (o->queryInterface(IID_IEntryPointObject) != nullptr) return o;
            // A nested position is not entered, because the entry points below it belong to that
            // position and not to this one.
            if (asControl(o) == nullptr)
                if (IObject* child = asObject(o->getChild())) queued.push_back(child);
        }
        // An empty queue means every reachable chain has been read without a match.
        if (queued.empty()) return nullptr;
        chain = queued.front();
        queued.pop_front();
    }
}

// Gives the position of the object only if it is free, has armour that is not destroyed, has an
// entry point and lies within range. Any other outcome is null, and only the missing object and
// the missing template also raise an assertion.
IPlayerControlObject* validateQVEntryPoint(IObject* object, const Pos3& position, float radius, bool useEntryRadius) {
    if (object == nullptr) {
        Debug(DTAssert, kUtilsSource, kNoObjectAssertLine, "object");
        return nullptr;
    }
    IPlayerControlObject* control = findPlayerControlObject(object);
    if (control == nullptr || control->isOccupied()) return nullptr;
    // Missing armour refuses entry here, while armourDestroyed alone would let such an object
    // pass.
    if (armourAtOrAbove(object) == nullptr || armourDestroyed(object)) return nullptr;
    IObject* entry = getEntryPoint(control);
    if (templateClassOf(entry) != CID_EntryPointTemplate) return nullptr;
    const EntryPointTemplate* entryTemplate = entryTemplateOf(entry);
    if (entryTemplate == nullptr) {
        Debug(DTAssert, kUtilsSource, kNoEntryTemplateAssertLine, "entryTempl");
        return nullptr;
    }
    // The radius of the entry point's template replaces the one the caller gave.
    if (useEntryRadius) radius = entryTemplate->getEntryRadius();
    // The distance runs from the object that was passed in, not from the entry point found below
    // its position.
    const float d = distanceBetween(object->getAbsolutePosition(), position);
    return d * d <= radius * radius ? control : nullptr;
}

// Makes one pass over the entry points near the position and keeps two separate winners: the best
// free position, which is returned, and the nearest occupied one, which goes to the out parameter
// if the caller supplied it.
IPlayerControlObject* QVfindEntryPoint(const Pos3& position, float radius, int team, bool useEntryRadius,
                                       IPlayerControlObject** occupied, bool) {
    // Cleared before the first return, so the caller never reads an old value when nothing is
    // found.
    if (occupied != nullptr) *occupied = nullptr;
    if (objectManager == nullptr) return nullptr;
    // Also the upper limit for a free position, since a candidate farther away than this cannot
    // replace it.
    float bestDistance = 100000.0f;
    float bestOccupiedDistance = std::numeric_limits<float>::max();
    bool bestFlag = false;
    IPlayerControlObject* best = nullptr;
    std::vector<IObject*>& candidates = objectManager->getObjectTempVector();
    candidates.clear();
    ObjectFlagPredicator active(kFlagIsActive);
    objectManager->getObjectsFromGrid(position, radius, candidates, &active);
    // A copy: the checks below may ask the manager for its temporary vector again.
    const std::vector<IObject*> found = candidates;
    for (IObject* object : found) {
        if (object == nullptr || object->queryInterface(IID_IEntryPointObject) == nullptr) continue;
        if (templateClassOf(object) != CID_EntryPointTemplate) continue;
        auto* entry = dynamic_cast<EntryPoint*>(object);
        IPlayerControlObject* linked = entry != nullptr ? entry->getLinkedPlayerControlObject() : nullptr;
        IObject* linkedObject =
            linked != nullptr ? static_cast<IObject*>(linked->queryInterface(IID_IObject)) : nullptr;
        if (linkedObject == nullptr) continue;
        const EntryPointTemplate* entryTemplate = entryTemplateOf(object);
        const float entryRadius = entryTemplate != nullptr ? entryTemplate->getEntryRadius() : 0.0f;
        // An entry point with no armour at or above it stays a candidate, as only destroyed armour
        // rules it out.
        if (armourDestroyed(object)) continue;
        const float plain = distanceBetween(object->getAbsolutePosition(), position);
        if (!linked->isOccupied()) {
            // Cutting the distance down to hundredths makes near equals tie: 2.341 and 2.347 both
            // become 2.34, and the template flag then decides between them instead of a tiny
            // difference.
            const float d = std::floor(plain * 100.0f) / 100.0f;
            if (!(d < (useEntryRadius ? entryRadius : radius))) continue;
            if (!(d <= radius * radius)) continue;
            // On a tie the later candidate replaces the earlier one, unless the earlier one
            // carries the flag. With A flagged and B not, both at 2.34, A wins in either order.
            if (!(d <= bestDistance) || (d == bestDistance && bestFlag)) continue;
            // The team is read from the root of the tree, so all positions of one vehicle follow
            // the same team. Team 0 is open to everyone.
            IPlayerControlObject* root = asControl(getRootParent(linkedObject));
            if (root == nullptr || (root->getTeam() != team && root->getTeam() != 0)) continue;
            best = linked;
            bestDistance = d;
            IObjectTemplate* linkedTemplate = linkedObject->getTemplate();
            bestFlag = linkedTemplate != nullptr && (linkedTemplate->getFlags() & 1u) != 0;
        } else if (occupied != nullptr) {
            // Occupied positions are compared by the uncut distance, and on a tie the first one
            // found stays. Their team is not looked at.
            if (useEntryRadius && !(plain < entryRadius)) continue;
            if (!(plain <= radius * radius) || !(plain < bestOccupiedDistance)) continue;
            bestOccupiedDistance = plain;
            *occupied = linked;
        }
    }
    return best;
}

// ---- Weapons, seats, cameras, positions ----------------------------------------------------------

void collectWeapons(IPlayerControlObject* position) {
    IObject* self = asObject(position);
    if (self == nullptr) return;
    // The list is built afresh, so collecting a second time does not enter a weapon twice.
    position->clearWeapons();
    forEachChild(self, [position](IObject* child) { internalCollect(position, child); });
}

// Descends until it meets a weapon or another position. A weapon ends its branch, so a fire arm
// below a fire arms bundle is not listed beside the bundle.
void internalCollect(IPlayerControlObject* position, IObject* object) {
    if (asObject(object) == nullptr) return;
    const uint32_t id = templateClassOf(object);
    if (id == CID_FireArmsTemplate || id == CID_HandFireArmsTemplate || id == CID_FireArmsBundleTemplate) {
        position->addWeapon(object);
        return;
    }
    // Weapons below a nested position are left for that position's own collection.
    if (asControl(object) != nullptr) return;
    forEachChild(object, [position](IObject* child) { internalCollect(position, child); });
}

ISeatObject* findSeatObject(IPlayerControlObject* position) {
    IObject* self = asObject(position);
    if (self == nullptr) return nullptr;
    // The search is given the first child as its start, so a position without children hands it
    // null.
    IObject* seat = internalFindFirstChildOfCID(asObject(self->getChild()), CID_SeatObjectTemplate,
                                                CID_PlayerControlObjectTemplate);
    return seat != nullptr ? static_cast<ISeatObject*>(seat->queryInterface(IID_ISeatObject)) : nullptr;
}

bool hasSeatObject(IPlayerControlObject* position) { return findSeatObject(position) != nullptr; }

// Collects the cameras of one position from the object and all levels below. Nested positions are
// entered as well, and the position id keeps their cameras out.
void findCameras(IObject* object, int positionId, std::list<ICameraObject*>& cameras) {
    // Kept between calls and emptied at each start. Nothing in the loop may call this function
    // again, or the list of the running walk would be lost.
    static std::deque<IObject*> work;
    work.clear();
    if (object == nullptr) return;
    if (ICameraObject* own = matchingCamera(object, positionId)) cameras.push_back(own);
    work.push_back(object);
    while (!work.empty()) {
        IObject* next = work.front();
        work.pop_front();
        forEachChild(next, [&cameras, positionId](IObject* child) {
            if (ICameraObject* camera = matchingCamera(child, positionId)) {
                // Inserting after every camera with an id that is not greater keeps the list
                // ascending and equal ids in the order found. Ids found as 2, 1, 2 end as 1, 2, 2
                // with the first 2 still ahead.
                const int id = camera->getCameraId();
                auto at = cameras.begin();
                while (at != cameras.end() && (*at)->getCameraId() <= id) ++at;
                cameras.insert(at, camera);
            }
            work.push_back(child);
        });
    }
}

// Descends through nested positions too, so the map covers the whole tree.
void findPlayerControlObjects(IObject* object, std::map<int, IPlayerControlObject*>& positions) {
    static std::deque<IObject*> work;
    work.clear();
    if (object == nullptr) return;
    work.push_back(object);
    while (!work.empty()) {
        IObject* next = work.front();
        work.pop_front();
        // On a duplicate id emplace keeps the entry already there, and as the walk goes level by
        // level that is the one nearer the root. Positions still at -1 would share a single entry,
        // so postInitPcoId has to deal out the ids first.
        if (IPlayerControlObject* control = asControl(next)) positions.emplace(control->getPcoId(), control);
        forEachChild(next, [](IObject* child) { work.push_back(child); });
    }
}

void postInitCameras(IObject* object) {
    static std::map<int, IPlayerControlObject*> positions;
    positions.clear();
    findPlayerControlObjects(object, positions);
    // A copy: findCameras may be called again from below (it keeps its own work list only).
    const std::map<int, IPlayerControlObject*> ordered = positions;
    // Each position searches only its own subtree. The camera lists are added to and not cleared,
    // so this belongs to a single initialisation of the tree.
    for (const auto& [id, control] : ordered) findCameras(asObject(control), id, control->getCameras());
}

void damageAllAttachedSoldiers(ICompositeObject* object, float damage) {
    GameObjectHost* server = serverHost();
    // Without a server host no damage is given.
    if (object == nullptr || server == nullptr) return;
    damageSoldiersFrom(object, damage, *server);
}

// Logs the object, then everything below it, then its next sibling. A null object ends the
// recursion.
void debug(ICompositeObject* object) {
    for (IObject* o = object; o != nullptr; o = asObject(o->getNextSibling())) {
        streamWarning() << "object id " << o->getId();
        debug(o->getChild());
    }
}

// ---- The walks of initialisation ------------------------------------------------------------------

void findSpawnPoints(IObject* root, std::vector<IObject*>& spawnPoints) {
    static std::deque<IObject*> work;
    if (root == nullptr) return;
    work.clear();
    work.push_back(root);
    // Compares the first child seen through both interfaces. A difference is only logged, and the
    // walk goes on with the child that IObject reports.
    auto* composite = static_cast<ICompositeObject*>(root->queryInterface(IID_ICompositeObject));
    if (composite != nullptr && composite->getChild() != root->getChild()) streamError() << " fel";
    // The root is tested here because the loop below tests children only.
    if (templateClassOf(root) == CID_QVSpawnPointTemplate) spawnPoints.push_back(root);
    while (!work.empty()) {
        IObject* next = work.front();
        work.pop_front();
        forEachChild(next, [&spawnPoints](IObject* child) {
            if (templateClassOf(child) == CID_QVSpawnPointTemplate) spawnPoints.push_back(child);
            work.push_back(child);
        });
    }
}

// Lists the input parts that belong to one position, upper levels first. If the root is such a
// part, it is the only result and nothing below it is searched.
void findPlayerInputObjects(IObject* root, std::list<IPlayerObject*>& inputObjects) {
    static std::deque<IObject*> work;
    if (root == nullptr) return;
    if (isInputPart(root)) {
        inputObjects.push_back(static_cast<IPlayerObject*>(root));
        return;
    }
    work.clear();
    work.push_back(root);
    while (!work.empty()) {
        IObject* next = work.front();
        work.pop_front();
        forEachChild(next, [&inputObjects](IObject* child) {
            if (isInputPart(child)) {
                inputObjects.push_back(static_cast<IPlayerObject*>(child));
                // An input part is entered as well, since further parts may hang below it, such as
                // a wing on a rotational bundle.
                work.push_back(child);
            } else if (asControl(child) == nullptr) {
                work.push_back(child);
            }
        });
    }
}

// Works in two passes: the whole tree is read before any id is dealt out. Otherwise a position
// near the root could be given a number that one deeper down already holds.
void postInitPcoId(IObject* root) {
    static std::deque<IObject*> work;
    static std::deque<IPlayerControlObject*> withoutId;
    static std::map<int, IPlayerControlObject*> taken;
    if (root == nullptr) return;
    work.clear();
    withoutId.clear();
    taken.clear();
    const auto classify = [](IObject* object) {
        IPlayerControlObject* control = asControl(object);
        if (control == nullptr) return;
        const int id = control->getPcoId();
        // An id of -1 marks a position that has none yet. Positions that come with an id keep it,
        // even when two of them share it.
        if (id == -1)
            withoutId.push_back(control);
        else
            taken.emplace(id, control);
    };
    work.push_back(root);
    classify(root);
    while (!work.empty()) {
        IObject* next = work.front();
        work.pop_front();
        forEachChild(next, [&classify](IObject* child) {
            classify(child);
            work.push_back(child);
        });
    }
    // Deals out the lowest free numbers in the order the positions were found. With A and C
    // waiting and 1 taken, A gets 0, 1 is skipped and C gets 2.
    for (int candidate = 0; !withoutId.empty(); ++candidate) {
        if (taken.count(candidate) != 0) continue;
        IPlayerControlObject* control = withoutId.front();
        withoutId.pop_front();
        control->setPcoId(candidate);
        taken.emplace(candidate, control);
    }
}

// Accepts an object that lies outside the excluded tree, is not a soldier and has all the wanted
// flags.
bool PCOPredicator::predicate(IObject* object) {
    if (object == nullptr) return false;
    auto* composite = static_cast<ICompositeObject*>(object->queryInterface(IID_ICompositeObject));
    // Comparing roots leaves out every part of the excluded object's tree, not just the object
    // itself.
    const IObject* root = composite != nullptr ? getRootParent(composite) : object;
    if (root == static_cast<const IObject*>(mExcluded)) return false;
    if (templateClassOf(object) == CID_QVSoldierTemplate) return false;
    // All bits of the mask are required: a mask of 0x401 rejects an object that has only 0x400.
    return (object->getFlags() & mFlags) == mFlags;
}

// Walks the soldier and everything attached to it. The change lasts until reenablePhysicsOnSoldier
// takes the same groups off again.
void disablePhysicsOnSoldier(IPlayerObject* soldier) {
    if (soldier != nullptr) switchSoldierPhysics(soldier, true);
}

void reenablePhysicsOnSoldier(IPlayerObject* soldier) {
    if (soldier != nullptr) switchSoldierPhysics(soldier, false);
}

}  // namespace vosk::zarn::world
