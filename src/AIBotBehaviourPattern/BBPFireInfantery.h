#pragma once
// The firing plan generator of a soldier on foot.
#include "AIBotBehaviourPattern/BBPFire.h"

namespace vosk::qv::ai {

class BBPFireInfantery final : public BBPFire {
public:
    explicit BBPFireInfantery(int id) : BBPFire(id) {}
    int getImplementationType() const override { return 5; }
    // Stores the bot's target, preferred weapon and the shared pair, then marks the bot initiated.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
