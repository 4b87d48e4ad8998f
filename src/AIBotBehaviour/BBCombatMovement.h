#pragma once
// Manoeuvring against enemy units too weak to harm the bot (their battle strength against the
// bot's strength type below its harmless threshold): each is worth its temperature times its
// armour's share of its best armour less one; the urgency is the best times the weight.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBCombatMovement final : public BotBehaviour {
public:
    BBCombatMovement(unsigned char id, unsigned char priority, PlanGenerator* generator, std::list<unsigned char>& bits,
                     UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {
        bits.clear();
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
