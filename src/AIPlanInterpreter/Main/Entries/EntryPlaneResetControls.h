#pragma once
// An aircraft's reset-controls statement: its one input, or its groups through the plane control,
// which leaves a flying aircraft's drive as it is; done at once.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryPlaneResetControls final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTResetControls; }
};

}  // namespace vosk::qv::ai
