#pragma once
// Runs the statement an information wrapper labels. A fire wrapper whose target no longer resolves
// fails at once; at a target bot below full detail its shots are simulated instead of flown: the
// weapon fires without projectiles, and each step the fire input is pressed on a ready weapon the
// shot hits by the bot's skill and the weapon's damage against the target's strength (never
// without a record of the target), damages the target bot and shows its impact, or lands as a miss
// up to 4 from the target and shows there when it is near the ground; the collision handler is told
// of every shot.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryInfoWrapper final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTInfoWrapper; }
};

}  // namespace vosk::qv::ai
