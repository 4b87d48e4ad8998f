#pragma once
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

// Reporting spotted enemies: each is worth its temperature; the urgency is the sum times the
// weight.
class BBRadio final : public BotBehaviour {
public:
    BBRadio(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
