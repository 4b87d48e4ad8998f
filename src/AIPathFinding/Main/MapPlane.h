#pragma once
// A rectangle in space: the origin, ± the u length along the unit u axis and ± the v length along
// the unit v axis, with the normal u axis x v axis.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class MapPlane {
public:
    MapPlane(const zarn::Vec3& origin, const zarn::Vec3& u, const zarn::Vec3& v);
    MapPlane(const MapPlane&) = default;
    MapPlane& operator=(const MapPlane&) = default;

    // Whether the two rectangles meet: a separating-axis test of two boxes of no thickness.
    bool intersects(const MapPlane& other) const;
    // The line in which the two planes meet; for parallel planes the middle of the two origins
    // along this plane's u axis.
    void getIntersectionEdge(const MapPlane& other, zarn::Vec3& point, zarn::Vec3& dir) const;
    // Coordinates along the u and v axes, from the origin for a position.
    void projectPosition(const zarn::Vec3& p, zarn::Vec2& out) const;
    void projectDirection(const zarn::Vec3& d, zarn::Vec2& out) const;
    void projectLine(const zarn::Vec3& p, const zarn::Vec3& d, zarn::Vec2& outP, zarn::Vec2& outD) const;
    // The plane coordinates' line p + s d clipped to the rectangle.
    void getEndpoints(const zarn::Vec2& p, const zarn::Vec2& d, zarn::Vec2& outA, zarn::Vec2& outB) const;

    const zarn::Vec3& getOrigin() const { return mOrigin; }
    const zarn::Vec3& getUAxis() const { return mUAxis; }
    const zarn::Vec3& getNormal() const { return mNormal; }
    const zarn::Vec3& getVAxis() const { return mVAxis; }
    float getULength() const { return mULength; }
    float getVLength() const { return mVLength; }

private:
    zarn::Vec3 mOrigin;
    zarn::Vec3 mUAxis;
    zarn::Vec3 mNormal;
    zarn::Vec3 mVAxis;
    float mULength;
    float mVLength;
};

}  // namespace vosk::qv::ai
