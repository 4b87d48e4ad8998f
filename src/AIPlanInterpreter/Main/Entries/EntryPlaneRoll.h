#pragma once
// An aircraft's roll to a bank angle: below the statement's clearance ahead the plane control
// levels the aircraft out instead; a roll once round moves the target by a whole turn. It ends only
// by its break condition.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryPlaneRoll final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTRoll3d; }
};

}  // namespace vosk::qv::ai
