#pragma once
// A teleporting vehicle's bots take another seat, or leave by being teleported: the bot is put on
// its side commander's list of bots to teleport and waits 2 s beside the vehicle. The bot is told
// its change target whenever a plan is built.
#include "AIBotBehaviourPattern/BBPChangeInVehicle.h"

namespace vosk::qv::ai {

class BBPChangeTeleport final : public BBPChangeInVehicle {
public:
    explicit BBPChangeTeleport(int id) : BBPChangeInVehicle(id) {}

protected:
    const char* sourcePath() const override { return "AIBotBehaviourPattern/BBPChangeTeleport"; }
    void beforeBuilding(Bot* bot) override;
    plan_nodes::PendingStatement leave(Bot* bot) override;
};

}  // namespace vosk::qv::ai
