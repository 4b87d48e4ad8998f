#pragma once
// A vector compared axis by axis within a tolerance.
#include <string>

#include <gtest/gtest.h>

#include "Engine/Math/Vector.h"

inline void expectNearVec(const vosk::zarn::Vec3& got, const vosk::zarn::Vec3& want, float tolerance,
                          const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}
