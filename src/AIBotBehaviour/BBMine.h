#pragma once
// Laying mines: rated 0 always; it keeps no object.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBMine final : public BotBehaviour {
public:
    BBMine(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {}
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
