#pragma once
// A move statement for a land vehicle at medium detail: its physics are off and the entry moves it
// itself, a step straight towards the path point at 0.6 of its top speed (slower on a slope, 0.2
// of that for a point behind), its heading turning as its turn radius allows, on the ground at its
// lod height and tilted with the ground.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToMedium final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
