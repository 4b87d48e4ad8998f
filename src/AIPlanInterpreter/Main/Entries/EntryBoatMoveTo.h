#pragma once
// A boat's move statement at full detail, with the boat's record and the point step that its move
// to an object shares.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class BAPAMoveTo;
class Information;

// The record of the bot's boat when it has the physical and mobile parts; else null, the move
// failed and finished.
Information* boatRecordOf(Bot* bot, bool& success, bool& finished);
// The point step of the boat's full-detail moves: without a next point the move fails and ends
// ("Step out!"); within the arrival distance the boat brakes (`endsOnArrival`: the move ends once
// it has stopped and the bot is at its path's end; else it runs on); else it steers towards the
// point.
void boatFollowsPoint(BAPAMoveTo& move, Bot* bot, Information& info, bool endsOnArrival, bool& success, bool& finished);

// A move statement for a boat at full detail: it follows the statement's path point by point
// through the common decision and the boat's speed control (only the control's own speed table
// limits the speed), and brakes on arriving at a point; the statement ends once the boat has
// stopped there and the bot has reached the end of its path.
class EntryBoatMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
