#pragma once
// Firing on foot: the fire behaviour bound to the soldier's fire plan generator, which it also
// keeps under its own type.
#include "AIBotBehaviour/BBFire.h"

namespace vosk::qv::ai {

class BBPFireInfantery;

class BBFireInfantery : public BBFire {
public:
    BBFireInfantery(unsigned char id, unsigned char priority, BBPFireInfantery* generator,
                    std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors);
    void initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag) override;
    BBPFireInfantery* getInfanteryGenerator() const { return mInfantery; }

private:
    BBPFireInfantery* mInfantery;  // the base's generator
};

}  // namespace vosk::qv::ai
