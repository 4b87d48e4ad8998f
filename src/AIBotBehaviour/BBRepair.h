#pragma once
// Repairing damaged friendly objects: each candidate the environment offers (no unit, structure,
// low-priority or biological object, below full health) is worth its temperature over the S curve
// of its health times its distance, weighed by the bot's orders; the urgency is the sum times the
// weight, and the best candidate becomes the bot's object.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBRepair final : public BotBehaviour {
public:
    BBRepair(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
