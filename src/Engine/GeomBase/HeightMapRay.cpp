// The ray query of the height map: a walk over the cells under the ray and a test of each
// visited cell's two triangles.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/HeightMap.h"

namespace vosk::zarn::geom {

namespace {

constexpr float kRayEpsilon = 1.1920929e-07f;

Vec3 scaledBy(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }

// floor(value) as a cell. False when that is not a finite number strictly inside the range of
// int, so that one step of the walk in either direction cannot overflow.
bool floorCell(float value, int& cell, float& fraction) {
    const float f = std::floor(value);
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return false;
    cell = static_cast<int>(f);
    fraction = value - f;
    return true;
}

// A vector as its three numbers joined by "/".
std::string rayTraceText(const Vec3& v) {
    std::ostringstream out;
    out << v.x << "/" << v.y << "/" << v.z;
    return out.str();
}

}  // namespace

bool HeightMap::intersectRayWithPlane(const Vec3& start, const Vec3& dir, Vec3& P, Vec3& Q, Vec3& R, Vec3& hit) {
    const Vec3 n = normalisedByEngineRule(crossProduct(Q - P, R - P));
    const float den = n.dot(dir);
    if (den == 0.0f || den > 0.0f) return false;
    const float t = -(n.dot(start) - n.dot(P)) / den;
    if (t <= 0.0f) return false;
    hit = start + scaledBy(dir, t);
    return true;
}

bool HeightMap::intersectRayWithPoly(const Vec3& start, const Vec3& dir, Vec3& P, Vec3& Q, Vec3& R, Vec3& hit) {
    constexpr float down = 0.0023529413f;
    const Vec3 s(start.x, start.y * down, start.z);
    const Vec3 d(dir.x, dir.y * down, dir.z);
    Vec3 p(P.x, P.y * down, P.z);
    Vec3 q(Q.x, Q.y * down, Q.z);
    Vec3 r(R.x, R.y * down, R.z);
    streamWarning() << "intersectRayWithPoly start " << rayTraceText(s) << " dir " << rayTraceText(d) << " triangle "
                    << rayTraceText(p) << " " << rayTraceText(q) << " " << rayTraceText(r);
    const Vec3 n = normalisedByEngineRule(crossProduct(q - p, r - p));
    const float distance = n.dot(p);
    streamWarning() << "normal " << rayTraceText(n) << " distance " << distance;
    const float den = n.dot(d);
    if (den == 0.0f) {
        streamWarning() << "parallel";
        return false;
    }
    if (den > 0.0f) {
        streamWarning() << "underside";
        return false;
    }
    const float t = -(n.dot(s) - distance) / den;
    streamWarning() << "t " << t;
    if (t <= 0.0f) {
        streamWarning() << "in front";
        return false;
    }
    hit = s + scaledBy(d, t);

    // Even-odd crossing test in the plane that drops the axis of the normal's largest component.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const int drop = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
    const int u = drop == 0 ? 1 : 0;
    const int v = drop == 2 ? 1 : 2;
    const Vec3* corners[3] = {&p, &q, &r};
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        const Vec3& a = *corners[i];
        const Vec3& b = *corners[j];
        if ((a[v] > hit[v]) != (b[v] > hit[v]) && hit[u] < (b[u] - a[u]) * (hit[v] - a[v]) / (b[v] - a[v]) + a[u])
            inside = !inside;
    }
    streamWarning() << "hit " << rayTraceText(hit) << (inside ? " inside" : " outside");
    if (!inside) return false;
    hit.y *= 424.99997f;
    return true;
}

bool HeightMap::intersectRayWithCell(int x, int z, const Vec3& start, const Vec3& dir, Vec3& hit) const {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float fx1 = static_cast<float>(x + 1), fz1 = static_cast<float>(z + 1);
    Vec3 c00(fx, static_cast<float>(getHeight(x, z)), fz);
    Vec3 c01(fx, static_cast<float>(getHeight(x, z + 1)), fz1);
    Vec3 c10(fx1, static_cast<float>(getHeight(x + 1, z)), fz);
    Vec3 c11(fx1, static_cast<float>(getHeight(x + 1, z + 1)), fz1);

    // The diagonal alternates like a checkerboard.
    const bool sameParity = ((x ^ z) & 1) == 0;
    auto accept = [&](Vec3& p, Vec3& q, Vec3& r, bool second) {
        if (!intersectRayWithPlane(start, dir, p, q, r, hit)) return false;
        const float lx = hit.x - fx;
        const float lz = hit.z - fz;
        if (lx < 0.0f || lx > 1.0f || lz < 0.0f || lz > 1.0f) return false;
        if (sameParity) return second ? lz <= lx : lx <= lz;
        return second ? lx >= 1.0f - lz : lx <= 1.0f - lz;
    };
    if (sameParity) return accept(c00, c01, c11, false) || accept(c00, c11, c10, true);
    return accept(c00, c01, c10, false) || accept(c10, c01, c11, true);
}

