#pragma once
// A reset-controls statement for a tracked vehicle: its one input, or its groups; done at once.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryTankResetControls final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTResetControls; }
};

}  // namespace vosk::qv::ai
