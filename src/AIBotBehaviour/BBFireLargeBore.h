#pragma once
// Firing a large-bore gun: unless its weapons fight aircraft, the gun prefers the enemies its
// side knows within 850 of it, whether the bot has seen them or not, and falls back on those the
// bot has spotted itself and on harmless ones. It rates from a vehicle record (its place, unit,
// strength and, by the gun-part flag, its own armament or that of its first secondary object)
// with a means of moving (none for a gun that cannot move), prepares its fire plan generator and
// adds its wish to fire to the bot's fire inclination.
#include "AIBotBehaviour/BBFireVehicle.h"

namespace vosk::qv::ai {

class BBFireLargeBore : public BBFireVehicle {
public:
    using BBPFeedback = BBFireVehicle::BBPFeedback;

    BBFireLargeBore(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
                    UrgeCurve* curve, float* inhibitors, bool gunPart);
    ~BBFireLargeBore() override;

    // Rates from the bot's equipment and its mobile plug-in.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Rates from the vehicle record with the mobile plug-in (null: the gun cannot move).
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight, Information* vehicle, IPIMobile* mobile);
    // Tells the bot its firing target and prepares the generator; a ground-vehicle gunner's
    // generator also learns whether the target came from the side's knowledge.
    virtual void initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag, bool known);
    // The gun-part flag: whether the armament rated is the vehicle's first secondary object's.
    bool getFlag() const { return mGunPart; }

protected:
    void prepare(Bot* bot, int weaponSlot, bool a, bool b, bool known) override;

private:
    struct Evaluation;
    void rateSpotted(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted);
    void rateKnown(Bot* bot, Evaluation& e, unsigned int handle);

    bool mGunPart;
};

}  // namespace vosk::qv::ai
