#pragma once
// A teleporting vehicle's bots ask to be teleported when a human of their side has asked for
// their place (6.0), or when they have almost no wish to fire and are not simulated in full
// detail (2.0); otherwise they may move to a better seat.
#include "AIBotBehaviour/BBChangeInVehicle.h"
#include "AIBotBehaviourPattern/BBPChangeTeleport.h"

namespace vosk::qv::ai {

class BBChangeTeleport final : public BBChangeInVehicle {
public:
    BBChangeTeleport(unsigned char id, unsigned char priority, BBPChangeTeleport* generator, UrgeCurve* curve,
                     float* inhibitors)
        : BBChangeInVehicle(id, priority, generator, curve, inhibitors) {}
    static const FactorTable kFactors;

protected:
    const char* sourcePath() const override { return "AIBotBehaviour/BBChangeTeleport"; }
    const FactorTable& factorTable() const override { return kFactors; }
    void score(Bot* bot, Scene& scene) override;
    float decide(Bot* bot, Scene& scene) override;
};

}  // namespace vosk::qv::ai
