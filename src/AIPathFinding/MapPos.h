#pragma once
// A position on the path-finding grid: a column x, a level component y and a row z, 32-bit signed
// each, copied by value. The grid is shared by every map of the process: its bit counts, extents,
// masks and world-to-grid scales are class-wide, set by the AI main object before any map exists
// and left alone while maps live. Only x and z are bounded; y is a search level, or whatever the
// position's user keeps there (a height's bit pattern, a strategic area number).
#include <cstdint>
#include <iosfwd>

#include "AIUtils/AIAssert.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class MapPos {
public:
    MapPos() = default;
    MapPos(int x, int y, int z) : mX(clipX(x)), mY(clipY(y)), mZ(clipZ(z)) {}

    void set(int x, int y, int z) {
        mX = clipX(x);
        mY = clipY(y);
        mZ = clipZ(z);
    }
    int getX() const { return mX; }
    int getY() const { return mY; }
    int getZ() const { return mZ; }
    void setX(int x) { mX = x; }
    void setY(int y) { mY = y; }
    void setZ(int z) { mZ = z; }

    // Component by component, each result through its clip operation. The sums wrap instead of
    // overflowing, so a position far off the grid stays off it.
    void add(int dx, int dy, int dz) {
        mX = clipX(wrappedSum(mX, dx));
        mY = clipY(wrappedSum(mY, dy));
        mZ = clipZ(wrappedSum(mZ, dz));
    }
    void sub(int dx, int dy, int dz) {
        mX = clipX(wrappedSum(mX, negated(dx)));
        mY = clipY(wrappedSum(mY, negated(dy)));
        mZ = clipZ(wrappedSum(mZ, negated(dz)));
    }

    bool isEqualTo(const MapPos& other) const { return mX == other.mX && mY == other.mY && mZ == other.mZ; }
    // x in 0 .. mSizeX - 1 and z in 0 .. mSizeZ - 1, by the masks: a negative coordinate has bits
    // outside every mask. The level is not tested.
    [[gnu::always_inline]] bool isValid() const { return (mX & ~mMaskX) == 0 && (mZ & ~mMaskZ) == 0; }

    // min <= value < max, or any value when min equals max. max below min is reported and false.
    static bool isInside(int value, int min, int max) {
        if (min == max) return true;
        if (max < min) {
            reportAIAssertion("Fendral/AIPathFinding/MapPos", __LINE__, "min <= max", "");
            return false;
        }
        return value >= min && value < max;
    }
    bool isInsideXZ(const MapPos& min, const MapPos& max) const {
        return isInside(mX, min.mX, max.mX) && isInside(mZ, min.mZ, max.mZ);
    }

    // The absolute difference of the two columns (rows); the clip operations change nothing.
    int distanceX(const MapPos& other) const { return distance(mX, other.mX); }
    int distanceZ(const MapPos& other) const { return distance(mZ, other.mZ); }
    // A rough distance in the x-z plane: max(a, b) + 22 min(a, b) with a and b the two absolute
    // differences (held below 2^31). Not meant to be used yet: every call is reported.
    int distanceTo(const MapPos& other) const {
        reportAIAssertion("Fendral/AIPathFinding/MapPos", __LINE__, "false", "Dont call this for now");
        const int64_t a = distanceX(other), b = distanceZ(other);
        const int64_t d = (a > b ? a : b) + 22 * (a < b ? a : b);
        return d > INT32_MAX ? INT32_MAX : int(d);
    }

    // The world position of the grid position.
    zarn::Vec3& get(zarn::Vec3& out) const {
        out.set(float(mX) * mScaleX, float(mY) * mScaleY, float(mZ) * mScaleZ);
        return out;
    }

    // A coordinate is neither wrapped nor clamped: a position off the map keeps its values and
    // isValid reports it.
    static int clipX(int x) { return x; }
    static int clipY(int y) { return y; }
    static int clipZ(int z) { return z; }

    // Each extent is 1 shifted left by the bit count taken modulo 32 (so the 32 level bits the AI
    // passes give an extent of 1 and a mask of 0, which nothing reads), each mask the extent minus 1.
    static void setSizeInBits(int xBits, int yBits, int zBits) {
        mSizeXInBits = xBits;
        mSizeYInBits = yBits;
        mSizeZInBits = zBits;
        mSizeX = extentOf(xBits);
        mSizeY = extentOf(yBits);
        mSizeZ = extentOf(zBits);
        mMaskX = maskOf(xBits);
        mMaskY = maskOf(yBits);
        mMaskZ = maskOf(zBits);
    }
    // The world length of one grid step along each axis, and the reciprocals (0 for a scale of 0).
    static void setScale(float scaleX, float scaleY, float scaleZ) {
        mScaleX = scaleX;
        mScaleY = scaleY;
        mScaleZ = scaleZ;
        mInvScaleX = inverse(scaleX);
        mInvScaleY = inverse(scaleY);
        mInvScaleZ = inverse(scaleZ);
    }
    static int getSizeX() { return mSizeX; }
    static int getSizeZ() { return mSizeZ; }
    static float getScaleX() { return mScaleX; }
    static float getScaleY() { return mScaleY; }
    static float getScaleZ() { return mScaleZ; }
    static float getInvScaleY() { return mInvScaleY; }

    // The grid of the process; zero until first set.
    inline static int32_t mSizeXInBits = 0, mSizeYInBits = 0, mSizeZInBits = 0;
    inline static int32_t mSizeX = 0, mSizeY = 0, mSizeZ = 0;
    inline static int32_t mMaskX = 0, mMaskY = 0, mMaskZ = 0;
    inline static float mScaleX = 0.0f, mScaleY = 0.0f, mScaleZ = 0.0f;
    inline static float mInvScaleX = 0.0f, mInvScaleY = 0.0f, mInvScaleZ = 0.0f;

private:
    static int32_t extentOf(int bits) { return int32_t(uint32_t(1) << (uint32_t(bits) & 31u)); }
    static int32_t maskOf(int bits) { return int32_t((uint32_t(1) << (uint32_t(bits) & 31u)) - 1u); }
    static float inverse(float scale) { return scale != 0.0f ? 1.0f / scale : 0.0f; }
    static int wrappedSum(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
    static int negated(int a) { return int(0u - uint32_t(a)); }
    static int distance(int a, int b) {
        const int64_t d = int64_t(a) - int64_t(b);
        const int64_t magnitude = d < 0 ? -d : d;
        return magnitude > INT32_MAX ? INT32_MAX : int(magnitude);
    }

    // Zero for a position made by the default constructor, so that no read of one is undefined.
    int32_t mX = 0, mY = 0, mZ = 0;
};

// x/y/z as decimal integers without blanks: 12/0/40.
template <class Char, class Traits>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, const MapPos& p) {
    return out << p.getX() << '/' << p.getY() << '/' << p.getZ();
}

}  // namespace vosk::qv::ai
