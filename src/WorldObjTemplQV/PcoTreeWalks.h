#pragma once
// The walks over a vehicle's tree of parts that its player-control objects make when they are
// initialised and when a soldier gets in or out: the position ids, the spawn points, the parts that
// take the occupant's input, and the soldier's physics switches. Breadth first unless stated; the
// walks keep their work lists between calls, so none may be entered again while it runs.
#include <cstdint>
#include <list>
#include <vector>

namespace vosk::zarn::world {

class IObject;
class IPlayerObject;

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

}  // namespace vosk::zarn::world
