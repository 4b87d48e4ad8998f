#pragma once
// A boat's move in a direction at full detail, with the tangent heading it steers by.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// The heading error (radians, negative to the right of f) for a boat at p with the forward f that
// is to reach the point `a` heading along u, over the common tangent of the turning circles of the
// radius beside both, and in `error` its size for the speed table. Until the tangent lies within
// 10.5 degrees (status 1 from then on) the boat turns hard on its own circle (-pi/2); where the
// circles coincide (status 2) it keeps to its own circle.
float boatTangentHeading(const zarn::Vec2& p, const zarn::Vec2& f, const zarn::Vec2& a, const zarn::Vec2& u,
                         float radius, int& status, float& error);

// A move in a direction for a boat at full detail: the boat arrives at the statement's first point
// heading along its direction by steering along the common tangent of two turning circles, one
// beside the boat and one beside the point. It turns hard on its own circle until the tangent lies
// within 10.5 degrees (the move's status becomes 1 and stays), and steers and throttles through
// the angle and linear regulators at a speed that falls with the heading error and the map level.
// Only the statement's break condition ends it.
class EntryBoatMoveToDirection final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToDirection; }
};

}  // namespace vosk::qv::ai
