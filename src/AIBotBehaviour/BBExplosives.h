#pragma once
// Charges for enemy units and structures: each spotted enemy unit or structure (neither low
// priority nor biological) is worth its temperature times the S curves of its health and
// ammunition over its distance; the urgency is the sum times the weight.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBExplosives final : public BotBehaviour {
public:
    BBExplosives(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve,
                 float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
