#pragma once
// The process's path-finding grid set for a test (square, 2^bits steps a side, one world unit a
// step) and put back as it was when the test ends.
#include "AIPathFinding/MapPos.h"

namespace korrin_test {

class ScopedPathGrid {
public:
    explicit ScopedPathGrid(int bits) {
        vosk::qv::ai::MapPos::setSizeInBits(bits, 32, bits);
        vosk::qv::ai::MapPos::setScale(1, 1, 1);
    }
    ~ScopedPathGrid() {
        using vosk::qv::ai::MapPos;
        MapPos::setSizeInBits(mBits[0], mBits[1], mBits[2]);
        MapPos::setScale(mScale[0], mScale[1], mScale[2]);
    }
    ScopedPathGrid(const ScopedPathGrid&) = delete;
    ScopedPathGrid& operator=(const ScopedPathGrid&) = delete;

private:
    int mBits[3] = {vosk::qv::ai::MapPos::mSizeXInBits, vosk::qv::ai::MapPos::mSizeYInBits,
                    vosk::qv::ai::MapPos::mSizeZInBits};
    float mScale[3] = {vosk::qv::ai::MapPos::mScaleX, vosk::qv::ai::MapPos::mScaleY, vosk::qv::ai::MapPos::mScaleZ};
};

}  // namespace korrin_test
