#include "AIBotBehaviourPattern/BBPFire2dDriver.h"

namespace vosk::qv::ai {

BBPFire2dDriver::BBPFire2dDriver(int id) : BBPFire(id), mLargeBore(slots().tableOrNone<unsigned char>(0)) {}

void BBPFire2dDriver::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    unsigned char* entry = slots().entry(mLargeBore, bot);
    if (entry == nullptr) return;
    if (initVehicle(bot, target, preferredWeapon, targetUnoccupied, flag)) *entry = 0;
}

bool BBPFire2dDriver::isLargeBore(const Bot* bot) const {
    const unsigned char* entry = slots().entry(mLargeBore, bot);
    return entry != nullptr && *entry != 0;
}

// The driver's plans come with its positioning plans.
BotScript* BBPFire2dDriver::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
