#pragma once
// A move statement for a vehicle at light detail: its physics are off and the entry moves it along
// the bot's strategic path at 0.65 of its top speed, keeping its height above the ground and tilted
// with it. Without a strategic path it stands still and the move goes on.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToLight final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
