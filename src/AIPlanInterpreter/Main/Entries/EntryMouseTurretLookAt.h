#pragma once
// A look statement carried out by the mouse look: the view turns towards the direction the
// statement asks for, within its allowed deviation, until its break condition holds. The statement
// keeps the last horizontal angle (pi after an end or a failure) and the view's last forward row.
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMouseTurretLookAt final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTLookAt; }
};

}  // namespace vosk::qv::ai
