#pragma once
// A move statement for a soldier at light detail: its physics are off and the entry walks it along
// the bot's strategic path at its top speed scaled by its pose, upright, keeping its height above
// the ground; the pose its policy wants (weighing the fire coming in) is taken through the crouch
// and lie keys. Without a strategic path it stands still and the move goes on.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToLightSoldier final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
