/*
 * Puts a small table of 16-bit weights behind the height map interface, so a test can write out a
 * brush by hand and pass it wherever a height map is read.
 */
#pragma once
// A brush of any width and depth for the height map's edits: weights row by row.
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Geom/IHeightMap.h"

namespace korrin_test {

class TestBrush : public vosk::zarn::geom::IHeightMap {
public:
    // The weights must hold at least width * depth values, since lookups index them directly.
    TestBrush(int width, int depth, std::vector<uint16_t> weights)
        : mWidth(width), mDepth(depth), mWeights(std::move(weights)) {}
    // Counting is disabled: release never deletes, so the brush's owner decides its lifetime.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    void clear() override {}
    bool intersectRay(const vosk::zarn::Vec3&, const vosk::zarn::Vec3&, const vosk::zarn::Vec3&,
                      vosk::zarn::Vec3&) const override {
        return false;
    }
    int32_t getSizeX() const override { return mWidth; }
    int32_t getSizeZ() const override { return mDepth; }
    // With a width of 3, x = 1 and z = 2 read index 7.
    int getHeight(int x, int z) const override { return mWeights[z * mWidth + x]; }
    const uint16_t* getDataPtr() const override { return mWeights.data(); }

private:
    int mWidth;
    int mDepth;
    std::vector<uint16_t> mWeights;
};

}  // namespace korrin_test
