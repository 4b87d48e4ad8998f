#pragma once
// The search for a kit lying in the world.
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

// The nearest active kit object within the radius (first found on a tie; squared distances of
// 100000 and more never count), or null. Uses the object manager's shared temporary list.
zarn::world::IObject* findKitObject(const zarn::Pos3& position, float radius);

}  // namespace vosk::qv
