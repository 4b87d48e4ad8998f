#pragma once
// A tracked vehicle's move in a direction, with the speed it plans.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

// The speed a tracked vehicle of top speed V plans on map level L (the vehicle's lowest search
// level M) with the heading error A (radians) and the first point r1 ahead: slow on the finest
// level, faster on the coarse ones, slower the more it must turn near the point.
float plannedTankSpeed(float topSpeed, float headingError, float firstDistance, int level, int minLevel);

// A ground move in a direction for a tracked vehicle: it plans its own heading and speed towards
// its path points with a look-ahead that grows with the speed on the coarser map levels, turns
// about on the spot while the point lies behind, and drives the turn and throttle inputs through
// the regulators.
class EntryTankMoveToDirection final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToDirection; }
};

}  // namespace vosk::qv::ai
