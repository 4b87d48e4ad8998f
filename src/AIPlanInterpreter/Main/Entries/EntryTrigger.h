#pragma once
// A trigger statement: presses its button for exactly one step after its start condition first
// holds and ends on the next step; its abort condition ends it at once with the button released.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryTrigger final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTTrigger; }
};

}  // namespace vosk::qv::ai
