/*
 * Turns the extent of a bounding box into a bounded list of split directions for a BSP tree, and
 * compares a segment's own box with a bounding box.
 */
#include "Engine/GeomCollision/CollisionMeshTree.h"

#include <algorithm>

namespace vosk::zarn::geom {

std::vector<Vec3> bspSplitSchedule(const Vec3& extent) {
    const Vec3 alongX(1, 0, 0), alongY(0, 1, 0), alongZ(0, 0, 1);
    std::vector<Vec3> passes;
    passes.reserve(size_t(Bsp::kMaxDepth) + 3);  // a round may pass the bound by up to three before the cut
    passes.push_back(alongY);
    passes.push_back(alongY);
    if (extent.y > 100.0f) {
        passes.push_back(alongY);
        passes.push_back(alongY);
    }
    for (int i = 0; i < 3; ++i) {
        passes.push_back(alongZ);
        passes.push_back(alongX);
    }
    Vec3 rest = extent;
    // An extent of (250, 50, 120) enters with 8 passes; round one adds two z and two x, round two
    // two x, round three none, which makes 14 if the bound allows.
    while (passes.size() < size_t(Bsp::kMaxDepth)) {
        bool more = false;
        if (rest.z > 100.0f) {
            passes.push_back(alongZ);
            passes.push_back(alongZ);
            more = true;
        }
        if (rest.x > 100.0f) {
            passes.push_back(alongX);
            passes.push_back(alongX);
            more = true;
        }
        if (!more) break;
        rest -= Vec3(100, 100, 100);
    }
    if (passes.size() > size_t(Bsp::kMaxDepth)) passes.resize(size_t(Bsp::kMaxDepth));
    return passes;
}

void splitBspBySchedule(Bsp& tree, const std::vector<CollisionVertex>& vertices, const LocalBoundingBox& box) {
    tree.autoAddSplitPlanes(vertices, box.min, box.max, bspSplitSchedule(box.max - box.min));
}

bool segmentMissesBox(const LocalBoundingBox& box, const Vec3& a, const Vec3& b) {
    // A coordinate beyond these seeds can only make the segment's box larger, so no overlap is
    // lost.
    Vec3 low(999999.0f, 999999.0f, 999999.0f), high(-999999.0f, -999999.0f, -999999.0f);
    for (const Vec3* p : {&a, &b})
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], (*p)[i]);
            high[i] = std::max(high[i], (*p)[i]);
        }
    for (int i = 0; i < 3; ++i)
        if (box.min[i] > high[i] || box.max[i] < low[i]) return true;
    // False does not prove a hit: a slanted segment can pass a corner of the box while the two
    // boxes overlap.
    return false;
}

}  // namespace vosk::zarn::geom
