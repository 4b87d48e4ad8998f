#pragma once
// The plan of leaving a damaged vehicle: press use once, then look up what the bot occupies now.
// A bail-out under way (a valid plan of this generator) goes on rather than pressing use again.
#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class BBPBailOut final : public BBPPattern {
public:
    explicit BBPBailOut(int id) : BBPPattern(id) {}
    void init(Bot* bot) { setInitiated(bot, true); }
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
