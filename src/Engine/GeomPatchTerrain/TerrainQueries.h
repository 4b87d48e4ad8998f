#pragma once
// The ground queries both terrain kinds answer straight from the global height map: the place of a
// world point on the sample grid, the chessboard triangle under it with its height and normal, the
// slope, and the segment query through the height map's ray walk.
#include <cmath>
#include <cstdint>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class ITerrain;

// A coordinate past 2^30 moved by whole map widths; not a number and the infinities give 0.
float reducedCoordinate(float s, int32_t side);

// The place of a sample coordinate: its square (truncated toward zero) and the fraction inside it,
// negative for negative coordinates. Coordinates past 2^30 have no fraction and are moved by whole
// map widths (which keeps the square's diagonal); not a number and the infinities count as 0.
// Inline: every ground query of the frame splits two coordinates.
inline void splitCoordinate(float s, int32_t side, int32_t& index, float& fraction) {
    // Sample coordinates at least this large are reduced by whole map widths before truncation.
    constexpr float kLargeCoordinate = 1073741824.0f;  // 2^30
    if (!(std::fabs(s) < kLargeCoordinate)) s = reducedCoordinate(s, side);
    index = int32_t(s);
    fraction = s - float(index);
}

// A point of the sample grid: the square's corner (i, j) and the place (fx, fz) inside it.
struct GridPosition {
    int32_t i, j;
    float fx, fz;
};
inline GridPosition gridPosition(float sampleX, float sampleZ, int32_t side) {
    GridPosition p;
    splitCoordinate(sampleX, side, p.i, p.fx);
    splitCoordinate(sampleZ, side, p.j, p.fz);
    return p;
}

// The triangle under p: a square is cut from (i, j) to (i + 1, j + 1) when i + j is even and from
// (i + 1, j) to (i, j + 1) when odd; a point on the diagonal takes the triangle of the far corner.
// Returns the triangle's height at p in raw sample units; dX and dZ receive its rise per sample
// along x and z. Reads three samples. Inline: a caller that wants the height alone leaves the
// rises unworked, and the samples are read without a call.
[[gnu::always_inline]] inline float chessboardHeight(const IHeightMap& map, const GridPosition& p, float& dX,
                                                     float& dZ) {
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

// The upward unit normal of a triangle with those rises, samples gridScale apart and heightScale
// world units per raw unit.
Vec3 chessboardNormal(float dX, float dZ, float gridScale, float heightScale);

// The angle between the normal and the vertical: 0 on flat ground, pi/2 on a vertical face.
float slopeOf(const Vec3& normal);

// Where the segment from position along movement enters the ground of the height map (samples
// gridScale apart, heightScale world units per raw unit): the hit in world units, the terrain's
// normal there, movement · normal, and the end's distance from the ground plane at the hit (less
// the transform's translation). True only when the movement goes into the ground and ends on or
// under that plane.
bool heightMapSegment(const ITerrain& terrain, const IHeightMap& map, float gridScale, float heightScale,
                      const Mat4& transform, const Vec3& position, const Vec3& movement, Vec3& hitNormal,
                      Vec3& hitPoint, float& normalMovement, float& planeDistance, float& travelValue);

}  // namespace vosk::zarn::geom
