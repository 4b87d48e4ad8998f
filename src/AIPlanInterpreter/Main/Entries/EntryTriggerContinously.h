#pragma once
// A held trigger: presses its button while the start condition holds and, once pressed, until its
// stop condition (if it has one) holds; it runs until its abort condition holds, which leaves the
// button as it is.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryTriggerContinously final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTTriggerContinously; }
};

}  // namespace vosk::qv::ai
