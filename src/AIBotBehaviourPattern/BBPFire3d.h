#pragma once
// The firing plan generator of a bot that flies an aircraft: its plans steer the aircraft at the
// target and fire the chosen weapon.
#include "AIBotBehaviourPattern/BBPFire.h"

namespace vosk::qv::ai {

class BBPFire3d final : public BBPFire {
public:
    explicit BBPFire3d(int id) : BBPFire(id) {}
    int getImplementationType() const override { return 4; }
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
