#pragma once
// The plane geometry of a bot's path following: map positions of world positions, the centre of
// an object's contact sphere, and whether a circle stands in the way of a straight line.
#include <cmath>

#include "AIPathFinding/MapPos.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai::pathfollowing {

// A bot steering at its route tries at most this many local points a step, farthest first.
inline constexpr int kMaxLookAheadCandidates = 32;
// A cached route whose first point lies within this distance of the bot is taken up again.
inline constexpr float kCacheReuseDistanceSqr = 64.0f;
// Calls near the goal without progress before the bot counts as blocked, and before it gives up.
inline constexpr unsigned kStuckBlockedLimit = 150;
inline constexpr unsigned kStuckGiveUpLimit = 400;
inline constexpr float kSlowSpeed = 1.0f;
inline constexpr float kSlowTurnRate = 0.1f;
// Points closer than this to the bot's sphere centre are taken without the obstacle test.
inline constexpr float kMinObstacleSegment = 1.0f;

// The map position of a world position: each coordinate scaled to the grid, truncated towards 0.
inline MapPos toMapPos(const zarn::Pos3& p) {
    return MapPos(int32_t(p.x * MapPos::mInvScaleX), int32_t(p.y * MapPos::mInvScaleY),
                  int32_t(p.z * MapPos::mInvScaleZ));
}

// A map position's x and z read as plane coordinates.
inline zarn::Pos2 planeOf(const MapPos& p) { return zarn::Pos2(float(p.getX()), float(p.getZ())); }

// An offset in an object's frame turned by its transformation (row vector times the upper 3x3).
inline zarn::Vec3 rotateOffset(const zarn::Vec3& o, const zarn::Mat4& m) {
    return zarn::Vec3(o.x * m[0] + o.y * m[4] + o.z * m[8], o.x * m[1] + o.y * m[5] + o.z * m[9],
                      o.x * m[2] + o.y * m[6] + o.z * m[10]);
}

// Whether the circle (centre o, radius r) blocks the segment from s to t on the plane: it lies
// within r of the segment's line, no farther than r before s or beyond t.
inline bool circleBlocksSegment(const zarn::Pos2& s, const zarn::Pos2& t, const zarn::Pos2& o, float r) {
    const float dx = t.x - s.x, dz = t.y - s.y;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f)) return false;
    const float ux = dx / length, uz = dz / length;
    const float ox = o.x - s.x, oz = o.y - s.y;
    const float d = std::fabs(ox * uz - oz * ux);
    const float a = ox * ux + oz * uz;
    return d < r && a > -r && a < length + r;
}

}  // namespace vosk::qv::ai::pathfollowing
