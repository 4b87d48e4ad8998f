/*
 * Hands one soldier's generator to the base fire behaviour and passes target preparation on to it
 * unchanged.
 */
#include "AIBotBehaviour/BBFireInfantery.h"

#include "AIBotBehaviourPattern/BBPFireInfantery.h"

namespace vosk::qv::ai {

// The base and mInfantery receive the same pointer, so both refer to one generator.
BBFireInfantery::BBFireInfantery(unsigned char id, unsigned char priority, BBPFireInfantery* generator,
                                 std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BBFire(id, priority, generator, std::move(bits), curve, inhibitors), mInfantery(generator) {}

void BBFireInfantery::initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag) {
    BBFire::initializeGenerator(bot, weaponSlot, targetUnoccupied, flag);
}

}  // namespace vosk::qv::ai
