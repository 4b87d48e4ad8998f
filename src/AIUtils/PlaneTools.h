#pragma once
// The AI's ground-plane geometry: x and z span the map and y is up. Conversions between 3-D, 2-D
// and path-finding grid positions, plane distances and rotations, axis-aligned rectangles
// ("boxes", minimum corner first) and the 2-D outline polygon of an object.
#include <list>
#include <vector>

#include "AIPathFinding/MapPos.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

// Conversions; in the XZ forms a 2-D point's second component stands for z.
inline Pos2 pos3ToPos2XY(const Pos3& p) { return Pos2(p.x, p.y); }
inline Vec2 vec3ToVec2XY(const Vec3& v) { return Vec2(v.x, v.y); }
inline Pos3 pos2ToPos3XY(const Pos2& p) { return Pos3(p.x, p.y, 0.0f); }
inline Vec3 vec2ToVec3XY(const Vec2& v) { return Vec3(v.x, v.y, 0.0f); }
inline Pos2 pos3ToPos2XZ(const Pos3& p) { return Pos2(p.x, p.z); }
inline Vec2 vec3ToVec2XZ(const Vec3& v) { return Vec2(v.x, v.z); }
inline Pos3 pos2ToPos3XZ(const Pos2& p) { return Pos3(p.x, 0.0f, p.y); }
inline Vec3 vec2ToVec3XZ(const Vec2& v) { return Vec3(v.x, 0.0f, v.y); }
inline Pos2 pos3ToPos2YZ(const Pos3& p) { return Pos2(p.y, p.z); }
inline Vec2 vec3ToVec2YZ(const Vec3& v) { return Vec2(v.y, v.z); }
inline Pos3 pos2ToPos3YZ(const Pos2& p) { return Pos3(0.0f, p.x, p.y); }
inline Vec3 vec2ToVec3YZ(const Vec2& v) { return Vec3(0.0f, v.x, v.y); }

inline void getNormal(const Vec2& v, Vec2& out) { out = Vec2(v.y, -v.x); }
inline void getVec2NormalFromVec3XZ(const Vec3& v, Vec2& out) { out = Vec2(v.z, -v.x); }

inline void addVec3ToVec2XZ(const Vec3& v, Vec2& io) { io.x += v.x, io.y += v.z; }
inline void addVec3ToPos2XZ(const Vec3& v, Pos2& io) { io.x += v.x, io.y += v.z; }
inline void subVec3ToVec2XZ(const Vec3& v, Vec2& io) { io.x -= v.x, io.y -= v.z; }
inline void subVec3ToPos2XZ(const Vec3& v, Pos2& io) { io.x -= v.x, io.y -= v.z; }
inline void addVec2ToVec3XZ(const Vec2& v, Vec3& io) { io.x += v.x, io.z += v.y; }
inline void addVec2ToPos3XZ(const Vec2& v, Pos3& io) { io.x += v.x, io.z += v.y; }
inline void subVec2ToVec3XZ(const Vec2& v, Vec3& io) { io.x -= v.x, io.z -= v.y; }
inline void subVec2ToPos3XZ(const Vec2& v, Pos3& io) { io.x -= v.x, io.z -= v.y; }

inline Pos2 mapPosToPos2XZ(const qv::ai::MapPos& p) { return Pos2(float(p.getX()), float(p.getZ())); }
inline Vec2 mapPosToVec2XZ(const qv::ai::MapPos& p) { return Vec2(float(p.getX()), float(p.getZ())); }
// Each component truncated towards 0; the level is 0.
inline qv::ai::MapPos pos2ToMapPosXZ(const Pos2& p) { return qv::ai::MapPos(int(p.x), 0, int(p.y)); }
inline qv::ai::MapPos vec2ToMapPosXZ(const Vec2& v) { return qv::ai::MapPos(int(v.x), 0, int(v.y)); }
void flipVec3XZ(Vec3& v);
void flipMapPosXZ(qv::ai::MapPos& p);

float distXZ(const Vec3& a, const Vec3& b);
float distXY(const Vec3& a, const Vec3& b);
float distYZ(const Vec3& a, const Vec3& b);
float distXZSqr(const Vec3& a, const Vec3& b);
float distXYSqr(const Vec3& a, const Vec3& b);
float distYZSqr(const Vec3& a, const Vec3& b);
float magnitudeXZ(const Vec3& v);
float magnitudeXY(const Vec3& v);
float magnitudeYZ(const Vec3& v);
float magnitudeXZSqr(const Vec3& v);
float magnitudeXYSqr(const Vec3& v);
float magnitudeYZSqr(const Vec3& v);
// (x, z) as a unit vector: kept within 2^-23 of unit length, (0, 0) below a squared length of
// 2^-46, else divided by its length.
Vec2 normalisedXZ(float x, float z);

