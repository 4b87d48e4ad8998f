#pragma once
// A move to an object for a boat at medium detail: as the move to a point, along its new heading
// at 0.6 of its top speed, while the object is known; near it the boat waits.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToObjectMediumBoat final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
