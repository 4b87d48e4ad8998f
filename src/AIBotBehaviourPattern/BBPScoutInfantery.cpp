#include "AIBotBehaviourPattern/BBPScoutInfantery.h"

namespace vosk::qv::ai {

BotScript* BBPScoutInfantery::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
