#pragma once
// The soldier's scout generator: he scouts standing and drops lower under fire or danger (to lying
// at the fire of a number of objects drawn for each plan, to crouching at danger).
#include "AIBotBehaviourPattern/BBPScout.h"

namespace vosk::qv::ai {

class BBPScoutInfantery final : public BBPScout {
public:
    explicit BBPScoutInfantery(int id) : BBPScout(id) {}
    void init(const zarn::Vec3& direction, Bot* bot) override;
    BotScript* createPlan(Bot* bot) override;

    // The fire objects from which a scouting soldier lies down, for a draw in (0, 1]: 1 + 9 x draw,
    // truncated.
    static int fireObjectsThreshold(float draw);
};

}  // namespace vosk::qv::ai
