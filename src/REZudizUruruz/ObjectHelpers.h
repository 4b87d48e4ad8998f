#pragma once
// Free functions on one world object and the objects hanging below it: the update, physics and
// collision steps that the per-player simulation runs outside the object manager's passes, taking
// an object out of and back into the physics and ghosting passes, enabling and disabling it,
// resetting its physics, and debug prints of a hierarchy, its flags and its springs.
//
// The children are walked three ways:
// - the step walk (the three step functions) passes over disabled children (flag 0x1) and, unless
//   `all` is set, over children whose template is a player-control object or a soldier;
// - the switch walk (physics, ghosting, reset) passes over children that are player-control
//   objects unless `all` is set;
// - the print walk passes over children that are player-control objects.
// A child that is no player object ends the walk there.

#include "WorldObjTemplQV/PcoTreeWalks.h"

namespace vosk::qv {

// Update-frequency type of an object whose physics is stepped apart from the node manager's pass.
using zarn::world::kPhysicsDisabledFrequencyType;

// handleUpdate on the object when it is in the update list (and on the soldier occupying it when
// it is a vehicle), then the step walk, whether or not the object was updated.
void performHandleUpdate(float dt, zarn::world::IPlayerObject* object, unsigned flags, bool all);
// Nothing for an object without a mobile physics node; otherwise the step walk first, then the
// node manager steps the object's own node.
void performMobilePhysicsUpdate(float dt, zarn::world::IPlayerObject* object, bool all);
// Collision response of the object when it has a response component and takes part in collision
// (flag 0x200), then the step walk.
void performMobileCollisionUpdate(float dt, zarn::world::IPlayerObject* object, bool all);

// The node gets a separate physics update and the object update-frequency type 10 (reenable:
// neither); then the switch walk.
void disablePhysics(zarn::world::IPlayerObject* object, bool all);
void reenablePhysics(zarn::world::IPlayerObject* object, bool all);
bool isPhysicsDisabled(zarn::world::IPlayerObject* object);

// Sets (clears) the ghosting flag of the object's networkable component; then the switch walk.
void enableGhosting(zarn::world::IPlayerObject* object, bool all);
void disableGhosting(zarn::world::IPlayerObject* object, bool all);

// Clears (sets) flag 0x1 of the object alone. A parented object that is no player-control object
// (a mounted weapon, say) is left as it is. The bool is not used.
void enableObject(zarn::world::IPlayerObject* object, bool);
void disableObject(zarn::world::IPlayerObject* object, bool);

// Resets the physics node and the response component where present; then the switch walk.
void resetPhysics(zarn::world::IPlayerObject* object, bool all);

// Debug lines: the object's template, its id, its parent's and root's ids and its absolute
// transformation; then the print walk.
void dumpObjectHierarchy(zarn::world::IPlayerObject* object);
// Debug lines: the set flag bits, template name and radius, the parent, the physics node's
// separate-update flag and whether a response component exists; then every child alike.
void dumpFlags(zarn::world::IPlayerObject* object);
// The spring networkable's print for a spring object; then the print walk.
void printSpringStates(zarn::world::IPlayerObject* object);

}  // namespace vosk::qv
