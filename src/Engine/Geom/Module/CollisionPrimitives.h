#pragma once
// The segment tests the triangle collision meshes build on, in single precision. None allocates
// (checkSphereAndEdgeCollision appends to the caller's vector).
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

// Set by a scaled mesh instance around one query of its collision mesh: the query is divided by
// g_scale on the way in and the contact multiplied by it on the way out.
extern bool g_scaled;
extern Vec3 g_scale;

// Whether the segment start..end passes through the triangle a, b, c from the front of its plane
// (the side faceNormal, a unit vector, points to) to the back. On true: point is the crossing,
// depth the signed distance of end from the plane (zero or negative) and along
// (t − 1) × |end − start| for the crossing at fraction t. twoSided only forgives a rounding of
// the movement along the normal; a crossing from back to front never counts.
bool checkFaceAndEdgeCollision(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& faceNormal, const Vec3& start,
                               const Vec3& end, Vec3& point, float& depth, float& along, bool twoSided);

bool checkFaceAndEdgeCollisionDoubleSided(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& faceNormal,
                                          const Vec3& start, const Vec3& end, Vec3& point, float& depth, float& along);

// Appends each t in [0, 1] where a + t × (b − a) lies radius away from center: entry, then exit.
void checkSphereAndEdgeCollision(const Vec3& center, float radius, const Vec3& a, const Vec3& b,
                                 std::vector<float>& times);

}  // namespace vosk::zarn::geom
