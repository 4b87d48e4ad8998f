#pragma once
// Planes and the view frustum. The frustum's set-up, placing and point operations belong to the
// geometry base, which fills the fields below; a new frustum has every field unset.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

// A plane n.p + d = 0; a point with n.p + d > 0 lies on its outer side.
template <class T> class BasePlane3 {
public:
    BaseVector3<T, VectorTraits3<T> > normal;
    T d;

    BasePlane3() = default;  // left unset
    BasePlane3(T a, T b, T c, T d_) : normal(a, b, c), d(d_) {}

    T distance(const BaseVector3<T, VectorTraits3<T> >& p) const { return normal.dot(p) + d; }
};

using Plane = BasePlane3<float>;

class Frustum {
public:
    Frustum() {}  // every member left unset

    Plane mLocalPlanes[6];  // in the frustum's own space, looking along +z
    Plane mWorldPlanes[6];  // the local planes placed by the last transform
    Vec3 mPosition;         // translation row of the last transform
    Mat4 mMatrix;           // the last transform
    float mNearDist;
    float mFarDist;
    Vec3 mLocalPoints[8];
    Vec3 mWorldPoints[8];
};

}  // namespace vosk::zarn
