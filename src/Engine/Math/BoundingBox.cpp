#include "Engine/Math/BoundingBox.h"

#include "Engine/Core/Debug.h"

namespace vosk::zarn {

bool LocalBoundingBox::getCorner(int i, Vec3& out) const
{
    if (i < 0 || i > 7) {
        streamError() << "Invalid corner index";
        return false;
    }
    out.set((i & 4) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 1) ? max.z : min.z);
    return true;
}

void LocalBoundingBox::calcRadius()
{
    const Vec3 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    float farthest = 0.0f;
    float farthestFromCentre = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner;
        getCorner(i, corner);
        const float d = corner.getMagnitudeSqr();
        if (d > farthest) farthest = d;
        const float dc = centre.getVectorTo(corner).getMagnitudeSqr();
        if (dc > farthestFromCentre) farthestFromCentre = dc;
    }
    radius = vosk::zarn::sqrt(farthest);
    centredRadius = vosk::zarn::sqrt(farthestFromCentre);
    radiusOutOfDate = false;
}

}  // namespace vosk::zarn
