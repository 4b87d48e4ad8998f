#pragma once
// Manning fixed weapons: the environment's unmanned fixed weapons near the bot are worth their
// temperature times the S curve of their health over their distance, added up in their order; the
// candidate at which the running total is highest becomes the bot's object, and the urgency is that
// total times the weight. A short update rates 0.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBManWpn final : public BotBehaviour {
public:
    BBManWpn(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
