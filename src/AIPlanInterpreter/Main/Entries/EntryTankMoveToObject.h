#pragma once
// A move to an object for a tracked vehicle: as the move to a point, turning on the spot beyond 30
// degrees, while the object is known; arriving near it releases the drive inputs but ends nothing,
// only the statement's break condition does.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryTankMoveToObject final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
