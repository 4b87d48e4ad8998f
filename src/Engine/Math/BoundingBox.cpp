/*
 * Expands boxes into corners, moves them by a matrix and tests them against a frustum or another
 * box. A local box keeps two extremes and derives its corners on demand; an oriented box stores
 * all eight, so it can be turned freely. Both share one corner numbering, from which the centre
 * and overlap code pick diagonals and edges by fixed index. The frustum tests read world planes,
 * so the frustum must have been placed by its transform first.
 */
#include "Engine/Math/BoundingBox.h"

#include "Engine/Core/Debug.h"
#include "Engine/Math/Frustum.h"

#include <cmath>

namespace vosk::zarn {

bool LocalBoundingBox::getCorner(int i, Vec3& out) const {
    if (i < 0 || i > 7) {
        streamError() << "Invalid corner index";
        return false;
    }
    // Index 5 is binary 101, so it gives max.x, min.y, max.z.
    out.set((i & 4) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 1) ? max.z : min.z);
    return true;
}

void LocalBoundingBox::calcRadius() {
    const Vec3 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    float farthest = 0.0f;
    float farthestFromCentre = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner;
        getCorner(i, corner);
        // Squared distances are enough to find the farthest corner, which leaves one square root
        // per radius.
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

namespace vosk::zarn {

bool LocalBoundingBox::inside(const Frustum* frustum, const Mat4* matrix, unsigned char planeMask) const {
    unsigned acc = planeMask;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 4) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 1) ? max.z : min.z);
        // A bit survives only while every corner so far is outside that plane. Masks 0x11 and then
        // 0x10 leave 0x10, so only plane 4 can still reject the box.
        acc &= frustum->outsideMask(transformPosition(corner, *matrix));
        if (acc == 0) return true;
    }
    return false;
}

void BoundingBox::initWithLocalBoundingBox(const LocalBoundingBox& box) {
    for (int i = 0; i < 8; ++i) box.getCorner(i, mCorners[i]);
}

void BoundingBox::transform(const Mat4& m) {
    for (Vec3& c : mCorners) c = transformPosition(c, m);
}

Vec3 BoundingBox::getMin() const {
    Vec3 r = mCorners[0];
    for (const Vec3& c : mCorners) r.set(std::fmin(r.x, c.x), std::fmin(r.y, c.y), std::fmin(r.z, c.z));
    return r;
}

Vec3 BoundingBox::getMax() const {
    Vec3 r = mCorners[0];
    for (const Vec3& c : mCorners) r.set(std::fmax(r.x, c.x), std::fmax(r.y, c.y), std::fmax(r.z, c.z));
    return r;
}

Vec3 BoundingBox::getCentre() const {
    // Corners 0 and 7 differ in all three index bits, so they stay diagonal opposites after an
    // affine move.
    return Vec3((mCorners[0].x + mCorners[7].x) * 0.5f, (mCorners[0].y + mCorners[7].y) * 0.5f,
                (mCorners[0].z + mCorners[7].z) * 0.5f);
}

bool BoundingBox::inside(const Frustum& frustum) const {
    unsigned acc = 0x3f;
    for (const Vec3& c : mCorners) acc &= frustum.outsideMask(c);
    return acc == 0;
}

bool BoundingBox::intersect(const BoundingBox& other) const {
    // Half extents a[k] and unit axes u[k] of a box, edges in the order x (4 - 0), y (2 - 0), z (1 - 0).
    struct Axes {
        float a[3];
        Vec3 u[3];
        explicit Axes(const BoundingBox& b) {
            const int ends[3] = {4, 2, 1};
            for (int k = 0; k < 3; ++k) {
                Vec3 e = b.mCorners[ends[k]] - b.mCorners[0];
                e *= 0.5f;
                a[k] = e.getMagnitude();
                u[k] = e;
                u[k] /= a[k];
            }
        }
    };
    const Axes A(*this), B(other);
    const Vec3 t = other.getCentre() - getCentre();
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cosine between edge i of this box and edge j of the other; its magnitude projects
            // half extents from one box onto the other's axes.
            r[i][j] = A.u[i].dot(B.u[j]);
            ar[i][j] = vosk::zarn::abs(r[i][j]);
        }
    float ta[3];
    // The centre offset along this box's axes serves the face tests and again the edge tests.
    // Aligned boxes with half extents 1 separate at offset 3, as 3 > 1 + 1, but not at 2.
    for (int i = 0; i < 3; ++i) ta[i] = t.dot(A.u[i]);
    // A NaN comparison is false, so it separates nothing.
    for (int i = 0; i < 3; ++i)
        if (vosk::zarn::abs(ta[i]) > A.a[i] + B.a[0] * ar[i][0] + B.a[1] * ar[i][1] + B.a[2] * ar[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (vosk::zarn::abs(t.dot(B.u[j])) > B.a[j] + A.a[0] * ar[0][j] + A.a[1] * ar[1][j] + A.a[2] * ar[2][j])
            return false;
    // The last nine axes are cross products of one edge from each box. They need no normalising,
    // since both sides carry the same length factor; exactly parallel edges give 0 > 0, which
    // separates nothing.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float lhs = vosk::zarn::abs(ta[i2] * r[i1][j] - ta[i1] * r[i2][j]);
            const float rhs = A.a[i1] * ar[i2][j] + A.a[i2] * ar[i1][j] + B.a[j1] * ar[i][j2] + B.a[j2] * ar[i][j1];
            if (lhs > rhs) return false;
        }
    }
    return true;
}

}  // namespace vosk::zarn
