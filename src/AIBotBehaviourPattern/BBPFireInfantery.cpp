#include "AIBotBehaviourPattern/BBPFireInfantery.h"

namespace vosk::qv::ai {

void BBPFireInfantery::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    if (storeParameters(bot, target, preferredWeapon, targetUnoccupied, flag)) setInitiated(bot, true);
}

// The soldier's plans come with its firing states and decisions.
BotScript* BBPFireInfantery::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
