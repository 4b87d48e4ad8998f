#pragma once
// The fallback: as urgent as the weight the bot grants it, so it wins whenever nothing beats that
// weight. It prepares its idle generator at every evaluation.
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPIdle.h"

namespace vosk::qv::ai {

class BBIdle final : public BotBehaviour {
public:
    // Every bot starts at urgency 1 with an unchanged target.
    BBIdle(unsigned char id, unsigned char priority, BBPIdle* generator, UrgeCurve* curve, float* inhibitors);
    // Stores and answers the weight; without a generator the behaviour is inert (0).
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Urgency 1 again, and nothing else.
    void reset(Bot* bot) override;
};

}  // namespace vosk::qv::ai
