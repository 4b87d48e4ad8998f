#pragma once
// A landing craft's bots get out once it has landed in a landing zone and nearly stopped where
// the soldier can stand, or when it has capsized (4.0); until then they may move to a better
// seat. The craft's physics is switched off when its driver leaves it.
#include "AIBotBehaviour/BBChangeInVehicle.h"
#include "AIBotBehaviourPattern/BBPChangeLandingCraft.h"

namespace vosk::qv::ai {

class BBChangeLandingCraft final : public BBChangeInVehicle {
public:
    BBChangeLandingCraft(unsigned char id, unsigned char priority, BBPChangeLandingCraft* generator, UrgeCurve* curve,
                         float* inhibitors)
        : BBChangeInVehicle(id, priority, generator, curve, inhibitors) {}
    static const FactorTable kFactors;

protected:
    const char* sourcePath() const override { return "AIBotBehaviour/BBChangeLandingCraft"; }
    const FactorTable& factorTable() const override { return kFactors; }
    void score(Bot* bot, Scene& scene) override;
    float decide(Bot* bot, Scene& scene) override;
};

}  // namespace vosk::qv::ai
