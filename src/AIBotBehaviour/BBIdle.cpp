/*
 * Answers the granted weight as the urgency after initialising the bot's idle generator.
 */
#include "AIBotBehaviour/BBIdle.h"

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

BBIdle::BBIdle(unsigned char id, unsigned char priority, BBPIdle* generator, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
    setAllBots(1.0f, false);
}

float BBIdle::calculateUrgency(Bot* bot, bool /*fullUpdate*/, float weight) {
    if (slot(bot) < 0) return 0.0f;
    auto* idle = static_cast<BBPIdle*>(getPlanGenerator());
    if (idle == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // The type number alone picks the cast, and static_cast checks nothing at run time, so number
    // and class must agree. An unsupported type is reported but still earns the weight.
    switch (idle->getType()) {
        case 1: static_cast<BBPIdle2d*>(idle)->init(bot); break;
        case 2: static_cast<BBPIdle3d*>(idle)->init(50.0f, bot); break;
        case 3: static_cast<BBPIdleInfantery*>(idle)->init(bot); break;
        default: reportAIAssertion("AIBotBehaviour/BBIdle", __LINE__, "false", "Unsupported BBPIdle!"); break;
    }
    setUrgency(bot, weight);
    return weight;
}

void BBIdle::reset(Bot* bot) { setUrgency(bot, 1.0f); }

}  // namespace vosk::qv::ai
