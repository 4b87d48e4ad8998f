#include "AIBotBehaviourPattern/BBPTakeCover.h"

namespace vosk::qv::ai {

BotScript* BBPTakeCover::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPTakeCover");
    return moveToCover(bot, driveControlsOf(vehicleOf(bot)), false);
}

}  // namespace vosk::qv::ai
