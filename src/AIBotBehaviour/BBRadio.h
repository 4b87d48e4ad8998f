#pragma once
// Reporting spotted enemies: each is worth its temperature; the urgency is the sum times the
// weight.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBRadio final : public BotBehaviour {
public:
    BBRadio(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
