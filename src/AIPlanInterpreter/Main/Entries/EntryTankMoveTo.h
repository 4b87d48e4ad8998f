#pragma once
// A tracked vehicle's move statement, with the drive step and the motion record that its move to
// an object shares.
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAMoveTo;
class Information;

// One step of driving the bot's tracked vehicle along the unit direction: the common decision,
// then the tank control at the vehicle's top speed, turning on the spot beyond the limit (degrees).
// False when the decision cannot be made; else `success` is the control's result.
bool driveTankTowards(Bot* bot, Information& info, BAPAMoveTo& move, zarn::Vec2 direction, float limitDegrees,
                      bool& success);
// The move remembers the vehicle's heading on the ground plane and its speed.
void rememberTankMotion(Information& info, BAPAMoveTo& move);

// A move statement for a tracked vehicle: it follows the statement's path point by point through
// the common driving decision and the tank control, turning on the spot beyond 30 degrees (60 for
// an emergency move), and releases the drive inputs on arriving at a point; the statement ends
// once the bot has reached the end of its path.
class EntryTankMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
    // The middle of the two corners of the box (cornerA, cornerB) nearest to `from` on the side
    // facing `towards`, relative to `from`: corners behind count first.
    void getCentreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA, const zarn::Pos2& cornerB,
                               const zarn::Pos2& towards, zarn::Vec2& out) const;
};

}  // namespace vosk::qv::ai
