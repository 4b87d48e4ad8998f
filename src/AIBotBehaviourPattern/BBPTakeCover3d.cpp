#include "AIBotBehaviourPattern/BBPTakeCover3d.h"

namespace vosk::qv::ai {

BotScript* BBPTakeCover3d::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
