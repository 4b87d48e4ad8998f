#pragma once
// A move to an object for a soldier at medium detail: as the move to a point, onto the point
// whenever it is nearer than the step, while the object is known; near it the soldier waits.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToObjectMediumSoldier final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
