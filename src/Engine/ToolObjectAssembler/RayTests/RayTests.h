#pragma once
// What a ray hits, for the editor modifiers and the quick reload of a template. All are stateless
// except the terrain test, which keeps the installed terrain's collider until the terrain changes.
// None adds a reference to what it answers.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {
class IVectorCollider;
}
namespace vosk::zarn::world {
class IObject;
}
namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::zarn::tool {

// The cube of half size s about the origin. The faces +x, +y, +z, -x, -y, -z are tried in that
// order; t is written for every face tried, and the first face whose crossing lies on the cube wins
// (not the nearest; t may be negative); a face the ray runs along has no crossing. Without one:
// false, t holding the -z face's value.
bool rayCubeIntersection(const Vec3& start, const Vec3& direction, float halfSize, float& t);
// The sphere of the radius about the origin: true with the nearer root in t (negative when the
// start lies inside); false with t unchanged.
bool raySphereIntersection(const Vec3& start, const Vec3& direction, float radius, float& t);
// The nearest object of the view's frustum along the segment start-end lengthened 10000 times:
// objects whose bounding sphere holds the start are skipped; an object hit by its bounding sphere
// is tested with its geometry's collider, or without one with a sphere of 3.0 about its position.
// A strictly smaller parameter wins, so of two at equal distance the earlier in the list stays.
world::IObject* rayObjectIntersection(const Vec3& start, const Vec3& end, rend::IRenderView* view);
// The same, except that an object whose collider the ray misses is still taken when the ray passes
// within 3.0 of its position.
world::IObject* rayObjectIntersection2(const Vec3& start, const Vec3& end, rend::IRenderView* view);
// The installed terrain's collider run from start along segment: true with the world hit point.
// False without a terrain collider.
bool getTerrainCollision(const Vec3& start, const Vec3& segment, Vec3& hit);
// The collider's segment test for a shape placed by the rigid transformation, with start and
// segment in world coordinates; on a hit, hit is the world point.
bool executeVectorCollider(const Mat4& transformation, geom::IVectorCollider* collider, const Vec3& start,
                           const Vec3& segment, Vec3& hit);

}  // namespace vosk::zarn::tool
