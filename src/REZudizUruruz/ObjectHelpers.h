#pragma once
// Helpers of the game layer that act on one object of the world and on the objects hanging below
// it.
namespace vosk::zarn::world {
class IPlayerObject;
}

namespace vosk::qv {

// Takes the object out of the physics pass: its physics node (when it has one) gets an update of
// its own and the object the update-frequency type 10. Then its children the same way; with `all`
// false a child that is a player-control object is passed over. A child that is not a player
// object ends the walk.
void disablePhysics(zarn::world::IPlayerObject* object, bool all);

}  // namespace vosk::qv
