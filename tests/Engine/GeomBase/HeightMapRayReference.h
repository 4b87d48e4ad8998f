#pragma once
// A brute-force ray query to hold the cell walk against: the same cell test on every cell of the
// ray's rectangle, keeping the nearest hit within the segment.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/GeomBase/HeightMap.h"

namespace korrin_ray {

using vosk::zarn::Vec3;

// Where along dir the point lies (0 at start, 1 at start + dir).
inline float rayParameter(const Vec3& start, const Vec3& dir, const Vec3& point) {
    return (point - start).dot(dir) / dir.dot(dir);
}

inline bool bruteForceRay(const vosk::zarn::geom::HeightMap& map, const Vec3& start, const Vec3& dir, Vec3& hit) {
    const Vec3 end = start + dir;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(start.x, end.x))));
    const int x1 = std::min(map.getSizeX() - 1, static_cast<int>(std::floor(std::max(start.x, end.x))));
    const int z0 = std::max(0, static_cast<int>(std::floor(std::min(start.z, end.z))));
    const int z1 = std::min(map.getSizeZ() - 1, static_cast<int>(std::floor(std::max(start.z, end.z))));
    float best = std::numeric_limits<float>::infinity();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            Vec3 candidate(0, 0, 0);
            if (!map.intersectRayWithCell(x, z, start, dir, candidate)) continue;
            const float t = rayParameter(start, dir, candidate);
            if (t <= 1.0f && t < best) {
                best = t;
                hit = candidate;
            }
        }
    return best <= 1.0f;
}

}  // namespace korrin_ray
