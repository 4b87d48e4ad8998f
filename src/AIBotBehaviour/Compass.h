#pragma once
// The compass quadrants the infantry take-cover and scout behaviours rate a bot's surroundings
// by, and the look directions into them. The eight quadrants overlap by 45 degrees: 0 north,
// 1 south, 2 east, 3 west (bounded by the diagonals) and 4 north-east, 5 south-west, 6 south-east,
// 7 north-west (bounded by the axes); x points east, z north. The bot numbers its own sensing
// quadrants otherwise (0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west,
// 7 north-west): `sensingQuadrant` maps one to the other.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Information;

namespace compass {

// The quadrant of each group that the offset from `from` to `to` falls in.
void computeQuadrants(int& first, int& second, const zarn::Vec3& from, const zarn::Vec3& to);
// The first quadrant, 0 to 7, whose centre lies within 25 degrees of the horizontal part of the
// direction; -1 with a warning when none does. `normaliseFirst` makes the horizontal part a unit
// vector first, and a direction without one quadrant 0.
int closestQuadFromDirection(zarn::Vec3 direction, bool normaliseFirst);
// The horizontal direction into the centre of the quadrant for an object whose up axis is row 1
// of the record's transformation; (0, 0, 0) for a quadrant outside 0 to 7.
zarn::Vec3 getQuadRecommendedLookDirection(Information* record, int quadrant);
// The same with the quadrant's base vector turned on the ground plane by `angle` first.
zarn::Vec3 getQuadRecommendedLookDirection(Information* record, int quadrant, float angle);
// The vector turned on the ground plane by the angle (clamped to +-1000 radians); y is dropped.
zarn::Vec3 rotateVec3in2d(const zarn::Vec3& v, float angle);
// The bot's sensing quadrant of a quadrant.
unsigned int sensingQuadrant(int quadrant);

}  // namespace compass
}  // namespace vosk::qv::ai
