#pragma once
// The base of the plan generators, each serving the one behaviour it is handed to. Their owner,
// the AI's settings, destroys them through the virtual destructor. A generator keeps, per bot
// (by bot id), whether it was initiated for the bot; the table is sized by the maximum number of
// bots when the generator is made, and ids outside it are ignored.
#include <vector>

namespace vosk::qv::ai {

class Bot;

class PlanGenerator {
public:
    explicit PlanGenerator(int behaviourId);
    virtual ~PlanGenerator() = default;
    PlanGenerator(const PlanGenerator&) = delete;
    PlanGenerator& operator=(const PlanGenerator&) = delete;

    int getBehaviourId() const { return mBehaviourId; }

    // Drops the generator's state for the bot.
    virtual void unInit(Bot* bot);
    // Marks the generator initiated for the bot.
    virtual void forceInitiated(Bot* bot);
    bool isInitiated(Bot* bot) const;

private:
    int mBehaviourId;
    std::vector<bool> mInitiated;
};

// The movement, cover, support and vehicle-change patterns.
#define KORRIN_PLAN_GENERATOR(Name)                                    \
    class Name : public PlanGenerator {                                \
    public:                                                            \
        explicit Name(int behaviourId) : PlanGenerator(behaviourId) {} \
    }
KORRIN_PLAN_GENERATOR(BBPPattern);
#undef KORRIN_PLAN_GENERATOR
#define KORRIN_PLAN_GENERATOR(Name)                                  \
    class Name : public BBPPattern {                                 \
    public:                                                          \
        explicit Name(int behaviourId) : BBPPattern(behaviourId) {} \
    }
KORRIN_PLAN_GENERATOR(BBPAvoidCollision2d);
KORRIN_PLAN_GENERATOR(BBPAvoidCollision3d);
KORRIN_PLAN_GENERATOR(BBPAvoidCollisionInfantery);
KORRIN_PLAN_GENERATOR(BBPGotoWaypoint2d);
KORRIN_PLAN_GENERATOR(BBPGotoWaypointBoat);
KORRIN_PLAN_GENERATOR(BBPGotoWaypoint3d);
KORRIN_PLAN_GENERATOR(BBPGotoWaypointSoldier);
KORRIN_PLAN_GENERATOR(BBPIdle2d);
KORRIN_PLAN_GENERATOR(BBPIdle3d);
KORRIN_PLAN_GENERATOR(BBPIdleInfantery);
KORRIN_PLAN_GENERATOR(BBPScout);
KORRIN_PLAN_GENERATOR(BBPScoutInfantery);
KORRIN_PLAN_GENERATOR(BBPRoam2d);
KORRIN_PLAN_GENERATOR(BBPRoam3d);
KORRIN_PLAN_GENERATOR(BBPTakeCover);
KORRIN_PLAN_GENERATOR(BBPTakeCoverInfantry);
KORRIN_PLAN_GENERATOR(BBPTakeCover3d);
KORRIN_PLAN_GENERATOR(BBPBailOut);
KORRIN_PLAN_GENERATOR(BBPChange);
KORRIN_PLAN_GENERATOR(BBPChangeLandingCraft);
KORRIN_PLAN_GENERATOR(BBPChangeTeleport);
KORRIN_PLAN_GENERATOR(BBPMedicAssist);
// The firing patterns.
KORRIN_PLAN_GENERATOR(BBPFire2d);
KORRIN_PLAN_GENERATOR(BBPFireInfantery);
KORRIN_PLAN_GENERATOR(BBPFire2dDriver);
KORRIN_PLAN_GENERATOR(BBPFire3d);
#undef KORRIN_PLAN_GENERATOR

}  // namespace vosk::qv::ai
