#include "AIBotBehaviourPattern/BBPFire3d.h"

namespace vosk::qv::ai {

void BBPFire3d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    initVehicle(bot, target, preferredWeapon, targetUnoccupied, flag);
}

// The aircraft's plans come with its attack and aim-and-fire plans.
BotScript* BBPFire3d::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
