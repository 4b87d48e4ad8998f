#include "AIBotBehaviourPattern/BBPFire2d.h"

namespace vosk::qv::ai {

BBPFire2d::BBPFire2d(int id) : BBPFire(id), mLargeBore(slots().tableOrNone<unsigned char>(0)) {}

void BBPFire2d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    init(bot, target, preferredWeapon, targetUnoccupied, flag, false);
}

void BBPFire2d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag,
                     bool largeBore) {
    unsigned char* entry = slots().entry(mLargeBore, bot);
    if (entry == nullptr) return;
    if (initVehicle(bot, target, preferredWeapon, targetUnoccupied, flag)) *entry = largeBore ? 1 : 0;
}

bool BBPFire2d::isLargeBore(const Bot* bot) const {
    const unsigned char* entry = slots().entry(mLargeBore, bot);
    return entry != nullptr && *entry != 0;
}

// The gunner's plans come with its fire states and engagement plans.
BotScript* BBPFire2d::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