bool HeightMap::cellMayBeHit(int x, int z, float yLow) const {
    return static_cast<float>(getHeight(x, z)) >= yLow || static_cast<float>(getHeight(x + 1, z)) >= yLow ||
           static_cast<float>(getHeight(x, z + 1)) >= yLow || static_cast<float>(getHeight(x + 1, z + 1)) >= yLow;
}

// The walk advances one cell along the major axis per step (x when XMajor) and crosses into the
// next cell of the minor axis when the error term says the ray has.
template <bool XMajor>
bool HeightMap::walkRay(const Vec3& start, const Vec3& end, const Vec3& dir, Vec3& hit) const {
    int cx = 0, cz = 0;
    float fx = 0.0f, fz = 0.0f;
    floorCell(start.x, cx, fx);
    floorCell(start.z, cz, fz);
    int& a = XMajor ? cx : cz;  // major axis cell
    int& b = XMajor ? cz : cx;  // minor axis cell
    const float fa = XMajor ? fx : fz;
    const float fb = XMajor ? fz : fx;
    const float da = XMajor ? end.x - start.x : end.z - start.z;
    const float db = XMajor ? end.z - start.z : end.x - start.x;
    const int maxA = (XMajor ? mSizeX : mSizeZ) - 1;
    const int maxB = (XMajor ? mSizeZ : mSizeX) - 1;
    const int stepA = da < 0 ? -1 : 1;
    const int stepB = db < 0 ? -1 : 1;

    float yLo = std::min(start.y, start.y + dir.y);
    float yHi = std::max(start.y, start.y + dir.y);
    if (yHi > 65535.0f) yHi = 65535.0f;
    if (yLo < 0.0f) yLo = 0.0f;

    const float slope = std::fabs(db / da);
    const float u = da > 0 ? 1.0f - fa : fa;
    const float w = db >= 0 ? fb : 1.0f - fb;
    float err = w + slope * u - 1.0f;
    const float yStep = (end.y - start.y) / std::fabs(da);
    const float e = da > 0 ? fa : 1.0f - fa;
    float yA = start.y - e * yStep;
    float yB = yA + yStep;

    for (;;) {
        const float yLow = std::min(yA, yB);
        if (cellMayBeHit(cx, cz, yLow) && intersectRayWithCell(cx, cz, start, dir, hit)) return true;
        if (err > kRayEpsilon) {
            b += stepB;
            if (b < 0 || b > maxB) return false;
            if (cellMayBeHit(cx, cz, yLow) && intersectRayWithCell(cx, cz, start, dir, hit)) return true;
            err -= 1.0f;
        } else if (err > -kRayEpsilon) {
            // Through the cell corner: on diagonally, the cell beside the corner is not tested.
            b += stepB;
            err -= 1.0f;
        }
        a += stepA;
        yA = yB;
        yB = yB + yStep;
        err += slope;
        if (yA < yLo || yA > yHi || a < 0 || a > maxA || b < 0 || b > maxB) return false;
    }
}

bool HeightMap::intersectRay(const Vec3& start, const Vec3& end, const Vec3& dir, Vec3& hit) const {
    if (!mSamples || mSizeX <= 0 || mSizeZ <= 0) return false;
    if (!allFinite(start) || !allFinite(end) || !allFinite(dir)) return false;
    int cx = 0, cz = 0;
    float fx = 0.0f, fz = 0.0f;
    if (!floorCell(start.x, cx, fx) || !floorCell(start.z, cz, fz)) return false;

    const float dx = end.x - start.x;
    const float dz = end.z - start.z;
    if (dx == 0.0f && dz == 0.0f) return intersectRayWithCell(cx, cz, start, dir, hit);
    if (std::fabs(dz) < std::fabs(dx)) return walkRay<true>(start, end, dir, hit);
    return walkRay<false>(start, end, dir, hit);
}

}  // namespace vosk::zarn::geom
