#pragma once
// A move-in-direction statement for a wheeled vehicle: there is no such drive; the entry says so on
// every step and leaves the statement running.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryCarMoveToDirection final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToDirection; }
};

}  // namespace vosk::qv::ai
