#pragma once
// A move to an object for a wheeled vehicle: as the move to a point, while the object is known;
// arriving near it releases the drive inputs but ends nothing, only the statement's break condition
// does.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryCarMoveToObject final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
