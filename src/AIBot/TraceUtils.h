#pragma once
// Points the bots look for on the path-finding map.
#include <cmath>

#include "AI/IAIPathfinding.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class TraceUtils {
public:
    // Traces from `start` towards the point at `radius` from `centre` in the direction `dir`
    // turned by `angle`; the trace's result, with its last valid point in `out`. False without a
    // path-finding service.
    static bool tracePointOnCircle(const zarn::Vec2& dir, const zarn::Vec2& centre, const zarn::Vec2& start,
                                   int vehicle, float angle, float radius, zarn::Pos2& out) {
        const float c = std::cos(angle), s = std::sin(angle);
        const zarn::Pos2 point(centre.x + radius * (c * dir.x - s * dir.y),
                               centre.y + radius * (s * dir.x + c * dir.y));
        IAIPathfinding* paths = IAIPathfinding::getInstance();
        return paths != nullptr && paths->trace(vehicle, zarn::Pos2(start.x, start.y), point, &out);
    }
};

}  // namespace vosk::qv::ai
