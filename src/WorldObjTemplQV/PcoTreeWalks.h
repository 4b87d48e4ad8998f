#pragma once
// The walks over a vehicle's tree of parts that its player-control objects make when they are
// initialised and when a soldier gets in or out: the position ids, the spawn points, the parts that
// take the occupant's input, and the soldier's physics switches. Breadth first unless stated; the
// walks keep their work lists between calls, so none may be entered again while it runs.
// Also the walk over an object's children by which the physics switches of an object and the game
// server's ghosting switches reach the parts below it.
#include <cstdint>
#include <list>
#include <vector>

#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

class IResponsePhysics;

// The template class of the game's spawn points (the spawn system's library sits above this one).
inline constexpr uint32_t CID_QVSpawnPointTemplate = 38045;

// Appends every object of the tree from `root` (itself first) whose template class is exactly
// CID_QVSpawnPointTemplate.
void findSpawnPoints(IObject* root, std::vector<IObject*>& spawnPoints);
// Appends the cameras, wings, engines, floating and rotational bundles of the tree, not below a
// nested player-control object; a root that is one of them is appended alone.
void findPlayerInputObjects(IObject* root, std::list<IPlayerObject*>& inputObjects);
// Gives every player-control object of the tree whose id is -1 the smallest id no object of the
// tree holds, in breadth-first order from the root.
void postInitPcoId(IObject* root);
// The soldier and everything below it, depth first: a separate physics update and the landscape
// and static-object collision groups on; and off again.
void disablePhysicsOnSoldier(IPlayerObject* soldier);
void reenablePhysicsOnSoldier(IPlayerObject* soldier);

// The objects a line test out of a vehicle may hit: none of the vehicle's own tree (`excluded` is
// its root), no soldier, and only objects whose flags hold every bit of the mask.
class PCOPredicator final : public ObjectPredicator {
public:
    PCOPredicator(ICompositeObject* excluded, uint32_t mask) : mExcluded(excluded), mFlags(mask) {}
    bool predicate(IObject* object) override;
    uint32_t getFlags() override { return mFlags; }
    bool performCulling(IObject*) override { return true; }

private:
    ICompositeObject* mExcluded;
    uint32_t mFlags;
};

// ---- Walks over the children -----------------------------------------------------------------

// Update-frequency type of an object whose physics is stepped apart from the node manager's pass.
inline constexpr int kPhysicsDisabledFrequencyType = 10;

inline bool isPlayerControlObject(const IObject* object) {
    return object->queryInterface(IID_IPlayerControlObject) != nullptr;
}

// Calls `visit` on each child that `skip` does not pass over, in sibling order; a child that is no
// player object ends the walk. The next sibling is read before the visit.
template <class Skip, class Visit>
void walkPlayerObjectChildren(IPlayerObject* object, Skip skip, Visit visit) {
    for (ICompositeObject* child = object->getChild(); child != nullptr;) {
        auto* playerObject = static_cast<IPlayerObject*>(child->queryInterface(IID_IPlayerObject));
        if (playerObject == nullptr) return;
        child = child->getNextSibling();
        if (!skip(playerObject)) visit(playerObject);
    }
}

// The switch walk: the children, passing over player-control objects unless `all` is set.
template <class Visit>
void switchWalk(IPlayerObject* object, bool all, Visit visit) {
    walkPlayerObjectChildren(
        object, [all](IPlayerObject* child) { return !all && isPlayerControlObject(child); }, visit);
}

// The object's response component, also when it is only reachable as a component.
IResponsePhysics* responsePhysicsOf(const IObject* object);
// The node gets a separate physics update and the object update-frequency type 10 (`apart` false:
// neither); then the switch walk.
void setPhysicsApart(IPlayerObject* object, bool all, bool apart);
// Whether the object's physics is stepped apart (update-frequency type 10).
bool isPhysicsApart(const IObject* object);
// Resets the physics node and the response component where present; then the switch walk.
void resetPhysicsTree(IPlayerObject* object, bool all);

}  // namespace vosk::zarn::world
