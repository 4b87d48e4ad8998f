#pragma once
// An aircraft's move towards a known object: the plane control flies towards where the object is
// expected, with the statement's clearance; it ends only by its break condition, and fails once the
// aircraft's or the object's record is gone.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryPlaneMoveToObject final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToObject; }
};

}  // namespace vosk::qv::ai
