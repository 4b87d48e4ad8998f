#pragma once
// Indirect fire at objects reported by radio: each is worth its temperature; every reported object
// raises a factor by a tenth (from 1 / 1.1), and the urgency is the best times the factor over the
// maximum (the float the behaviour is given a pointer to), at most 1, times the weight.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBIndirect final : public BotBehaviour {
public:
    BBIndirect(unsigned char id, unsigned char priority, PlanGenerator* generator, float* maximum, UrgeCurve* curve,
               float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors), mMaximum(maximum) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

private:
    float* mMaximum;  // not owned
};

}  // namespace vosk::qv::ai
