#pragma once
// Leaving a damaged vehicle: the urgency rises with the damage of what the bot controls, through
// the S curve of the damage and the J curve of that (times the memory's order factor when the bot
// was ordered to bail out), times the weight. It tracks no target and never marks one changed.
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPBailOut.h"

namespace vosk::qv::ai {

class BBBailOut final : public BotBehaviour {
public:
    BBBailOut(unsigned char id, unsigned char priority, BBPBailOut* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {}
    // A short update answers the last full urgency and touches nothing; a full one rates the
    // damage and prepares the generator, whatever the urgency. Without a record of the bot's
    // equipment, or its physical plug-in, the urgency is 0.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
