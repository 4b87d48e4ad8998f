#pragma once
// A move to a known object for a soldier: steered like a move to a point, but arriving never ends
// it, only its break condition does; a vanished object fails it.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryInfanteryMoveToObject final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
