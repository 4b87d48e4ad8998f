/*
 * Builds the six planes of a view volume in its own space and derives corner points and a bounding
 * sphere from them. The set-up calls and the distance setters write local planes only; the
 * transform in the header then copies them, moved, into the world planes that culling and equality
 * read. A changed volume must therefore be transformed again before it is tested. World points
 * also depend on the matrix stored by that transform.
 */
#include "Engine/Math/Frustum.h"

namespace vosk::zarn {

void Frustum::setupFrustum(float fov, float aspect, float nearDist, float farDist) {
    mNearDist = nearDist;
    mFarDist = farDist;
    // The aspect divides the angle itself, not its tangent: fov 1.0 with aspect 2 gives half
    // angles of 0.5 vertically and 0.25 horizontally. The four side planes have d = 0, so they all
    // pass through the local origin.
    const float h = fov * 0.5f;
    const float w = h / aspect;
    const float cw = clampedCos(w), sw = clampedSin(w);
    const float ch = clampedCos(h), sh = clampedSin(h);
    mLocalPlanes[0] = Plane(-cw, 0.0f, -sw, 0.0f);
    mLocalPlanes[1] = Plane(cw, 0.0f, -sw, 0.0f);
    mLocalPlanes[2] = Plane(0.0f, ch, -sh, 0.0f);
    mLocalPlanes[3] = Plane(0.0f, -ch, -sh, 0.0f);
    mLocalPlanes[4] = Plane(0.0f, 0.0f, -1.0f, nearDist);
    mLocalPlanes[5] = Plane(0.0f, 0.0f, 1.0f, -farDist);
}

void Frustum::setupOrtho(float width, float height, float nearDist, float farDist) {
    mLocalPlanes[0] = Plane(-1.0f, 0.0f, 0.0f, -width * 0.5f);
    mLocalPlanes[1] = Plane(1.0f, 0.0f, 0.0f, -width * 0.5f);
    mLocalPlanes[2] = Plane(0.0f, 1.0f, 0.0f, -height * 0.5f);
    mLocalPlanes[3] = Plane(0.0f, -1.0f, 0.0f, -height * 0.5f);
    mLocalPlanes[4] = Plane(0.0f, 0.0f, -1.0f, -nearDist);
    mLocalPlanes[5] = Plane(0.0f, 0.0f, 1.0f, -farDist);
    mNearDist = nearDist;
    mFarDist = farDist;
}

void Frustum::setupPlanes(const Vec3& min, const Vec3& max) {
    mLocalPlanes[0] = Plane(-1.0f, 0.0f, 0.0f, min.x);
    mLocalPlanes[1] = Plane(1.0f, 0.0f, 0.0f, -max.x);
    mLocalPlanes[2] = Plane(0.0f, -1.0f, 0.0f, min.y);
    mLocalPlanes[3] = Plane(0.0f, 1.0f, 0.0f, -max.y);
    mLocalPlanes[4] = Plane(0.0f, 0.0f, -1.0f, min.z);
    mLocalPlanes[5] = Plane(0.0f, 0.0f, 1.0f, -max.z);
}

void Frustum::setNearDist(float d) {
    if (!(d > 0.0f)) return;
    mLocalPlanes[4] = Plane(0.0f, 0.0f, -1.0f, d);
    mNearDist = d;
}

void Frustum::setFarDist(float d) {
    if (!(d > 0.0f)) return;
    mFarDist = d;
    mLocalPlanes[5] = Plane(0.0f, 0.0f, 1.0f, -d);
}

// Rebuilds all six planes from the stored distances, so these must have been set beforehand.
void Frustum::setFov(float fov, float aspect) { setupFrustum(fov, aspect, mNearDist, mFarDist); }

void Frustum::calculatePoints() {
    const float depths[2] = {mNearDist, mFarDist};
    for (int k = 0; k < 2; ++k) {
        const float z = depths[k];
        // Only planes 0 and 2 are read and their results mirrored, which presumes a volume
        // symmetric about the z axis. After setupOrtho with width 4 the normal's z is 0 and d is
        // -2, so x is 2 at both depths.
        const float x = mLocalPlanes[0].normal.z * z - mLocalPlanes[0].d;
        const float y = mLocalPlanes[2].normal.z * z - mLocalPlanes[2].d;
        Vec3* p = mLocalPoints + 4 * k;
        p[0].set(x, y, z);
        p[1].set(x, -y, z);
        p[2].set(-x, y, z);
        p[3].set(-x, -y, z);
    }
    for (int i = 0; i < 8; ++i) mWorldPoints[i] = transformPosition(mLocalPoints[i], mMatrix);
}

void Frustum::calculateBoundingSphere(Vec3& centre, float& radius) {
    calculatePoints();
    Vec3 sum(0.0f, 0.0f, 0.0f);
    for (const Vec3& p : mWorldPoints) sum += p;
    // The centre is the mean of the eight corners, and the radius reaches the farthest one, so the
    // sphere holds them all without necessarily being the smallest.
    sum *= 0.125f;
    float largest = 0.0f;
    for (const Vec3& p : mWorldPoints) {
        const float d = (p - sum).getMagnitudeSqr();
        if (d > largest) largest = d;
    }
    centre = sum;
    radius = vosk::zarn::sqrt(largest);
}

bool Frustum::operator==(const Frustum& other) const {
    // Matrix, distances and points take no part. A NaN in a world plane makes the result false,
    // even against itself.
    for (int i = 0; i < 6; ++i) {
        const Plane& a = mWorldPlanes[i];
        const Plane& b = other.mWorldPlanes[i];
        if (!(a.normal.x == b.normal.x) || !(a.normal.y == b.normal.y) || !(a.normal.z == b.normal.z) || !(a.d == b.d))
            return false;
    }
    return true;
}

}  // namespace vosk::zarn
