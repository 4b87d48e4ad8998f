#pragma once
// An aim statement carried out on a turret turned by its two aim inputs: the angle between the
// weapon's axes and the firing direction steers each input through its own angle regulator, the
// vertical one by the up axis and the horizontal one by the right axis (a target behind the weapon
// turns it the short way round). The statement keeps the last angles (the horizontal one pi after
// an end or a failure).
#include "AIPlanInterpreter/BAPEntry.h"

namespace vosk::qv::ai {

class EntryKeyTurretAimAt final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getTargetId() const override { return BAPSTAimAt; }
};

}  // namespace vosk::qv::ai
