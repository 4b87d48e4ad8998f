#pragma once
// Helpers the editors share: a pointer position on a render view as a point in the view's frame,
// how far an object's collision mesh reaches along a world direction, and the player-object and
// scaleable-geometry views of an object.
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class IBase;
}
namespace vosk::zarn::world {
class IObject;
class IPlayerObject;
}  // namespace vosk::zarn::world
namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::geom {
class IScaleable;
}

namespace vosk::zarn::tool {

// x and y from -1 to 1 across the view (right and up): the point of the view's frame at the near
// plane's distance + 10 in front of the viewer that lies under the pointer. The view's aspect
// ratio (height over width) must not be 0.
Vec3 get3DPos(float x, float y, rend::IRenderView* view);

// The largest projection of the object's collision-mesh vertices on the axis, taken into the
// object's frame (the axis is not normalised); 0 without a mesh or vertices. Writes the debug
// line "(maxAlongAxis)" and, when it answers 0 for want of them, "No collision mesh" or
// "No vertices".
float maxAlongAxis(world::IObject* object, const Vec3& axis);

// The object queried as a player object; null for null.
world::IPlayerObject* playerObjectOf(IBase* object);
// The scaleable interface of the object's geometry component; null without one and for null.
geom::IScaleable* scaleableOf(world::IObject* object);

}  // namespace vosk::zarn::tool
