#pragma once
// A wheeled vehicle's move statement, with the drive step that its move to an object shares.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAMoveTo;
class Information;

// One step of driving the bot's wheeled vehicle along the unit direction: the common decision,
// then the car control at the vehicle's top speed. False when the vehicle lacks a part the drive
// needs (mobile, physical or control information) or the decision cannot be made.
bool driveCarTowards(Bot* bot, Information& info, BAPAMoveTo& move, zarn::Vec2 direction);

// A move statement for a wheeled vehicle: it follows the statement's path point by point through the
// common driving decision and the car control, and releases the drive inputs on arriving at a point;
// the statement ends once the bot has reached the end of its path.
class EntryCarMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
