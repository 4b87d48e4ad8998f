#pragma once
// A move statement for a soldier: each step the statement's next point, turned towards and walked to
// by mouse look and throttle, and the pose its policy wants; it ends once the bot has reached the
// end of its path.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryInfanteryMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
