#pragma once
// An aim statement carried out by the mouse look, for a soldier's weapon or a turret that follows
// the view: the firing direction the statement solves (lead and drop), or the straight line to the
// target without a solution, turns the view until its break condition holds. The statement keeps
// the last angles (the horizontal one pi after an end or a failure).
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryMouseTurretAimAt final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTAimAt; }
};

}  // namespace vosk::qv::ai
