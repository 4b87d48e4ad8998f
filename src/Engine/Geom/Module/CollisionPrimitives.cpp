/*
 * Solves for the fraction t of a segment at which it crosses a triangle's plane or a sphere's
 * surface. The triangle test first rejects by signed plane distances, then projects the crossing
 * on two axes and compares edge signs; the sphere test solves a quadratic and keeps the roots
 * within the segment. Both work on their arguments alone and leave the scale globals to the
 * callers.
 */
#include "Engine/Geom/Module/CollisionPrimitives.h"

#include <cmath>

namespace vosk::zarn::geom {

bool g_scaled = false;
Vec3 g_scale(1.0f, 1.0f, 1.0f);

bool checkFaceAndEdgeCollision(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& faceNormal, const Vec3& start,
                               const Vec3& end, Vec3& point, float& depth, float& along, bool twoSided) {
    const float d[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return false;
    // e and s are the signed distances of end and start from the plane. An end exactly on the
    // plane counts as a crossing, a start on it does not.
    const float e = (end.x - a.x) * faceNormal.x + (end.y - a.y) * faceNormal.y + (end.z - a.z) * faceNormal.z;
    if (e > 0.0f) return false;
    const float s = (start.x - a.x) * faceNormal.x + (start.y - a.y) * faceNormal.y + (start.z - a.z) * faceNormal.z;
    if (!(s > 0.0f)) return false;
    const float dn = d[0] * faceNormal.x + d[1] * faceNormal.y + d[2] * faceNormal.z;
    if (!twoSided && !(dn < 0.0f)) return false;
    // With start 2 in front and end 1 behind, s is 2, dn is -3 and t is 2/3; for a movement of
    // length 3 along then becomes 3 × (2/3 - 1) = -1.
    const float t = s / -dn;

    // Project on the two axes the normal leans least along; r is the third.
    int p = 0;
    // For a unit normal the dropped axis r always has a normal component above about 0.3 in size,
    // so the projected triangle cannot collapse to a line. Changing one threshold alone can break
    // that.
    int q = 2;
    int r = 1;
    if (!(std::fabs(faceNormal.y) >= 0.7f)) {
        if (std::fabs(faceNormal.z) <= 0.3f) {
            p = 1;
            q = 2;
            r = 0;
        } else {
            p = 0;
            q = 1;
            r = 2;
        }
    }
    const float st[3] = {start.x, start.y, start.z};
    const float pt[3] = {a.x, a.y, a.z};
    const float p1[3] = {b.x, b.y, b.z};
    const float p2[3] = {c.x, c.y, c.z};
    float out[3] = {point.x, point.y, point.z};
    out[p] = st[p] + t * d[p];
    out[q] = st[q] + t * d[q];
    // Written before the inside test, so point may change even when the answer is false.
    point = Vec3(out[0], out[1], out[2]);

    const float pp = out[p];
    const float pq = out[q];
    // Each value tells by its sign on which side of one edge the crossing lies; only disagreeing
    // signs reject, so either winding works. For corners (0,0), (4,0), (0,4), the point (1,1)
    // gives -4, -8, -4 and is inside; (5,1) gives c1 = 8 against c0 = -4 and is outside.
    const float c0 = (pp - pt[p]) * (p1[q] - pt[q]) - (pq - pt[q]) * (p1[p] - pt[p]);
    const float c1 = (pp - p1[p]) * (p2[q] - p1[q]) - (pq - p1[q]) * (p2[p] - p1[p]);
    const float c2 = (pp - p2[p]) * (pt[q] - p2[q]) - (pq - p2[q]) * (pt[p] - p2[p]);
    // A point on the line of the first edge (c0 of 0) is inside only when the other two edges
    // agree as well: otherwise every point of that line, however far beyond the triangle, would be.
    if ((c0 < 0.0f && c1 > 0.0f) || (c0 > 0.0f && c1 < 0.0f) || (c0 < 0.0f && c2 > 0.0f) || (c0 > 0.0f && c2 < 0.0f) ||
        (c1 < 0.0f && c2 > 0.0f) || (c1 > 0.0f && c2 < 0.0f))
        return false;

    out[r] = st[r] + t * d[r];
    point = Vec3(out[0], out[1], out[2]);
    depth = e;
    along = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * (t - 1.0f);
    return true;
}

bool checkFaceAndEdgeCollisionDoubleSided(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& faceNormal,
                                          const Vec3& start, const Vec3& end, Vec3& point, float& depth, float& along) {
    return checkFaceAndEdgeCollision(a, b, c, faceNormal, start, end, point, depth, along, true);
}

void checkSphereAndEdgeCollision(const Vec3& center, float radius, const Vec3& a, const Vec3& b,
                                 std::vector<float>& times) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float wx = a.x - center.x, wy = a.y - center.y, wz = a.z - center.z;
    const float k0 = wx * wx + wy * wy + wz * wz - radius * radius;
    const float k1 = 2.0f * (wx * dx + wy * dy + wz * dz);
    const float k2 = dx * dx + dy * dy + dz * dz;
    auto keep = [&times](float t) {
        if (t >= 0.0f && t <= 1.0f) times.push_back(t);
    };
    if (k2 != 0.0f) {
        // For radius 1 around the origin and an edge from x = -2 to x = 2, k0 is 3, k1 is -16 and
        // k2 is 16, so the root is 8 and the times are 0.25 and 0.75.
        const float disc = k1 * k1 - 4.0f * k2 * k0;
        if (disc < 0.0f) return;
        // A nearly touching edge yields one time instead of two almost equal ones.
        if (disc < 0.00001f) {
            keep(-k1 / (2.0f * k2));
            return;
        }
        const float root = std::sqrt(disc);
        keep((-k1 - root) / (2.0f * k2));
        keep((root - k1) / (2.0f * k2));
    } else if (k1 != 0.0f) {
        // Reached when the edge's squared length is 0, leaving the linear equation k0 + k1 × t =
        // 0; with a equal to b, k1 is 0 too and nothing is appended.
        keep(-k0 / k1);
    }
}

}  // namespace vosk::zarn::geom
