/*
 * Does plane geometry on pairs of axes and builds cover and visibility tests on it. Vectors are
 * measured, rotated and normalised in one coordinate plane, and axis-aligned boxes and segments
 * are intersected. A polygon comes from the lowest face of a box, flattened so that its y holds a
 * z coordinate, and a line test tells whether it is in the way. hasCoverObjects grades a target's
 * cover with that test, while an Opening combines it with its own two bounds and carries the
 * search on through its neighbours.
 */
#include "AIUtils/PlaneTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AIUtils/AIAssert.h"

namespace vosk::zarn {

namespace {
float clampAngle(float a) { return std::clamp(a, -1000.0f, 1000.0f); }
// Turns p towards q: (1, 0) by a quarter turn gives (0, 1). The angle is in radians, and anything
// past 1000 either way turns as 1000 would.
void rotatePair(float p, float q, float angle, float& outP, float& outQ) {
    const float c = std::cos(clampAngle(angle));
    const float s = std::sin(clampAngle(angle));
    outP = c * p - s * q;
    outQ = s * p + c * q;
}
float sq(float v) { return v * v; }
float dot2(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
}  // namespace

void flipVec3XZ(Vec3& v) { std::swap(v.x, v.z); }
void flipMapPosXZ(qv::ai::MapPos& p) { p = qv::ai::MapPos(p.getZ(), p.getY(), p.getX()); }

float distXZSqr(const Vec3& a, const Vec3& b) { return sq(a.x - b.x) + sq(a.z - b.z); }
float distXYSqr(const Vec3& a, const Vec3& b) { return sq(a.x - b.x) + sq(a.y - b.y); }
float distYZSqr(const Vec3& a, const Vec3& b) { return sq(a.y - b.y) + sq(a.z - b.z); }
float distXZ(const Vec3& a, const Vec3& b) { return std::sqrt(distXZSqr(a, b)); }
float distXY(const Vec3& a, const Vec3& b) { return std::sqrt(distXYSqr(a, b)); }
float distYZ(const Vec3& a, const Vec3& b) { return std::sqrt(distYZSqr(a, b)); }
float magnitudeXZSqr(const Vec3& v) { return sq(v.x) + sq(v.z); }
float magnitudeXYSqr(const Vec3& v) { return sq(v.x) + sq(v.y); }
float magnitudeYZSqr(const Vec3& v) { return sq(v.y) + sq(v.z); }
float magnitudeXZ(const Vec3& v) { return std::sqrt(magnitudeXZSqr(v)); }

// A squared length within about 1.2e-7 of 1 returns the vector untouched, and a length below about
// 1.2e-7 gives zero instead of dividing by almost nothing. Otherwise (3, 4) has s = 25 and becomes
// (0.6, 0.8).
Vec2 normalisedXZ(float x, float z) {
    const float s = x * x + z * z;
    if (std::fabs(s - 1.0f) < 1.1920929e-7f) return Vec2(x, z);
    if (s < 1.4210855e-14f) return Vec2(0.0f, 0.0f);
    const float length = std::sqrt(s);
    return Vec2(x / length, z / length);
}
float magnitudeXY(const Vec3& v) { return std::sqrt(magnitudeXYSqr(v)); }
float magnitudeYZ(const Vec3& v) { return std::sqrt(magnitudeYZSqr(v)); }

// The coordinate outside the plane becomes 0 and is not carried over. out is written last, so it
// may be v itself.
void rotateXY(const Vec3& v, Vec3& out, float angle) {
    float p, q;
    rotatePair(v.x, v.y, angle, p, q);
    out = Vec3(p, q, 0.0f);
}
void rotateXZ(const Vec3& v, Vec3& out, float angle) {
    float p, q;
    rotatePair(v.x, v.z, angle, p, q);
    out = Vec3(p, 0.0f, q);
}
void rotateYZ(const Vec3& v, Vec3& out, float angle) {
    float p, q;
    rotatePair(v.y, v.z, angle, p, q);
    out = Vec3(0.0f, p, q);
}

bool insideCornerBox(const Vec2& point, const Vec2& minCorner, const Vec2& maxCorner) {
    return point.x >= minCorner.x && point.y >= minCorner.y && point.x <= maxCorner.x && point.y <= maxCorner.y;
}
bool insideCentreBox(const Vec2& point, const Vec2& minCorner, const Vec2& centre) {
    Vec2 maxCorner;
    getBoxMaxCorner(minCorner, centre, maxCorner);
    return insideCornerBox(point, minCorner, maxCorner);
}
// Mirrors the low corner through the centre: (1, 2) with centre (4, 4) gives (7, 6).
void getBoxMaxCorner(const Vec2& minCorner, const Vec2& centre, Vec2& out) {
    out = Vec2(centre.x + (centre.x - minCorner.x), centre.y + (centre.y - minCorner.y));
}
void getBoxCentre(const Vec2& a, Vec2& out, const Vec2& b) { out = Vec2((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// Finds where the line through point along dir leaves the box. The signs of dir pick the one
// horizontal and one vertical edge it can leave by, the horizontal one tried first. For the box
// (0, 0) to (4, 2), point (2, 1) and dir (1, 0), the right edge gives t = 0.5 and out = (4, 1).
void getIntersection(const Vec2& minCorner, const Vec2& maxCorner, const Vec2& dir, const Vec2& point, Vec2& out) {
    const float w = maxCorner.x - minCorner.x;
    const float h = maxCorner.y - minCorner.y;
    if (w == 0.0f || h == 0.0f) {
        out = point;
        return;
    }
    const Vec2 n(dir.y, -dir.x);
    const float np = dot2(n, point);
    // f is 0 on the line and changes linearly along an edge, so one division finds the crossing,
    // with t from 0 at one corner to 1 at the other.
    auto f = [&](const Vec2& x) { return dot2(n, x) - np; };
    auto within = [](float t) { return t >= 0.0f && t <= 1.0f; };
    if (dir.y > 0.0f) {
        const float t = f(maxCorner) / (w * dir.y);
        if (within(t)) return void(out = Vec2(maxCorner.x - w * t, maxCorner.y));
    } else if (dir.y < 0.0f) {
        const float t = -f(minCorner) / (w * dir.y);
        if (within(t)) return void(out = Vec2(minCorner.x + w * t, minCorner.y));
    }
    if (dir.x < 0.0f) {
        const float t = f(minCorner) / (h * dir.x);
        if (within(t)) return void(out = Vec2(minCorner.x, minCorner.y + h * t));
    } else if (dir.x > 0.0f) {
        const float t = -f(maxCorner) / (h * dir.x);
        if (within(t)) return void(out = Vec2(maxCorner.x, maxCorner.y - h * t));
    }
    // Reached with a zero dir and also when the line misses the box; out is not written in either
    // case.
    qv::ai::reportAIAssertion("AIUtils/boxTools", __LINE__, "false", "Length of lineDir is ZERO");
}

// Works axis by axis, out1 taking the low end of the shared interval and out2 the high end: (0,
// 0)-(2, 2) and (1, 1)-(3, 3) give (1, 1) and (2, 2). The second axis can still answer false after
// the first was written, so read the outputs only on true.
bool getBoxIntersections(const Vec2& min1, const Vec2& max1, const Vec2& min2, const Vec2& max2, Vec2& out1,
                         Vec2& out2) {
    auto c = [](const Vec2& v, int axis) -> float { return axis == 0 ? v.x : v.y; };
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    for (int axis = 0; axis < 2; ++axis) {
        const int other = 1 - axis;
        const float lo1 = c(min1, axis), hi1 = c(max1, axis), lo2 = c(min2, axis), hi2 = c(max2, axis);
        bool line = false;
        float start, end;
        if (hi2 > hi1) {
            if (hi1 < lo2) return false;
            start = lo2, end = hi1;
            // Box 1's interval lies within box 2's, so the answer becomes a segment on an edge of
            // box 2. Box 1 (1, 0)-(2, 2) and box 2 (0, 1)-(3, 4) give (1, 1) to (2, 1).
            if (lo1 >= lo2 && lo2 != hi1) {
                line = true;
                start = lo1, end = hi1;
                const float at = c(max2, other) < c(max1, other) ? c(max2, other) : c(min2, other);
                set(out1, other, at);
                set(out2, other, at);
            }
        } else if (hi2 < hi1) {
            if (hi2 < lo1) return false;
            start = lo1, end = hi2;
            if (lo1 < lo2 && lo1 != hi2) {
                line = true;
                start = lo2, end = hi2;
                const float at = c(max1, other) < c(max2, other) ? c(max1, other) : c(min1, other);
                set(out1, other, at);
                set(out2, other, at);
            }
        } else {
            start = std::max(lo1, lo2), end = hi1;
        }
        set(out1, axis, start);
        set(out2, axis, end);
        // The segment has already set both axes; another round would overwrite it.
        if (line) break;
    }
    return true;
}

bool getLineIntersections(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out1, Vec2& out2,
                          bool& overlap, int axisA, int axisB) {
    auto c = [](const Vec2& v, int axis) -> float { return axis == 0 ? v.x : v.y; };
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (axisA != axisB) {
        // Segments along different axes meet in one point, and their ends must be given low first.
        // a from (0, 1) to (4, 1) and b from (2, 0) to (2, 3) give out1 = (2, 1); out2 is not
        // written.
        if (c(b1, axisB) <= c(a1, axisB) && c(a1, axisB) <= c(b2, axisB) && c(a1, axisA) <= c(b1, axisA) &&
            c(b1, axisA) <= c(a2, axisA)) {
            set(out1, axisA, c(b1, axisA));
            set(out1, axisB, c(a1, axisB));
            overlap = false;
            return true;
        }
        return false;
    }
    const int k = axisA, o = 1 - axisA;
    if (c(b1, o) != c(b2, o) || !(c(a1, k) < c(b2, k)) || !(c(a2, k) >= c(b1, k))) return false;
    out1 = c(a1, k) < c(b1, k) ? b1 : a1;
    out2 = c(a2, k) < c(b2, k) ? a2 : b2;
    overlap = true;
    return true;
}

// Keeps the four corners that are lowest in m's frame and uses their x and z as the outline. A
// null box, or one tilted so that those four do not form a face, leaves the polygon empty, and
// intersects then answers false.
PlanePolygon::PlanePolygon(const BoundingBox* box, const Mat4& m) {
    if (!box) return;
    // Each corner into m's frame: R (p - t), R the rows of m's upper 3x3.
    struct Corner {
        int index;
        Vec3 p;
    };
    std::vector<Corner> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3& p = box->mCorners[i];
        const float dx = p.x - m(3, 0), dy = p.y - m(3, 1), dz = p.z - m(3, 2);
        Vec3 r;
        r.x = m(0, 0) * dx + m(0, 1) * dy + m(0, 2) * dz;
        r.y = m(1, 0) * dx + m(1, 1) * dy + m(1, 2) * dz;
        r.z = m(2, 0) * dx + m(2, 1) * dy + m(2, 2) * dz;
        corners.push_back({i, r});
    }
    std::stable_sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.p.y < b.p.y; });
    unsigned mask = 0;
    Vec3 at[8];
    for (int i = 0; i < 4; ++i) mask |= 1u << corners[i].index;
    for (const Corner& c : corners) at[c.index] = c.p;
    struct Face {
        unsigned mask;
        int order[4];
    };
    // Each mask holds the bits of its four corners: 0x33 is corners 0, 1, 4 and 5. The order
    // matters because intersects treats consecutive vertices as edges.
    static const Face faces[] = {
        {0x0F, {2, 3, 1, 0}}, {0x33, {0, 4, 5, 1}}, {0x55, {0, 4, 6, 2}},
        {0xAA, {7, 3, 1, 5}}, {0xCC, {7, 3, 2, 6}}, {0xF0, {4, 5, 7, 6}},
    };
    for (const Face& face : faces) {
        if (face.mask != mask) continue;
        for (int i : face.order) mVertices.emplace_back(at[i].x, at[i].z);
        return;
    }
}

void PlanePolygon::getScaledVertices(std::list<Vec2>& out, const Vec2& scale) const {
    out.clear();
    for (const Vec2& v : mVertices) out.emplace_back(v.x * scale.x, v.y * scale.y);
}

// Goes the opposite way to the constructor: for an m of pure rotation and translation it takes
// points at height 0 in m's frame back out of it. The caller owns the new polygon.
PlanePolygon* PlanePolygon::fromTransform(const Mat4& m) const {
    std::list<Vec2> moved;
    for (const Vec2& v : mVertices) {
        // (x, 0, z) as a row vector times the upper 3x3, plus the translation.
        moved.emplace_back(v.x * m(0, 0) + v.y * m(2, 0) + m(3, 0), v.x * m(0, 2) + v.y * m(2, 2) + m(3, 2));
    }
    return new PlanePolygon(moved);
}

// Tests the endless line through origin along dir, so a polygon behind origin counts too. The sign
// of s tells a vertex's side, and an edge counts when its ends differ. A vertex exactly on the
// line counts through the edge that ends there.
bool PlanePolygon::intersects(const Vec2& dir, const Pos2& origin) const {
    if (mVertices.empty()) return false;
    Vec2 n;
    getNormal(dir, n);
    auto s = [&](const Vec2& v) { return n.x * (v.x - origin.x) + n.y * (v.y - origin.y); };
    for (auto a = mVertices.begin(); a != mVertices.end(); ++a) {
        auto b = std::next(a);
        if (b == mVertices.end()) b = mVertices.begin();
        const float sa = s(*a), sb = s(*b);
        if ((sa < 0.0f && sb >= 0.0f) || (sa >= 0.0f && sb <= 0.0f)) return true;
    }
    return false;
}

bool PlanePolygon::isInside(const Vec2& dir, const Vec2& offset) const {
    auto g = [&](const Vec2& v) { return (v.y + offset.y) * dir.x - (v.x + offset.x) * dir.y; };
    bool even = true;
    if (mVertices.size() < 2) return true;
    for (auto a = mVertices.begin(), b = std::next(a); b != mVertices.end(); ++a, ++b) {
        const float ga = g(*a), gb = g(*b);
        if ((ga > 0.0f && gb <= 0.0f) || (ga < 0.0f && gb >= 0.0f) || (ga == 0.0f && gb == 0.0f)) even = !even;
    }
    return even;
}

// Looks along x and z only and picks the two box corners standing out furthest to either side of
// the line from viewer to target. For a viewer at (0, 0) and a box from (9, -1) to (11, 1), the
// near corners have cosines of about 0.11 in size against 0.09 for the far ones, so the near pair
// is tested.
float hasCoverObjects(const Pos3& targetPosition, const BoundingBox& targetBox, const Pos3& viewer,
                      const PlanePolygon& cover) {
    Vec2 dir(targetPosition.x - viewer.x, targetPosition.z - viewer.z);
    const float length = std::sqrt(dot2(dir, dir));
    if (length > 0.0f) dir = Vec2(dir.x / length, dir.y / length);
    Vec2 normal;
    getNormal(dir, normal);
    const Vec3 lo = targetBox.getMin(), hi = targetBox.getMax();
    const Vec2 corners[4] = {Vec2(hi.x, hi.z), Vec2(hi.x, lo.z), Vec2(lo.x, hi.z), Vec2(lo.x, lo.z)};
    int best = -1, worst = -1;
    float bestCos = 0.0f, worstCos = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Vec2 toCorner(corners[i].x - viewer.x, corners[i].y - viewer.z);
        const float l = std::sqrt(dot2(toCorner, toCorner));
        const float cosine = l > 0.0f ? dot2(toCorner, normal) / l : 0.0f;
        if (best < 0 || cosine > bestCos) best = i, bestCos = cosine;
        if (worst < 0 || cosine < worstCos) worst = i, worstCos = cosine;
    }
    const Pos2 origin(viewer.x, viewer.z);
    auto hidden = [&](int i) {
        return cover.intersects(Vec2(corners[i].x - viewer.x, corners[i].y - viewer.z), origin);
    };
    const int count = int(hidden(best)) + int(hidden(worst));
    return count == 2 ? 1.0f : count == 1 ? 0.25f : 0.0f;
}

}  // namespace vosk::zarn

