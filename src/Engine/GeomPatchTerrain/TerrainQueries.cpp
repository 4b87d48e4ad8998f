#include "Engine/GeomPatchTerrain/TerrainQueries.h"

#include <algorithm>
#include <cmath>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"

namespace vosk::zarn::geom {

float reducedCoordinate(float s, int32_t side) {
    return std::isfinite(s) && side > 0 ? std::fmod(s, float(side)) : 0.0f;
}

float chessboardHeight(const IHeightMap& map, const GridPosition& p, float& dX, float& dZ) {
    const int32_t i = p.i, j = p.j;
    const float fx = p.fx, fz = p.fz;
    auto h = [&map](int32_t a, int32_t b) { return float(map.sampleAt(a, b)); };
    if (((i + j) & 1) != 0) {
        if (1.0f - fx > fz) {
            const float h00 = h(i, j), h10 = h(i + 1, j), h01 = h(i, j + 1);
            dX = h10 - h00;
            dZ = h01 - h00;
            return h00 + fx * (h10 - h00) + fz * (h01 - h00);
        }
        const float h11 = h(i + 1, j + 1), h10 = h(i + 1, j), h01 = h(i, j + 1);
        dX = h11 - h01;
        dZ = h11 - h10;
        return h11 + (1.0f - fz) * (h10 - h11) + (1.0f - fx) * (h01 - h11);
    }
    if (fx > fz) {
        const float h10 = h(i + 1, j), h11 = h(i + 1, j + 1), h00 = h(i, j);
        dX = h10 - h00;
        dZ = h11 - h10;
        return h10 + fz * (h11 - h10) + (1.0f - fx) * (h00 - h10);
    }
    const float h01 = h(i, j + 1), h00 = h(i, j), h11 = h(i + 1, j + 1);
    dX = h11 - h01;
    dZ = h01 - h00;
    return h01 + (1.0f - fz) * (h00 - h01) + fx * (h11 - h01);
}

Vec3 chessboardNormal(float dX, float dZ, float gridScale, float heightScale) {
    const float g = gridScale;
    return normalise(Vec3(-g * dX * heightScale, g * g, -g * dZ * heightScale));
}

float slopeOf(const Vec3& normal) {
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
    return static_cast<double>(normalMovement) < -0.00001 && travelValue <= 0.0f;
}

}  // namespace vosk::zarn::geom
