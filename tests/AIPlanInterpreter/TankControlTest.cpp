// The tank control and the tank entries with a bot in a tracked vehicle of the test's making (the
// fixture's jeep, driven as a tank), and a ground move in a direction of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankTurnTo.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "DirectionMoveStandIn.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;

struct Tank : VehicleFixture {
    void drive(float t, float a, float m, float limit, float wantedSpeed = 12.0f) {
        ai::TankControl::controlTowardsDirection(&info(), controlPlugIn(), mobilePlugIn(), physicalPlugIn(), &input(),
                                                 Vec2(0.0f, 1.0f), wantedSpeed, t, a, m, limit);
    }
    void turn(float a, bool forward) {
        ai::TankControl::turnTowardsDirection(a, 0.1f, forward, &info(), mobilePlugIn(), controlPlugIn(), &input(),
                                              nullptr);
    }
    ai::IPIControlInfo* controlPlugIn() {
        return static_cast<ai::IPIControlInfo*>(info().getPlugIn(ai::IPTControlInfo));
    }
    ai::IPIMobile* mobilePlugIn() { return static_cast<ai::IPIMobile*>(info().getPlugIn(ai::IPTMobile)); }
    ai::IPIPhysical* physicalPlugIn() { return static_cast<ai::IPIPhysical*>(info().getPlugIn(ai::IPTPhysical)); }
    void moving(float speed, float yawRate = 0.0f) {
        motion.setPositionalSpeed(Vec3(0.0f, 0.0f, speed));
        motion.setRotationalSpeed(Vec3(0.0f, yawRate, 0.0f));
    }
};

TEST_F(Tank, TurnModeDriveModeAndTheLimit) {
    const struct {
        const char* what;
        float t, a, m, limit, speed, yawRate, turn, throttle;
    } cases[] = {
        {"no throttle sign, standing: spin", 0, 10 * kDegree, 0, 30, 0, 0, 1, 1},
        {"at the limit: drive", 1, 30 * kDegree, 1, 30, 0, 0, 30 * kDegree, 1},
        {"above it, fast: turn without throttle", 1, 31 * kDegree, 1, 30, 3, 0, 1, 0},
        {"a limit of 120 acts as 90", 1, 80 * kDegree, 1, 120, 0, 0, 1, 1},
        {"a limit of -20 acts as 20, beyond", 1, -25 * kDegree, 1, -20, 3, 0, -1, 0},
        {"a limit of -20 acts as 20, within", 1, -15 * kDegree, 1, -20, 0, 0, -15 * kDegree, 1},
        {"reversing while rolling forward mirrors", -1, 10 * kDegree, 1, 30, 0.5f, 0, -10 * kDegree, -1},
        {"the damped steering stays within one", 1, 0, 1, 30, 0, 40, -1, 1},
    };
    for (const auto& c : cases) {
        moving(c.speed, c.yawRate);
        drive(c.t, c.a, c.m, c.limit);
        EXPECT_NEAR(yawInput(), c.turn, 1e-5f) << c.what;
        EXPECT_NEAR(throttleInput(), c.throttle, 1e-5f) << c.what;
    }
}

TEST_F(Tank, TheTopSpeedOverFlatAndBumpyGround) {
    // Flat and without roll the top speed is 20: at 19, wanting 30, the throttle is
    // 2 x (1 - 19 / 31).
    moving(19.0f);
    drive(1, 0, 1, 30, 30.0f);
    EXPECT_NEAR(throttleInput(), 2.0f * (1.0f - 19.0f / 31.0f), 1e-5f);
    // Very bumpy ground limits to 2, never below.
    ground.shape = [](float, float z) {
        return int(std::floor(z)) % 2 == 0 ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.5f, 0.8660254f, 0.0f);
    };
    control->maxSpeedBumpinessFallOff = 100.0f;
    moving(1.5f);
    drive(1, 0, 1, 30, 30.0f);
    EXPECT_NEAR(throttleInput(), 2.0f * (0.5f - 1.5f / 16.0f), 1e-5f);
    // No terrain and standing: finite, flat.
    vosk::zarn::geom::terrainBase = nullptr;
    moving(0.0f);
    drive(1, 5 * kDegree, 0, 30);
    EXPECT_NEAR(yawInput(), 5 * kDegree, 1e-6f);
    EXPECT_EQ(throttleInput(), 1.0f);
}