namespace vosk::qv::ai {

// Treats mA and mB as directions and projects them on the normal of a to b; opposite signs mean
// the line runs between them. With a (0, 0), b (0, 5), mA (1, 1) and mB (-1, 1) the projections
// are -1 and 1, so out is b. On false, out is the bound with the smaller projection.
bool Opening::isInside(const zarn::Vec2& a, const zarn::Vec2& b, zarn::Vec2& out) const {
    zarn::Vec2 n(-(b.y - a.y), b.x - a.x);
    const float length = std::sqrt(n.x * n.x + n.y * n.y);
    n = length > 0.0f ? zarn::Vec2(n.x / length, n.y / length) : zarn::Vec2(0.0f, 0.0f);
    const float d1 = n.x * mA.x + n.y * mA.y;
    const float d2 = n.x * mB.x + n.y * mB.y;
    if ((d1 < 0.0f && 0.0f < d2) || (d1 >= 0.0f && 0.0f >= d2)) {
        out = b;
        return true;
    }
    out = d2 <= d1 ? mB : mA;
    return false;
}

bool Opening::sees(const zarn::Pos2& target, const zarn::PlanePolygon& cover) const {
    const zarn::Vec2 from(mPosition.x, mPosition.z);
    const zarn::Vec2 to(target.x, target.y);
    zarn::Vec2 out;
    if (!isInside(from, to, out)) return false;
    // The bounds' test holds for the line both ways: the target must lie on the side they open to.
    const zarn::Vec2 dir(to.x - from.x, to.y - from.y);
    // The sum of the bounds points out through the opening. For (1, 1) and (-1, 1) it is (0, 2),
    // so a target offset of (0, 5) gives 10 and (0, -5) gives -10. A target at the opening's own
    // position gives 0 and is refused.
    if (dir.x * (mA.x + mB.x) + dir.y * (mA.y + mB.y) <= 0.0f) return false;
    if (!cover.intersects(dir, zarn::Pos2(from.x, from.y))) return true;
    // The cover's line crossing counts only where some of it lies between the two ends.
    const float length2 = dir.x * dir.x + dir.y * dir.y;
    // dir is not normalised, so along is measured against length2: with dir (0, 5), a vertex
    // offset by (3, 2) gives 10 out of 25 and blocks the view.
    for (const zarn::Vec2& v : cover.getVertices()) {
        const float along = (v.x - from.x) * dir.x + (v.y - from.y) * dir.y;
        if (along > 0.0f && along < length2) return false;
    }
    return true;
}

// Searches depth first. On success path ends with the route from the starting opening to the
// result; on failure it is as it was on entry. The check against path stops loops, but the pop
// lets a dead end be tried again by another route.
const Opening* Opening::spot(const zarn::Pos2& target, const zarn::PlanePolygon& cover,
                             std::vector<const Opening*>& path) const {
    path.push_back(this);
    if (sees(target, cover)) return this;
    for (const Opening* next : mNeighbours) {
        if (next == nullptr || std::find(path.begin(), path.end(), next) != path.end()) continue;
        if (const Opening* found = next->spot(target, cover, path)) return found;
    }
    path.pop_back();
    return nullptr;
}

void Opening::spotAll(const zarn::Pos2& target, const zarn::PlanePolygon& cover,
                      std::vector<const Opening*>& found) const {
    std::vector<const Opening*> visited;
    spotAll(target, cover, visited, found);
}

// visited is never popped, unlike path in spot, so a reachable opening is tested once per search.
// One that does not see the target still passes the search on, and results are appended to what
// found already holds.
void Opening::spotAll(const zarn::Pos2& target, const zarn::PlanePolygon& cover, std::vector<const Opening*>& visited,
                      std::vector<const Opening*>& found) const {
    visited.push_back(this);
    if (sees(target, cover)) found.push_back(this);
    for (const Opening* next : mNeighbours)
        if (next != nullptr && std::find(visited.begin(), visited.end(), next) == visited.end())
            next->spotAll(target, cover, visited, found);
}

}  // namespace vosk::qv::ai
