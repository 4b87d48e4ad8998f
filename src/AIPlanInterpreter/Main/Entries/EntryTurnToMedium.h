#pragma once
// A turn statement for a vehicle at medium detail: its physics are off and the entry turns it on
// the spot by the smallest turn step (pi / 800) a step towards the wanted direction, tilted with the
// ground, until it lies within the statement's allowed deviation. No console name creates it.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryTurnToMedium final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTTurn; }
};

}  // namespace vosk::qv::ai
