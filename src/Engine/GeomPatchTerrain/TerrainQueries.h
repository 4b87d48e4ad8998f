#pragma once
// The ground queries both terrain kinds answer straight from the global height map: the place of a
// world point on the sample grid, the chessboard triangle under it with its height and normal, the
// slope, and the segment query through the height map's ray walk.
#include <cmath>
#include <cstdint>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class IHeightMap;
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
// along x and z. Reads three samples.
float chessboardHeight(const IHeightMap& map, const GridPosition& p, float& dX, float& dZ);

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
