#pragma once
// What the simple collision mesh and the portal mesh share around their BSP trees: the schedule of
// split passes for their bounding box, and the rejection of a segment whose box misses theirs.
#include <vector>

#include "Engine/GeomBase/Bsp.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::zarn::geom {

// The step vectors of the split passes for a box of this extent: (0,1,0) twice, twice more when
// y is above 100; three times (0,0,1) then (1,0,0); then, while z or x is above 100, (0,0,1)
// twice and/or (1,0,0) twice, 100 taken off every axis each round. No more passes than the tree
// can have levels: a further pass could not split anything.
std::vector<Vec3> bspSplitSchedule(const Vec3& extent);

// Splits the tree by that schedule with unit steps from the box's minimum to its maximum.
void splitBspBySchedule(Bsp& tree, const std::vector<CollisionVertex>& vertices, const LocalBoundingBox& box);

// True when the box of the segment a-b and the box are disjoint on some axis (touching is not).
bool segmentMissesBox(const LocalBoundingBox& box, const Vec3& a, const Vec3& b);

}  // namespace vosk::zarn::geom
