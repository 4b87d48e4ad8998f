/*
 * Tests two flat rectangles in space for contact, finds the line their planes share and cuts such
 * a line down to one rectangle. The point and direction from getIntersectionEdge can go through
 * projectLine into plane coordinates, which is the form getEndpoints takes. All of it rests on the
 * axes, normal and half lengths that the constructor derives.
 */
#include "AIPathFinding/Main/MapPlane.h"

#include <algorithm>
#include <cmath>

#include "AIPathFinding/Main/LocalMapRaster.h"

namespace vosk::qv::ai {

using zarn::Vec2;
using zarn::Vec3;

// Neither u nor v may be zero, as each is divided by its own length; the normal has length 1 only
// when they are at right angles.
MapPlane::MapPlane(const Vec3& origin, const Vec3& u, const Vec3& v)
    : mOrigin(origin), mULength(u.getMagnitude()), mVLength(v.getMagnitude()) {
    mUAxis = u;
    mUAxis /= mULength;
    mVAxis = v;
    mVAxis /= mVLength;
    mNormal = zarn::crossProduct(mUAxis, mVAxis);
}

bool MapPlane::intersects(const MapPlane& other) const {
    const Vec3 mine[3] = {mUAxis, mNormal, mVAxis}, theirs[3] = {other.mUAxis, other.mNormal, other.mVAxis};
    const Vec3 between = other.mOrigin - mOrigin;
    auto separates = [&](const Vec3& axis) {
        const float reachMine = mULength * std::fabs(mUAxis.dot(axis)) + mVLength * std::fabs(mVAxis.dot(axis));
        const float reachTheirs =
            other.mULength * std::fabs(other.mUAxis.dot(axis)) + other.mVLength * std::fabs(other.mVAxis.dot(axis));
        // The axis need not be a unit vector, since both sides scale with it. The strict
        // comparison lets touching rectangles meet, and the zero cross product of parallel axes
        // separates nothing, as 0 > 0 is false.
        return std::fabs(between.dot(axis)) > reachMine + reachTheirs;
    };
    for (const Vec3& axis : mine)
        if (separates(axis)) return false;
    for (const Vec3& axis : theirs)
        if (separates(axis)) return false;
    for (const Vec3& a : mine)
        for (const Vec3& b : theirs)
            if (separates(zarn::crossProduct(a, b))) return false;
    return true;
}

void MapPlane::getIntersectionEdge(const MapPlane& other, Vec3& point, Vec3& dir) const {
    dir = zarn::crossProduct(mNormal, other.mNormal);
    const float length = dir.getMagnitude();
    if (length <= 0.00001f) {
        point = scaledBy(mOrigin + other.mOrigin, 0.5f);
        dir = mUAxis;
        return;
    }
    dir /= length;
    // m lies in the other plane at right angles to the line, so a step along it from the other
    // origin reaches this plane without leaving the other.
    const Vec3 m = zarn::crossProduct(dir, other.mNormal);
    point = other.mOrigin - scaledBy(m, (other.mOrigin - mOrigin).dot(mNormal) / m.dot(mNormal));
}

void MapPlane::projectPosition(const Vec3& p, Vec2& out) const {
    const Vec3 offset = p - mOrigin;
    out = Vec2(offset.dot(mUAxis), offset.dot(mVAxis));
}

void MapPlane::projectDirection(const Vec3& d, Vec2& out) const { out = Vec2(d.dot(mUAxis), d.dot(mVAxis)); }

void MapPlane::projectLine(const Vec3& p, const Vec3& d, Vec2& outP, Vec2& outD) const {
    projectPosition(p, outP);
    projectDirection(d, outD);
}

void MapPlane::getEndpoints(const Vec2& p, const Vec2& d, Vec2& outA, Vec2& outB) const {
    float lower = -3.4028235e+38f, upper = 3.4028235e+38f;
    auto limit = [&](float start, float step, float length) {
        if (!(std::fabs(step) > 0.00001f)) return;
        // A negative step swaps the two bounds, hence the min and max below: start 1, step -1 and
        // length 2 give 3 and -1, a range of -1 to 3.
        const float t0 = (-length - start) / step, t1 = (length - start) / step;
        lower = std::max(lower, std::min(t0, t1));
        upper = std::min(upper, std::max(t0, t1));
    };
    limit(p.x, d.x, mULength);
    limit(p.y, d.y, mVLength);
    outA = Vec2(p.x + d.x * lower, p.y + d.y * lower);
    outB = Vec2(p.x + d.x * upper, p.y + d.y * upper);
}

}  // namespace vosk::qv::ai
