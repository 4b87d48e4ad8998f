#pragma once
// A pose statement for a soldier: asks for the pose its policy wants while the run condition
// holds, and ends once the body stands in it and the break condition holds.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntrySoldierPose final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTSoldierPose; }
};

}  // namespace vosk::qv::ai
