#pragma once
// The free helpers over a vehicle's object tree: finding the entry point a player would use and
// checking one a bot chose, collecting a position's weapons, cameras and sub-positions, telling
// whether it has a seat, damaging every soldier inside, and a dump of a tree's ids.
#include <list>
#include <map>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class ICameraObject;
class ICompositeObject;
class IObject;
class IPlayerControlObject;
class ISeatObject;

// The best free position a player at `position` of `team` would enter through an entry point
// within `radius` (the entry point's own radius with useEntryRadius), or null. Distances are cut
// to two decimals; an equal distance replaces the best unless the best's template flags hold 1.
// `occupied`, when given, receives the nearest occupied such position, whatever its team. The
// last argument is not used.
IPlayerControlObject* QVfindEntryPoint(const Pos3& position, float radius, int team, bool useEntryRadius,
                                       IPlayerControlObject** occupied, bool);
// The position the object belongs to when it is free, not destroyed, has an entry point and the
// object lies within the radius of `position`; else null.
IPlayerControlObject* validateQVEntryPoint(IObject* object, const Pos3& position, float radius, bool useEntryRadius);
// The first entry point below the position, breadth first, not below other positions; or null.
IObject* getEntryPoint(IPlayerControlObject* position);
// Rebuilds the position's weapon list in tree order, not entering other positions.
void collectWeapons(IPlayerControlObject* position);
void internalCollect(IPlayerControlObject* position, IObject* object);
// The seat below the position, not below another position; or null.
ISeatObject* findSeatObject(IPlayerControlObject* position);
bool hasSeatObject(IPlayerControlObject* position);
// Adds the cameras of the tree below the object with the position id, ordered by camera id.
void findCameras(IObject* object, int positionId, std::list<ICameraObject*>& cameras);
// Fills the camera lists of every position below the object.
void postInitCameras(IObject* object);
// Adds every position of the tree by its id; the first keeps an id.
void findPlayerControlObjects(IObject* object, std::map<int, IPlayerControlObject*>& positions);
// On the server: every soldier in the tree from the object and its following siblings takes the
// damage once.
void damageAllAttachedSoldiers(ICompositeObject* object, float damage);
// A warning line with the id of every object of the tree.
void debug(ICompositeObject* object);

}  // namespace vosk::zarn::world
