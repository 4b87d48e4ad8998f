#pragma once
// The geometry and raster primitives with which local map generation turns an object's triangles
// into segments and its segments and outlines into pixels: triangles clipped against horizontal
// planes and against each other, the x-z convex hull, the object-local debug image, the scanline
// triangle fill, the half-size brush and the walk over an object's tree.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class Brush;
class CellMap;

// A float truncated toward zero, held to the int range; a value that is not a number gives 0.
inline int truncatedToInt(float value) {
    if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
    return value < 2147483648.0f ? int(value) : INT32_MAX;
}

// The vector times a scalar.
inline zarn::Vec3 scaledBy(const zarn::Vec3& v, float s) { return zarn::Vec3(v.x * s, v.y * s, v.z * s); }

// A triangle with its plane: n = (R - P) x (Q - P) normalised by the engine's rule, d = -(n . P),
// so n . X + d = 0 on the plane and the corners run clockwise seen from the side n points to.
struct Triangle {
    Triangle() = default;
    Triangle(const zarn::Vec3& p, const zarn::Vec3& q, const zarn::Vec3& r);

    zarn::Vec3 P, Q, R;
    zarn::Vec3 n;
    float d = 0.0f;
};

// The name the plane clipping warning prints for the object being clipped; empty while none is set.
extern std::string gCurrentObject;

// The point where segment a-b meets the plane y = h. A segment lying in the plane answers false
// (with a warning unless `warnInPlane` is false).
bool clipLineToPlane(const zarn::Vec3& a, const zarn::Vec3& b, float h, zarn::Vec3& out, bool warnInPlane = true);
// The segment in which triangle p, q, r meets the plane y = h.
bool clipFaceToPlane(const zarn::Vec3& p, const zarn::Vec3& q, const zarn::Vec3& r, float h, zarn::Vec3& outA,
                     zarn::Vec3& outB, bool warnInPlane = true);
// How the two clippers below treat their corner cases. Local maps take the widest of three
// parameter values and report ranges that do not overlap; object maps write "3 intersections" and
// take the two smallest, and leave the overlap untested.
enum class FaceClipRule { LocalMap, ObjectMap };
// The parameter range of the line point + s dir inside the prism over the triangle.
bool lineIntersection(const Triangle& t, const zarn::Vec3& point, const zarn::Vec3& dir, float& tMin, float& tMax,
                      FaceClipRule rule = FaceClipRule::LocalMap);
// The segment the two triangles share; false for parallel planes or triangles that do not meet.
bool clipFaceToFace(const Triangle& a, const Triangle& b, zarn::Vec3& outA, zarn::Vec3& outB,
                    FaceClipRule rule = FaceClipRule::LocalMap);
// Positive when c lies to the left of a -> b in the x-z plane (x right, z up).
inline float vertexLineSide(const zarn::Vec3& a, const zarn::Vec3& b, const zarn::Vec3& c) {
    return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

// Keys closer than 0.0001 count as equal; otherwise the larger goes first.
struct FloatPredicate {
    bool operator()(float a, float b) const { return (a - b >= 0.0001f || b - a >= 0.0001f) && a > b; }
};
// Replaces the points by their convex hull in the x-z plane, the last hull point first and the
// pivot (the point of smallest z, of those the one of largest x) last.
void calculateConvexHullXZ(std::vector<zarn::Vec3>& points);

// The square debug image of one object, a byte a pixel: 127 where a solid line was drawn, 0 where
// a clear one was.
class ObjectImage {
public:
    // The side is the smallest power of two above the larger of the extent's x and z (at least 2,
    // at most 4096, the widest grid).
    void init(const zarn::Vec3& extent);
    // Reports an index outside the image and writes nothing there; answers true.
    bool setPixel(int x, int z);
    // The plotter face, for the line walker.
    void plot(int x, int z) { setPixel(x, z); }

    void setOrigin(float x, float z) {
        mOriginX = x;
        mOriginZ = z;
    }
    float getOriginX() const { return mOriginX; }
    float getOriginZ() const { return mOriginZ; }
    void setSolid(bool solid) { mSolid = solid; }
    int getPitch() const { return mBufferPitch; }
    uint32_t getBufferSize() const { return mBufferSize; }
    const uint8_t* getPixels() const { return mPixels.get(); }

private:
    int32_t mBufferPitch = 0;
    float mOriginX = 0.0f;
    float mOriginZ = 0.0f;
    std::unique_ptr<uint8_t[]> mPixels;
    bool mSolid = true;
    uint32_t mBufferSize = 0;
};

// Pixels (x, 0, y) of the map for x from x0 while x < x1 (a Vec2's y is the grid's z); pixels off
// the map are skipped. The region must be unpacked.
void scanLine(int x0, int x1, int y, CellMap* map, unsigned value);
// The triangle's rows filled by scan lines from its top vertex down; a corner that is not a finite
// number fills nothing.
void drawFilledTriangle(const zarn::Vec2& a, const zarn::Vec2& b, const zarn::Vec2& c, CellMap* map, unsigned value);

// The brush at half size, sides rounded up: a pixel is set when any of the 2 x 2 pixels it covers is.
// Null for no brush.
std::unique_ptr<Brush> getScaledBrush(const Brush* brush);

// The object (when addSelf) and its tree, depth first, each object before its children. Where an
// object's first child is a level-of-detail object, the walk goes on with that object's highest
// level instead, whose objects are not listed themselves while their descendants are.
bool getAllChilds(zarn::world::IObject* object, std::list<zarn::world::IObject*>& out, bool addSelf);

}  // namespace vosk::qv::ai
