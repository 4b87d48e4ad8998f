/*
 * Runs an operation on one object and, for most of them, repeats it down the tree by recursion.
 * The functions that walk here handle a single object and hand themselves to the walk as its
 * visitor, so the filter is asked again at each level and a child that is passed over takes its
 * whole subtree with it. The filter is not asked about the object the caller names, so a vehicle
 * given as the start is handled even where vehicles below it are left out. Switching physics and
 * resetting it are forwarded to the shared tree functions, while enabling and disabling touch one
 * object only.
 */
#include "REZudizUruruz/ObjectHelpers.h"

#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplVehicle/SpringTemplate.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "engine/world-networkable/SpringNetworkable.h"

namespace vosk::qv {

namespace {

using zarn::world::IObject;
using zarn::world::IPlayerObject;

using zarn::world::isPlayerControlObject;
using zarn::world::responsePhysicsOf;
using zarn::world::switchWalk;
using zarn::world::templateClassOf;

// The object's id as the debug lines show it; 0 for none.
unsigned identity(const IObject* object) { return object != nullptr ? object->getId() : 0u; }

// The first lambda decides which children to pass over (true means skip), and visit is called for
// the others. Going deeper is up to visit, which has to start the next walk itself.
template <class Visit>
void stepWalk(IPlayerObject* object, bool all, Visit visit) {
    zarn::world::walkPlayerObjectChildren(
        object,
        [all](IPlayerObject* child) {
            // Tested before `all` is looked at, so a disabled child is skipped even when
            // everything else is wanted.
            if (child->getFlags() & zarn::world::OFIsDisabled) return true;
            const uint32_t c = templateClassOf(child);
            return !all &&
                   (c == zarn::world::CID_PlayerControlObjectTemplate || c == zarn::world::CID_QVSoldierTemplate);
        },
        visit);
}

// There is no `all` here, so a nested player-control object is never printed from its parent; it
// has to be dumped by a call of its own. Disabled children do appear.
template <class Visit>
void printWalk(IPlayerObject* object, Visit visit) {
    zarn::world::walkPlayerObjectChildren(
        object, [](IPlayerObject* child) { return isPlayerControlObject(child); }, visit);
}

void setGhosting(IPlayerObject* object, bool all, bool on) {
    if (object == nullptr) return;
    // An object without a networkable has no flag to set, but the walk below still reaches its
    // children.
    if (zarn::io::INetworkable* networkable = object->getNetworkable()) networkable->setGhosted(on);
    switchWalk(object, all, [all, on](IPlayerObject* child) { setGhosting(child, all, on); });
}

void setDisabled(IPlayerObject* object, bool disabled) {
    if (object == nullptr) return;
    // A root object passes whatever its template is; an object with a parent passes only when it
    // is a player-control object.
    if (object->getParent() != nullptr && !isPlayerControlObject(object)) return;
    // The first argument of updateFlags holds the bits to set, the second the bits to clear, so
    // the other flags stay as they are.
    if (disabled)
        object->updateFlags(zarn::world::OFIsDisabled, 0);
    else
        object->updateFlags(0, zarn::world::OFIsDisabled);
}

}  // namespace

void performHandleUpdate(float dt, IPlayerObject* object, unsigned flags, bool all) {
    if (object == nullptr) return;
    if (object->getFlags() & zarn::world::OFHasUpdate) {
        object->handleUpdate(dt, flags);
        // Inside the update-list test, so the occupant is updated here only when the vehicle is.
        // The occupant gets the one handleUpdate call with the same dt and flags; no walk is
        // started from it.
        if (templateClassOf(object) == zarn::world::CID_PlayerControlObjectTemplate) {
            auto* control = static_cast<zarn::world::IPlayerControlObject*>(
                object->queryInterface(zarn::world::IID_IPlayerControlObject));
            IObject* occupant = control != nullptr ? control->getOccupingObject() : nullptr;
            if (occupant != nullptr && templateClassOf(occupant) == zarn::world::CID_QVSoldierTemplate)
                occupant->handleUpdate(dt, flags);
        }
    }
    stepWalk(object, all, [dt, flags, all](IPlayerObject* child) { performHandleUpdate(dt, child, flags, all); });
}

void performMobilePhysicsUpdate(float dt, IPlayerObject* object, bool all) {
    if (object == nullptr) return;
    zarn::world::IPhysicsNode* node = object->getPhysicsNode();
    // Returns before the walk, so a mobile child below an object with no mobile node is not
    // stepped from here either.
    if (node == nullptr || !node->getIsMobile()) return;
    // Children go before their parent, so the deepest nodes are stepped first and the object that
    // the caller named last.
    stepWalk(object, all, [dt, all](IPlayerObject* child) { performMobilePhysicsUpdate(dt, child, all); });
    if (zarn::world::physicsNodeManager != nullptr) zarn::world::physicsNodeManager->update(dt, 0, node);
}

void performMobileCollisionUpdate(float dt, IPlayerObject* object, bool all) {
    if (object == nullptr) return;
    // A failed condition leaves out only this object's response; unlike in the mobile physics
    // step, the children are still visited. Here the parent comes before its children.
    if (responsePhysicsOf(object) != nullptr && (object->getFlags() & zarn::world::OFHasCollision) &&
        zarn::world::responsePhysicsManager != nullptr)
        zarn::world::responsePhysicsManager->update(dt, object);
    stepWalk(object, all, [dt, all](IPlayerObject* child) { performMobileCollisionUpdate(dt, child, all); });
}

void disablePhysics(IPlayerObject* object, bool all) { zarn::world::setPhysicsApart(object, all, true); }

void reenablePhysics(IPlayerObject* object, bool all) { zarn::world::setPhysicsApart(object, all, false); }

bool isPhysicsDisabled(IPlayerObject* object) { return zarn::world::isPhysicsApart(object); }

void enableGhosting(IPlayerObject* object, bool all) { setGhosting(object, all, true); }

void disableGhosting(IPlayerObject* object, bool all) { setGhosting(object, all, false); }

void enableObject(IPlayerObject* object, bool) { setDisabled(object, false); }

void disableObject(IPlayerObject* object, bool) { setDisabled(object, true); }

void resetPhysics(IPlayerObject* object, bool all) { zarn::world::resetPhysicsTree(object, all); }

void dumpObjectHierarchy(IPlayerObject* object) {
    if (object == nullptr) return;
    // An object without a template prints no lines of its own, yet its children are still printed.
    if (const zarn::world::IObjectTemplate* t = object->mTemplate) {
        zarn::formatDebug("Object %s 0x%X, Parent 0x%X RootParent 0x%X", t->getName().c_str(), identity(object),
                          identity(object->getParent()), identity(zarn::world::getRootParent(object)));
        const zarn::Mat4& m = object->getAbsoluteTransformation();
        std::string text = " Transformation ";
        // One bracket for each matrix row. The last one is row 3, whose first three values are the
        // position.
        for (int r = 0; r < 4; ++r)
            text +=
                zarn::formatString("[%f/%f/%f/%f]", double(m(r, 0)), double(m(r, 1)), double(m(r, 2)), double(m(r, 3)));
        zarn::streamDebug() << text;
    }
    printWalk(object, [](IPlayerObject* child) { dumpObjectHierarchy(child); });
}

void dumpFlags(IPlayerObject* object) {
    if (object == nullptr) return;
    std::ostringstream line;
    line << " flag ";
    for (int bit = 0; bit < 32; ++bit)
        if (object->getFlags() >> bit & 1u) line << bit << ", ";
    line << " Object " << (object->mTemplate != nullptr ? object->mTemplate->getName() : std::string())
         << " r: " << object->getBoundingRadius();
    zarn::streamDebug() << line.str();
    zarn::formatDebug("Object -> parent 0x%X", identity(object->getParent()));
    if (zarn::world::IPhysicsNode* node = object->getPhysicsNode())
        zarn::streamDebug() << "node hasseparatephys " << (node->getHasSeparatePhysicsUpdate() ? 1 : 0);
    if (responsePhysicsOf(object) != nullptr) zarn::streamDebug() << "resp exists";
    // The filter is false for every child, so nested player-control objects and disabled children
    // are dumped too, unlike in the other walks.
    zarn::world::walkPlayerObjectChildren(
        object, [](IPlayerObject*) { return false; }, [](IPlayerObject* child) { dumpFlags(child); });
}

void printSpringStates(IPlayerObject* object) {
    if (object == nullptr) return;
    if (templateClassOf(object) == zarn::world::CID_SpringTemplate) {
        // The cast gives null both for a missing networkable and for one of another type, and then
        // nothing is printed for this object; the walk goes on either way.
        if (auto* spring = dynamic_cast<zarn::world::SpringNetworkable*>(object->getNetworkable()))
            spring->printSpringInfo(nullptr);
    }
    printWalk(object, [](IPlayerObject* child) { printSpringStates(child); });
}

}  // namespace vosk::qv