TEST_F(Tank, TurningOnTheSpot) {
    const struct {
        const char* what;
        float a;
        bool forward;
        float speed, turn, throttle;
    } cases[] = {
        {"straight ahead, standing", 0, true, 0, 0, 1},      {"a radian left, slower than 0.3", 1, true, 0.2f, -1, 1},
        {"a radian left, faster", 1, true, 0.5f, -1, 0.4f},  {"backwards", 1, false, 0.5f, 1, -0.4f},
        {"far right: the limit is 1", -3, true, 0.9f, 1, 1},
    };
    for (const auto& c : cases) {
        moving(c.speed);
        turn(c.a, c.forward);
        EXPECT_NEAR(yawInput(), c.turn, 1e-6f) << c.what;
        EXPECT_NEAR(throttleInput(), c.throttle, 1e-6f) << c.what;
    }
}

struct TankEntries : Tank {
    ai::EntryTankMoveTo moveTo;
    ai::EntryTankMoveToObject toObject;
    ai::EntryTankTurnTo turnTo;
};

TEST_F(TankEntries, MoveToAPointAndAnEmergencyMove) {
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    ai::BAPAMoveToFinding move(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    Flags f = run(moveTo, done);
    EXPECT_TRUE(f.result && f.success && f.finished);
    f = run(moveTo, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    // On its way: driving, remembering its heading and speed.
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 4.0f));
    f = run(moveTo, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(yawInput(), 0.0f);
    EXPECT_EQ(move.getLastDir()->x, 0.0f);
    EXPECT_EQ(move.getLastDir()->y, 1.0f);
    EXPECT_FLOAT_EQ(move.getLastSpeed(), 4.0f);
    // Arrived: the drive is released; the move ends at the path's end only.
    bot.next = MapPos(101, 0, 101);
    f = run(moveTo, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
    bot.atEnd = true;
    EXPECT_TRUE(run(moveTo, move).finished);
    // A point 45 degrees to the right: an ordinary move turns on the spot, an emergency move
    // (limit 60) drives on while steering.
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 0.0f));
    for (bool emergency : {false, true}) {
        ai::BAPAMoveToDirect direct(&bot, Pos3(150, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, emergency);
        f = run(moveTo, direct);
        EXPECT_TRUE(f.success);
        EXPECT_NEAR(yawInput(), emergency ? 45 * kDegree : 1.0f, 1e-5f) << emergency;
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(TankEntries, MoveToAnObject) {
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    const unsigned handle = give(target, false);
    ai::BAPAMoveToObjectFinding move(&bot, handle, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true, nullptr, 5.0f);
    Flags f = run(toObject, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 1.0f);
    bot.next = MapPos(100, 0, 101);
    f = run(toObject, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
    // No next point: "Step out!".
    bot.hasNext = false;
    f = run(toObject, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Step out!"), std::string::npos);
}

TEST_F(TankEntries, TurningTheHull) {
    const struct {
        const char* what;
        Vec3 direction;
        float turn, throttle;
    } cases[] = {
        // Exactly behind: the angle is pi and the hull turns (left, at full power while standing).
        {"behind", Vec3(0, 0, -3), -1, 1},
        {"right", Vec3(2, 0, 0), 1, 1},
        {"left and behind", Vec3(-1, 0, -1), -1, 1},
        // Within the allowed deviation of 0.1: the drive is released, the turn goes on.
        {"ahead", Vec3(0.05f, 0, 1), 0, 0},
    };
    for (const auto& c : cases) {
        ai::BAPATurnTowardsDirection turning(c.direction, 0.1f, new ai::BAPConFalse, 0, 1);
        const Flags f = run(turnTo, turning);
        EXPECT_TRUE(f.success && f.result) << c.what;
        EXPECT_FALSE(f.finished) << c.what;
        EXPECT_EQ(yawInput(), c.turn) << c.what;
        EXPECT_EQ(throttleInput(), c.throttle) << c.what;
        EXPECT_EQ(turning.getLastDir().z, 1.0f) << c.what;
    }
    ai::BAPATurnTowardsDirection over(Vec3(1, 0, 0), 0.1f, new ai::BAPConTrue, 0, 1);
    EXPECT_TRUE(run(turnTo, over).finished);
    // The facing side of a box: corners behind count first, then the nearest ahead.
    Vec2 centre;
    turnTo.getCentreOfFacingSide(Pos2(0, 0), Pos2(2, 2), Pos2(4, 6), Pos2(10, 0), centre);
    EXPECT_EQ(centre, Vec2(3, 2));
    moveTo.getCentreOfFacingSide(Pos2(3, 0), Pos2(2, 2), Pos2(4, 6), Pos2(13, 0), centre);
    EXPECT_EQ(centre, Vec2(-1, 4));
}

TEST_F(TankEntries, ResetsOfOneInputAndOfGroups) {
    ai::EntryTankResetControls reset;
    ai::BAPAResetControls single(io::PlayerInputMap(52), 1);
    Flags f = run(reset, single);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"), std::string::npos);
    ai::BAPAResetControls drive(true, false, false, 1);
    input().mValues[io::PIThrottle] = 1.0f;
    f = run(reset, drive);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
}

using DirectionMove = DirectionMoveStandIn;

TEST_F(TankEntries, TheDirectionEntrysSpeedTable) {
    const float v = 10.0f;
    const struct {
        const char* what;
        float error, distance;
        int level;
        float wanted;
    } cases[] = {
        {"lowest level, 70 away", 1.0f, 70, 0, 0.4f * v},
        {"lowest level, 40 degrees", 40 * kDegree, 30, 0, 2.0f},
        {"lowest level, 20 degrees", 20 * kDegree, 30, 0, 3.0f},
        {"lowest level, 10 degrees", 10 * kDegree, 30, 0, 3.5f},
        {"lowest level, 1 degree", 1 * kDegree, 30, 0, 0.4f * v},
        {"one above, far", 1.0f, 50, 1, v},
        {"one above, 60 degrees", 60 * kDegree, 30, 1, 3.0f},
        {"one above, 20 degrees", 20 * kDegree, 30, 1, 4.0f},
        {"two above, near, 40 degrees", 40 * kDegree, 10, 2, 0.7f * v},
        {"two above, near, 60 degrees", 60 * kDegree, 10, 2, 5.0f},
        {"two above, far", 60 * kDegree, 30, 2, v},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ai::plannedTankSpeed(v, c.error, c.distance, c.level, 0), c.wanted) << c.what;
}

TEST_F(TankEntries, TheDirectionEntryTurnsAboutWhileThePointLiesBehind) {
    ai::EntryTankMoveToDirection entry;
    DirectionMove move;
    move.setLastDir(Vec2(0.0f, 1.0f));
    // The point 60 degrees to the right, 35 ahead: the move turns about (heading 90 degrees right,
    // full steering) and wants at most the capped speed of the table's turning row.
    move.first = Pos2(100.0f + 35.0f * std::sin(60 * kDegree), 100.0f + 35.0f * std::cos(60 * kDegree));
    move.second = Pos2(move.first.x + 10.0f, move.first.y);
    input().mValues[io::PIThrottle] = 0.0f;
    Flags f = run(entry, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_TRUE(move.isBehind());
    EXPECT_EQ(yawInput(), 1.0f);
    EXPECT_NEAR(throttleInput(), 0.09f * 2.0f, 1e-5f) << "0.9 x T x min(0.3 V, 2)";
    // While behind the wanted speed is 0: the throttle is left as it is, the steering full.
    const float throttle = throttleInput();
    f = run(entry, move);
    EXPECT_TRUE(move.isBehind());
    EXPECT_EQ(throttleInput(), throttle);
    EXPECT_EQ(yawInput(), 1.0f);
    // Turned to within 20 degrees of it: the state clears, the move drives again from the next step.
    place(Pos3(100.0f, 0.0f, 100.0f), 50 * kDegree);
    f = run(entry, move);
    EXPECT_FALSE(move.isBehind());
    f = run(entry, move);
    EXPECT_FALSE(move.isBehind());
    EXPECT_GT(throttleInput(), throttle);
    // Near the first point on the lowest level (under 4): on to the next point.
    move.first = Pos2(101.0f, 101.0f);
    f = run(entry, move);
    EXPECT_EQ(move.moves, 1);
    // The statement's top speed caps the table.
    move.maxSpeed = 0.0f;
    move.setIsBehind(false);
    place(Pos3(100.0f, 0.0f, 100.0f), 0.0f);
    move.setLastDir(Vec2(0.0f, 1.0f));
    move.first = Pos2(100.0f, 130.0f);
    input().mValues[io::PIThrottle] = 0.0f;
    f = run(entry, move);
    EXPECT_EQ(throttleInput(), 0.0f);
    // No point to go to: "Step out!"; a break condition: done.
    move.hasSecond = false;
    f = run(entry, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Step out!"), std::string::npos);
    move.stop = true;
    f = run(entry, move);
    EXPECT_TRUE(f.success && f.finished);
}

}  // namespace
