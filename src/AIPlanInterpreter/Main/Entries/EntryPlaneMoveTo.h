#pragma once
// An aircraft's move to a point: the plane control flies towards the statement's point with its
// clearance; arriving never ends the move, only its break condition does.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryPlaneMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
