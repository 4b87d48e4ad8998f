#pragma once
// Component-wise steps on three-component vectors and on single components: the tests that decide
// whether a vector is worth writing, and the moves of a value toward a target that the turning
// and springing parts share.
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

// True when a component lies below -tolerance or above tolerance.
inline bool anyComponentBeyond(const Vec3& v, float tolerance) {
    for (int i = 0; i < 3; ++i)
        if (v[i] < -tolerance || v[i] > tolerance) return true;
    return false;
}

// True when a component is not exactly `value`.
inline bool anyComponentOtherThan(const Vec3& v, float value) { return v.x != value || v.y != value || v.z != value; }

// The value limited to [low, high]: above high gives high, else below low gives low.
inline float clampComponent(float value, float low, float high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

// The value moved toward the target by `step` (not negative) without passing it.
inline float approachComponent(float value, float target, float step) {
    if (value < target) {
        value += step;
        if (value > target) value = target;
    } else if (value > target) {
        value -= step;
        if (value < target) value = target;
    }
    return value;
}

// The largest component.
inline float largestComponent(const Vec3& v) {
    float m = v.x;
    if (v.y > m) m = v.y;
    if (v.z > m) m = v.z;
    return m;
}

}  // namespace vosk::zarn
