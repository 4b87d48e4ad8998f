#pragma once
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

// Releases a soldier's groups of inputs by guarded writes: drive, aim and buttons. The pose keys
// (crouch and lie) survive a reset. Always true.
bool infanteryResetControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons);

// A reset-controls statement for a soldier: its one input, or its groups; done at once.
class EntryInfanteryResetControls final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTResetControls; }
};

}  // namespace vosk::qv::ai
