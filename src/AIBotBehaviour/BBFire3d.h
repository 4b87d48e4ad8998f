#pragma once
// Firing from an aircraft: for each bot the behaviour rates the enemies the bot has spotted by
// how squarely the aircraft points at them, what its weapons do against them, how far they are
// (aircraft nearer, ground targets farther, where an attack run can line up) and how dangerous
// they are. When the current target was not among them it also looks at the enemies its side
// knows around the aircraft, and falls back on harmless units and on structures and empty
// vehicles. It prepares its fire plan generator for the target and adds its wish to fire to the
// bot's fire inclination.
#include "AIBotBehaviour/BBFireVehicle.h"

namespace vosk::qv::ai {

class BBFire3d : public BBFireVehicle {
public:
    using BBPFeedback = BBFireVehicle::BBPFeedback;

    BBFire3d(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
             UrgeCurve* curve, float* inhibitors);
    ~BBFire3d() override;

    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Tells the bot its firing target and prepares the generator with it, the weapon slot and
    // the pair (true, true for a structure target).
    virtual void initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag);

protected:
    void prepare(Bot* bot, int weaponSlot, bool a, bool b, bool known) override;

private:
    struct Evaluation;
    bool rateSpotted(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating);
    void rateKnown(Bot* bot, Evaluation& e, unsigned int handle);
    // The record, for the bot's side, of the primary object of the target (the target itself
    // for a primary); null after the report when it does not resolve.
    Information* primaryOf(Information& target, int side) const;
};

}  // namespace vosk::qv::ai
