#pragma once
// A ground move in a direction as a plan would make one (no plan does yet): its points, direction,
// top speed and conditions are the caller's to set; getting new points moves the second to the first.
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"

namespace vehicle_test {

class DirectionMoveStandIn final : public vosk::qv::ai::BAPAMoveToDirection {
public:
    using Pos2 = vosk::zarn::Pos2;
    using Vec3 = vosk::zarn::Vec3;
    DirectionMoveStandIn()
        : BAPAMoveToDirection(vosk::qv::ai::BAPAComponentSoldierPose(vosk::qv::ai::SPStanding, vosk::qv::ai::SPLying,
                                                                     1.0f, vosk::qv::ai::SPCrouching, 0.0f, 10.0f),
                              1, 0) {}
    bool execute(vosk::qv::ai::Bot*, bool& success, bool& finished) override {
        success = false;
        finished = true;
        return false;
    }
    vosk::qv::ai::BAPCondition* getTurnInPlaceCondition() const override {
        return turnInPlace ? static_cast<vosk::qv::ai::BAPCondition*>(&yes) : &no;
    }
    vosk::qv::ai::BAPCondition* getBreakCondition() const override {
        return stop ? static_cast<vosk::qv::ai::BAPCondition*>(&yes) : &no;
    }
    const Vec3& getDirection() const override { return direction; }
    const Pos2* getFirstPoint() override { return &first; }
    const Pos2* getSecondPoint(bool& valid) override {
        valid = hasSecond;
        return &second;
    }
    void getNewPoints(vosk::qv::ai::Bot*, bool&) override {
        ++moves;
        first = second;
    }
    float getMaxSpeed() const override { return maxSpeed; }

    mutable vosk::qv::ai::BAPConTrue yes;
    mutable vosk::qv::ai::BAPConFalse no;
    bool turnInPlace = false, stop = false, hasSecond = true;
    Vec3 direction{1, 0, 0};
    Pos2 first{100, 130}, second{100, 160};
    float maxSpeed = 100.0f;
    int moves = 0;
};

}  // namespace vehicle_test
