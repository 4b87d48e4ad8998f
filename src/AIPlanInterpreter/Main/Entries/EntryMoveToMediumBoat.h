#pragma once
// A move statement for a boat at medium detail: its physics are off and the entry moves it itself,
// a step along the way to the path point at 0.9 of its top speed, its heading turning as its turn
// radius allows, its hull on the water (or on the ground where the water is too shallow).
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMoveToMediumBoat final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
