#pragma once
// A move in a direction for a soldier: it turns on the spot while the statement says so, else it
// follows the statement's points with a look ahead by speed and map level, turning by the mouse
// look and walking at the body's top speed, and presses the pose keys its policy wants.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryInfanteryMoveToDirection final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTMoveToDirection; }
};

}  // namespace vosk::qv::ai
