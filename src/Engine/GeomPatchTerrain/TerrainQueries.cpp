/*
 * Scales a world-space segment down to sample units, lets the height map's ray walk find the hit,
 * then scales the hit back and measures the movement against the terrain's normal there. The
 * remaining functions are stateless helpers for coordinates, normals and slope.
 */
#include "Engine/GeomPatchTerrain/TerrainQueries.h"

#include <algorithm>
#include <cmath>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"

namespace vosk::zarn::geom {

float reducedCoordinate(float s, int32_t side) {
    // The remainder keeps the sign of s: with side 256, -1000 gives -232.
    return std::isfinite(s) && side > 0 ? std::fmod(s, float(side)) : 0.0f;
}

Vec3 chessboardNormal(float dX, float dZ, float gridScale, float heightScale) {
    const float g = gridScale;
    // This is the cross product of the edges (0, dZ * heightScale, g) and (g, dX * heightScale,
    // 0).
    return normalise(Vec3(-g * dX * heightScale, g * g, -g * dZ * heightScale));
}

float slopeOf(const Vec3& normal) {
    // Rounding can leave y slightly above 1, which would make the root's argument negative.
    const float y = std::clamp(normal.y, -1.0f, 1.0f);
    return std::atan2(std::sqrt(1.0f - y * y), y);
}

bool heightMapSegment(const ITerrain& terrain, const IHeightMap& map, float gridScale, float heightScale,
                      const Mat4& transform, const Vec3& position, const Vec3& movement, Vec3& hitNormal,
                      Vec3& hitPoint, float& normalMovement, float& planeDistance, float& travelValue) {
    const Vec3 end = position + movement;
    const float inverseGridScale = 1.0f / gridScale;
    auto toSamples = [&](const Vec3& v) {
        return Vec3(v.x * inverseGridScale, v.y / heightScale, v.z * inverseGridScale);
    };
    Vec3 hit;
    if (!map.intersectRay(toSamples(position), toSamples(end), toSamples(movement), hit)) return false;
    hitPoint = Vec3(hit.x * gridScale, hit.y * heightScale, hit.z * gridScale);
    terrain.getNormal(hitPoint.x, hitPoint.z, hitNormal);
    const Vec3 translation(transform[12], transform[13], transform[14]);
    planeDistance = (end - hitPoint - translation).dot(hitNormal);
    travelValue = planeDistance;
    normalMovement = movement.dot(hitNormal);
    // By now the outputs are written even if the answer is false; a ray miss leaves them
    // untouched.
    return static_cast<double>(normalMovement) < -0.00001 && travelValue <= 0.0f;
}

}  // namespace vosk::zarn::geom