// The two kept components rotated by `angle` radians (held to -1000 to 1000); the third is 0.
void rotateXY(const Vec3& v, Vec3& out, float angle);
void rotateXZ(const Vec3& v, Vec3& out, float angle);
void rotateYZ(const Vec3& v, Vec3& out, float angle);

// Rectangles; borders count as inside.
bool insideCentreBox(const Vec2& point, const Vec2& minCorner, const Vec2& centre);
bool insideCornerBox(const Vec2& point, const Vec2& minCorner, const Vec2& maxCorner);
void getBoxMaxCorner(const Vec2& minCorner, const Vec2& centre, Vec2& out);
void getBoxCentre(const Vec2& a, Vec2& out, const Vec2& b);
// Where the ray from `point` (inside the box) along `dir` leaves the box; the point itself for a
// box without width or height. A ray that crosses no edge (a zero direction) is reported and
// leaves `out` as it was.
void getIntersection(const Vec2& minCorner, const Vec2& maxCorner, const Vec2& dir, const Vec2& point, Vec2& out);
// The overlap of two rectangles as its two corners (a line when one box spans the other on an
// axis); false when they are apart.
bool getBoxIntersections(const Vec2& min1, const Vec2& max1, const Vec2& min2, const Vec2& max2, Vec2& out1,
                         Vec2& out2);
// The crossing (or, for parallel segments, the overlap) of two axis-parallel segments; axis 0 is
// x, 1 is y.
bool getLineIntersections(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out1, Vec2& out2,
                          bool& overlap, int axisA, int axisB);

// The 2-D outline of an object, as (x, z) vertices in order.
class PlanePolygon {
public:
    PlanePolygon() = default;
    explicit PlanePolygon(const std::list<Vec2>& vertices) : mVertices(vertices) {}
    // The face of the box lowest in m's frame, when its four lowest corners form one.
    PlanePolygon(const BoundingBox* box, const Mat4& m);

    void setVertices(const std::list<Vec2>& vertices) { mVertices = vertices; }
    const std::list<Vec2>& getVertices() const { return mVertices; }
    // `out`, cleared first, gets every vertex scaled component by component.
    void getScaledVertices(std::list<Vec2>& out, const Vec2& scale) const;
    // A new polygon, the caller's: the vertices moved by m as points on the ground.
    PlanePolygon* fromTransform(const Mat4& m) const;
    // Whether the line through `origin` along `dir` separates two consecutive vertices.
    bool intersects(const Vec2& dir, const Pos2& origin) const;
    // The parity test along `dir` of the vertices moved by `offset`.
    bool isInside(const Vec2& dir, const Vec2& offset) const;

private:
    std::list<Vec2> mVertices;
};

// How much of the target's box the cover polygon hides from the viewer: 1 for both silhouette
// corners, 0.25 for one, 0 for none.
float hasCoverObjects(const Pos3& targetPosition, const BoundingBox& targetBox, const Pos3& viewer,
                      const PlanePolygon& cover);

}  // namespace vosk::zarn

namespace vosk::qv::ai {

// An opening between two bounding directions A and B, seen from a position.
class Opening {
public:
    Opening(const zarn::Vec2& a, const zarn::Vec2& b, const zarn::Pos3& position) : mA(a), mB(b), mPosition(position) {}
    // Whether the line from a to b passes between A and B: then `out` is b; otherwise `out` is
    // the bound on the line's far side.
    bool isInside(const zarn::Vec2& a, const zarn::Vec2& b, zarn::Vec2& out) const;
    const zarn::Pos3& getPosition() const { return mPosition; }

    // The openings one may step to from this one, searched in the order they were added. They
    // are not owned.
    void addNeighbour(const Opening* neighbour) { mNeighbours.push_back(neighbour); }
    // Whether the target (x, z) is seen from this opening: the line from its position to the
    // target passes between A and B, on the side they open to, and the cover does not stand
    // across that line between them.
    bool sees(const zarn::Pos2& target, const zarn::PlanePolygon& cover) const;
    // The first opening, depth first from this one over neighbours not yet on `path`, that sees
    // the target; null when none does. `path` ends with the openings that lead to it (the found
    // one last), and is as it was when none is found.
    const Opening* spot(const zarn::Pos2& target, const zarn::PlanePolygon& cover,
                        std::vector<const Opening*>& path) const;
    // Every opening reachable from this one (itself included, each once) that sees the target, in
    // the order of the depth-first walk.
    void spotAll(const zarn::Pos2& target, const zarn::PlanePolygon& cover, std::vector<const Opening*>& found) const;

private:
    void spotAll(const zarn::Pos2& target, const zarn::PlanePolygon& cover, std::vector<const Opening*>& visited,
                 std::vector<const Opening*>& found) const;

    zarn::Vec2 mA;
    zarn::Vec2 mB;
    zarn::Pos3 mPosition;
    std::vector<const Opening*> mNeighbours;
};

}  // namespace vosk::qv::ai
