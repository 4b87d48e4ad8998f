#pragma once
// The planes of a frustum a culler tests its nodes' spheres against, copied out flat, in lanes of
// four so that one sphere meets every plane at once.
#include "Engine/Math/Frustum.h"

namespace vosk::zarn::world {

template <int N>
class CullerPlanes {
public:
    enum Side { Outside, Crossing, Inside };

    // The planes `order` names; the lanes past them repeat the first, which changes no answer.
    CullerPlanes(const Frustum& frustum, const int (&order)[N]) {
        for (int i = 0; i < kLanes; ++i) {
            const Plane& plane = frustum.mWorldPlanes[order[i < N ? i : 0]];
            mX[i] = plane.normal.x, mY[i] = plane.normal.y, mZ[i] = plane.normal.z, mD[i] = plane.d;
        }
    }

    // Outside when the sphere lies beyond some plane by more than its radius; Inside when it lies
    // within every plane by more than its radius. The distance is the plane's own:
    // normal . centre + d, in that order.
    Side side(float x, float y, float z, float radius) const {
        int beyond = 0, notWithin = 0;
        for (int i = 0; i < kLanes; ++i) {
            const float distance = mX[i] * x + mY[i] * y + mZ[i] * z + mD[i];
            beyond |= distance > radius;
            notWithin |= !(distance + radius < 0);
        }
        return beyond != 0 ? Outside : notWithin != 0 ? Crossing : Inside;
    }

private:
    static constexpr int kLanes = (N + 3) / 4 * 4;
    alignas(16) float mX[kLanes], mY[kLanes], mZ[kLanes], mD[kLanes];
};

}  // namespace vosk::zarn::world
