#pragma once
// A landing craft's bots take another seat or get out by pressing use.
#include "AIBotBehaviourPattern/BBPChangeInVehicle.h"

namespace vosk::qv::ai {

class BBPChangeLandingCraft final : public BBPChangeInVehicle {
public:
    explicit BBPChangeLandingCraft(int id) : BBPChangeInVehicle(id) {}

protected:
    const char* sourcePath() const override { return "AIBotBehaviourPattern/BBPChangeLandingCraft"; }
    plan_nodes::PendingStatement leave(Bot* bot) override;
};

}  // namespace vosk::qv::ai
