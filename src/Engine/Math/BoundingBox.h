#pragma once
// An axis-aligned box in an object's own space, with two cached radii.
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

class Frustum;
template <class T>
class BaseMatrix4;

class LocalBoundingBox {
public:
    Vec3 min;                     // minimum corner
    Vec3 max;                     // maximum corner
    float radius = 0.0f;          // distance from the local origin to the farthest corner
    float centredRadius = 0.0f;   // distance from the box centre to the farthest corner
    bool radiusOutOfDate = true;  // cleared by calcRadius

    LocalBoundingBox() = default;  // corners left unset
    LocalBoundingBox(const Vec3& minimum, const Vec3& maximum) : min(minimum), max(maximum) {}

    // Corner i (0 to 7) takes x from the maximum when bit 2 of i is set, y when bit 1 is set and
    // z when bit 0 is set, each otherwise from the minimum. An index outside 0 to 7 is reported on
    // the error channel and yields no corner: the result is false and `out` is left as it was.
    bool getCorner(int i, Vec3& out) const;

    // Recomputes both radii and clears the out-of-date flag.
    void calcRadius();

    // False only when some plane selected by bits 0 to 5 of planeMask has all eight corners,
    // moved by *matrix, strictly outside it. Stops at the first corner that clears every plane
    // still in question; a mask of 0 is true. Both pointers must be valid.
    bool inside(const Frustum* frustum, const BaseMatrix4<float>* matrix, unsigned char planeMask) const;
};

// An oriented box given by its eight corners, in the corner order of LocalBoundingBox. Its edge
// directions are corner 4 - corner 0, corner 2 - corner 0 and corner 1 - corner 0.
class BoundingBox {
public:
    Vec3 mCorners[8];

    BoundingBox() = default;  // corners left unset

    void initWithLocalBoundingBox(const LocalBoundingBox& box);
    // Moves every corner by m as a position.
    void transform(const BaseMatrix4<float>& m);
    Vec3 getMin() const;
    Vec3 getMax() const;
    // The midpoint of corners 0 and 7.
    Vec3 getCentre() const;
    // False only when all eight corners lie strictly outside one world plane of the frustum; a box
    // beside an edge of the frustum can therefore count as inside.
    bool inside(const Frustum& frustum) const;
    // Separating-axis test of the two oriented boxes; touching boxes intersect.
    bool intersect(const BoundingBox& other) const;
};

}  // namespace vosk::zarn
