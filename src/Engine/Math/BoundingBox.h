#pragma once
// An axis-aligned box in an object's own space, with two cached radii.
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

class LocalBoundingBox {
public:
    Vec3 min;             // minimum corner
    Vec3 max;             // maximum corner
    float radius = 0.0f;  // distance from the local origin to the farthest corner
    float centredRadius = 0.0f;  // distance from the box centre to the farthest corner
    bool radiusOutOfDate = true;  // cleared by calcRadius

    LocalBoundingBox() = default;  // corners left unset
    LocalBoundingBox(const Vec3& minimum, const Vec3& maximum) : min(minimum), max(maximum) {}

    // Corner i (0 to 7) takes x from the maximum when bit 2 of i is set, y when bit 1 is set and
    // z when bit 0 is set, each otherwise from the minimum. An index outside 0 to 7 is reported on
    // the error channel and yields no corner: the result is false and `out` is left as it was.
    bool getCorner(int i, Vec3& out) const;

    // Recomputes both radii and clears the out-of-date flag.
    void calcRadius();
};

}  // namespace vosk::zarn
