#pragma once
// A move statement for a soldier at medium detail: its physics are off and the entry walks it
// itself, a step towards the path point at its top speed scaled by its pose, on the ground at its
// lod height (lying, lower and tilted with the ground). The statement's pose policy still decides
// the pose the soldier is asked to take.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToMediumSoldier final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
