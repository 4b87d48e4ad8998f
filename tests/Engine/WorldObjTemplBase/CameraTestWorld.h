#pragma once
// What the camera tests share: a terrain of one height and water level, and a row check.
#include <gtest/gtest.h>

#include "Engine/Math/Matrix.h"
#include "Engine/WorldObject/WorldStandIns.h"

namespace camera_test {

using namespace vosk::zarn;

// A terrain of one height and one water level everywhere.
class FlatTerrain : public standin::Terrain {
public:
    float getHeight(float, float) const override { return height; }
    float getHeightAndNormal(float, float, Vec3& normal) const override {
        normal = Vec3(0, 1, 0);
        return height;
    }
    float getWaterLevel(float, float) const override { return water; }
    float height = 0.0f, water = -100.0f;
};

inline void expectRow(const Mat4& m, int row, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(m.m[4 * row], x, tolerance) << "row " << row;
    EXPECT_NEAR(m.m[4 * row + 1], y, tolerance) << "row " << row;
    EXPECT_NEAR(m.m[4 * row + 2], z, tolerance) << "row " << row;
}

}  // namespace camera_test
