#pragma once
// A reset-controls statement for a boat: its one input at once, or its groups through the boat
// control, which keeps the statement running while the boat still brakes.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryBoatResetControls final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTResetControls; }
};

}  // namespace vosk::qv::ai
