#pragma once
// Planes and the view frustum. The frustum's set-up, placing and point operations belong to the
// geometry base, which fills the fields below; a new frustum has every field unset.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

// p moved by m as a position: p.x * row 0 + p.y * row 1 + p.z * row 2 + row 3.
inline Vec3 transformPosition(const Vec3& p, const Mat4& m) {
    return Vec3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

// A plane n.p + d = 0; a point with n.p + d > 0 lies on its outer side.
template <class T>
class BasePlane3 {
public:
    BaseVector3<T, VectorTraits3<T> > normal;
    T d;

    BasePlane3() = default;  // left unset
    BasePlane3(T a, T b, T c, T d_) : normal(a, b, c), d(d_) {}

    T distance(const BaseVector3<T, VectorTraits3<T> >& p) const { return normal.dot(p) + d; }

    // This plane becomes `plane` moved by m (rows 0 to 2 the rotation, row 3 the translation):
    // the normal turned by the upper 3x3, the point -d.n moved as a position. Assumes a unit
    // normal.
    void transform(const BasePlane3& plane, const BaseMatrix4<T>& m) {
        const auto& n = plane.normal;
        normal.set(n.x * m[0] + n.y * m[4] + n.z * m[8], n.x * m[1] + n.y * m[5] + n.z * m[9],
                   n.x * m[2] + n.y * m[6] + n.z * m[10]);
        const T px = -plane.d * n.x, py = -plane.d * n.y, pz = -plane.d * n.z;
        const BaseVector3<T, VectorTraits3<T> > p(px * m[0] + py * m[4] + pz * m[8] + m[12],
                                                  px * m[1] + py * m[5] + pz * m[9] + m[13],
                                                  px * m[2] + py * m[6] + pz * m[10] + m[14]);
        d = -normal.dot(p);
    }
};

using Plane = BasePlane3<float>;

class Frustum {
public:
    // Perspective volume looking along +z: half angle fov/2 vertically, that half angle divided by
    // the aspect horizontally.
    void setupFrustum(float fov, float aspect, float nearDist, float farDist);
    // Box of width by height; its near plane lies at z = -nearDist.
    void setupOrtho(float width, float height, float nearDist, float farDist);
    // Axis-aligned box between two corners; the distances are left as they are.
    void setupPlanes(const Vec3& min, const Vec3& max);
    // Both ignore a value that is not above 0 (or not a number).
    void setNearDist(float d);
    void setFarDist(float d);
    void setFov(float fov, float aspect);
    // The eight corner points from local planes 0 and 2 and the two distances; the world points
    // are those moved by the matrix field.
    void calculatePoints();
    void calculateBoundingSphere(Vec3& centre, float& radius);
    // Equal when the world planes are equal, component by component.
    bool operator==(const Frustum& other) const;

    // Bit i set when p lies strictly outside world plane i.
    unsigned outsideMask(const Vec3& p) const {
        unsigned mask = 0;
        for (int i = 0; i < 6; ++i)
            if (mWorldPlanes[i].distance(p) > 0.0f) mask |= 1u << i;
        return mask;
    }

    Frustum() {}  // every member left unset

    Plane mLocalPlanes[6];  // in the frustum's own space, looking along +z
    Plane mWorldPlanes[6];  // the local planes placed by the last transform
    Vec3 mPosition;         // translation row of the last transform
    Mat4 mMatrix;           // the last transform
    float mNearDist;
    float mFarDist;
    Vec3 mLocalPoints[8];
    Vec3 mWorldPoints[8];

    // Places the frustum in the world: the world planes become the local planes moved by m, the
    // matrix field m and the position field m's translation row. The points are not recomputed.
    void transform(const Mat4& m) {
        for (int i = 0; i < 6; ++i) mWorldPlanes[i].transform(mLocalPlanes[i], m);
        mMatrix = m;
        mPosition.set(m[12], m[13], m[14]);
    }
};

}  // namespace vosk::zarn
