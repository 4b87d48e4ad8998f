#pragma once
// A position on the path-finding grid: x, the map level y and z, 32-bit each. The grid's bit
// counts, sizes, masks and world-to-grid scales are shared by every map position; the AI main
// object sets them from the world's size.
#include <cstdint>

namespace vosk::qv::ai {

class MapPos {
public:
    MapPos() = default;
    MapPos(int32_t x, int32_t y, int32_t z) : mX(x), mY(y), mZ(z) {}

    int32_t getX() const { return mX; }
    int32_t getY() const { return mY; }
    int32_t getZ() const { return mZ; }

    // Each axis: its bit count, the size 1 << (count mod 32) and the mask size - 1 (a count of 32
    // gives size 1 and mask 0).
    static void setSizeInBits(int x, int y, int z) {
        mBitsX = x;
        mBitsY = y;
        mBitsZ = z;
        mSizeX = sizeOf(x);
        mSizeY = sizeOf(y);
        mSizeZ = sizeOf(z);
        mMaskX = mSizeX - 1;
        mMaskY = mSizeY - 1;
        mMaskZ = mSizeZ - 1;
    }
    // The world-to-grid scales and their inverses (a scale of 0 keeps an inverse of 0).
    static void setScale(float x, float y, float z) {
        mScaleX = x;
        mScaleY = y;
        mScaleZ = z;
        mInvScaleX = inverse(x);
        mInvScaleY = inverse(y);
        mInvScaleZ = inverse(z);
    }

    inline static int mBitsX = 0, mBitsY = 0, mBitsZ = 0;
    inline static uint32_t mSizeX = 1, mSizeY = 1, mSizeZ = 1;
    inline static uint32_t mMaskX = 0, mMaskY = 0, mMaskZ = 0;
    inline static float mScaleX = 1.0f, mScaleY = 1.0f, mScaleZ = 1.0f;
    inline static float mInvScaleX = 1.0f, mInvScaleY = 1.0f, mInvScaleZ = 1.0f;

private:
    static uint32_t sizeOf(int bits) { return uint32_t(1) << (uint32_t(bits) & 31u); }
    static float inverse(float scale) { return scale != 0.0f ? 1.0f / scale : 0.0f; }

    int32_t mX = 0, mY = 0, mZ = 0;
};

}  // namespace vosk::qv::ai
