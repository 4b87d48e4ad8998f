#pragma once
// A terrain of the tests' own making for path finding, given by formulas over a square of the
// given side (world units = grid steps): flat ground at height 10 over water at level 4, a hill
// of smooth cosine profile and steep sides around (side / 4, side / 4), a lake bowl around (3 side
// / 4, 3 side / 4) whose bed sinks to 6 below the water, and a square of material 7 (the rest is
// material 1). Pits (a unit square sunk to -100) can be added for single blocked samples.
#include <cmath>
#include <utility>
#include <vector>

#include "../Engine/Geom/TerrainStandIn.h"

namespace korrin_test {

class PathTestTerrain final : public TerrainStandIn {
public:
    static constexpr float kGround = 10.0f;
    static constexpr float kWater = 4.0f;
    static constexpr float kHillHeight = 40.0f;
    static constexpr float kLakeDepth = 16.0f;  // below the ground: the bed lies at -6
    static constexpr int kPatchMaterial = 7;

    explicit PathTestTerrain(float side) : mSide(side) {}

    float hillX() const { return mSide * 0.25f; }
    float hillZ() const { return mSide * 0.25f; }
    float hillRadius() const { return mSide * 0.12f; }
    float lakeX() const { return mSide * 0.75f; }
    float lakeZ() const { return mSide * 0.75f; }
    float lakeRadius() const { return mSide * 0.1f; }
    // The material square: x and z from side / 10 up to side / 5, the z range shifted to 7 / 10.
    bool inPatch(float x, float z) const {
        return x >= mSide * 0.1f && x < mSide * 0.2f && z >= mSide * 0.7f && z < mSide * 0.8f;
    }
    void addPit(int x, int z) { mPits.emplace_back(x, z); }

    // ITerrain: what path finding reads.
    float getHeight(float x, float z) const override {
        for (const auto& [px, pz] : mPits)
            if (std::floor(x) == float(px) && std::floor(z) == float(pz)) return -100.0f;
        return kGround + bump(x, z, hillX(), hillZ(), hillRadius()) * kHillHeight -
               bump(x, z, lakeX(), lakeZ(), lakeRadius()) * kLakeDepth;
    }
    int getMaterial(float x, float z) const override { return inPatch(x, z) ? kPatchMaterial : 1; }
    // The angle of the steepest ascent, from the two bumps' radial gradients.
    float getSlope(float x, float z) const override {
        const float g = std::fabs(gradient(x, z, hillX(), hillZ(), hillRadius()) * kHillHeight) +
                        std::fabs(gradient(x, z, lakeX(), lakeZ(), lakeRadius()) * kLakeDepth);
        return std::atan(g);
    }
    float getWaterLevel(float, float) const override { return kWater; }

    float getSizeX() const override { return mSide; }
    float getSizeZ() const override { return mSide; }

private:
    static constexpr float kPi = 3.14159265f;
    // 1 at the centre falling as a cosine to 0 at the radius, 0 beyond.
    static float bump(float x, float z, float cx, float cz, float radius) {
        const float r = std::hypot(x - cx, z - cz);
        return r < radius ? 0.5f * (1.0f + std::cos(kPi * r / radius)) : 0.0f;
    }
    // The magnitude of the bump's derivative along the radius.
    static float gradient(float x, float z, float cx, float cz, float radius) {
        const float r = std::hypot(x - cx, z - cz);
        return r < radius ? 0.5f * kPi / radius * std::sin(kPi * r / radius) : 0.0f;
    }

    float mSide;
    std::vector<std::pair<int, int>> mPits;
};

}  // namespace korrin_test
