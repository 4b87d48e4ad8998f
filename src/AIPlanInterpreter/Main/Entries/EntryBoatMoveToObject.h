#pragma once
// A move to an object for a boat at full detail: as the move to a point while the object is
// known (one that has vanished ends the move with success); near it the boat brakes, but only the
// statement's break condition ends the move.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryBoatMoveToObject final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
