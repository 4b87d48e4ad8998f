// The common driving decision, the car control and the car entries with a bot in a jeep of the
// test's making; at the end the jeep, moved by a simple model of its inputs, drives a plan the test
// builds to its point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIPlanInterpreter/Main/CarControl.h"
#include "AIPlanInterpreter/Main/CommonControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarResetControls.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;
constexpr float kPi = 3.14159265f;

struct Decision : VehicleFixture {
    // The decision for the wanted direction from the move's status; the status after it.
    struct Answer {
        float throttle = 9, angle = 9, sign = 9;
        int status = -1;
        bool result = false;
    };
    Answer decide(Vec2 wanted, int status) {
        ai::BAPAMoveToDirect move(&bot, Pos3(0, 0, 0), 4, 2, new ai::BAPConFalse, 0, 1, false);
        move.setStatus(status);
        Answer a;
        a.result = ai::CommonControls::actionStatusDecision(&bot, &info(), wanted, &move, a.throttle, a.angle, a.sign);
        a.status = move.getStatus();
        return a;
    }
};

TEST_F(Decision, ForwardTurnsAndTheChoiceOfAManoeuvre) {
    // 10 degrees right of the nose: drive on, steering by that angle.
    Answer a = decide(turned(10 * kDegree), 0);
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.throttle, 1.0f);
    EXPECT_NEAR(a.angle, std::asin(std::sin(10 * kDegree)), 1e-6f);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.sign, 0.0f);  // standing
    // Behind and to the right with the free box 10 ahead (more than the turn radius of 6): turn
    // while driving on, from the next step; the angle is the full one to the direction.
    a = decide(turned(135 * kDegree), 0);
    EXPECT_EQ(a.status, 9);
    EXPECT_EQ(a.throttle, 0.0f);
    EXPECT_NEAR(a.angle, kPi - std::asin(std::sin(135 * kDegree)), 1e-5f);
    // Exactly behind: no side to turn to, the angle stays 0.
    a = decide(Vec2(0.0f, -1.0f), 0);
    EXPECT_EQ(a.status, 9);
    EXPECT_EQ(a.angle, 0.0f);
    // In status 9 it drives forward while the run ahead is as long as the turn radius...
    a = decide(turned(135 * kDegree), 9);
    EXPECT_EQ(a.throttle, 1.0f);
    EXPECT_EQ(a.status, 9);
    EXPECT_NEAR(a.angle, kPi - std::asin(std::sin(135 * kDegree)), 1e-5f);
    // ... and gives the manoeuvre up when a wall 3 ahead makes it shorter.
    map.wallAtZ(103);
    a = decide(turned(135 * kDegree), 9);
    EXPECT_EQ(a.throttle, 0.0f);
    EXPECT_EQ(a.status, 0);
    // With no room ahead and no turn radius of room the choice is to reverse.
    a = decide(turned(135 * kDegree), 0);
    EXPECT_EQ(a.status, 8);
    // Status 8 reverses with mirrored steering while there is room behind and none ahead.
    a = decide(turned(135 * kDegree), 8);
    EXPECT_EQ(a.throttle, -1.0f);
    EXPECT_NEAR(a.angle, -std::asin(std::sin(135 * kDegree)), 1e-5f);
    EXPECT_EQ(a.status, 8);
    // A wall 2 behind (less than 1.1 times the radius of 2.5): forward again.
    map.wallAtZ(98);
    a = decide(turned(135 * kDegree), 8);
    EXPECT_EQ(a.throttle, 0.0f);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Decision, MultiPointTurnsInATightBox) {
    // A box 9 deep (walls ahead and behind): the turn radius does not fit ahead, the box is wide
    // enough for half of it, and the wanted direction lies more than 72 degrees to the side and
    // behind: a mirror point of the box when the exit ahead lies on the vehicle's side of the
    // centre, else a point turned about the centre.
    mobile->turnRadius = 7.0f;
    map.wallAtZ(104);
    map.wallAtZ(96);
    place(Pos3(100.0f, 0.0f, 101.5f), 0.0f);
    Answer a = decide(turned(100 * kDegree), 0);
    EXPECT_TRUE(a.status == 2 || a.status == 4) << a.status;
    EXPECT_EQ(a.throttle, 0.0f);
    EXPECT_NEAR(a.angle, kPi - 80 * kDegree, 1e-5f);
    // Far behind but only 10 degrees to the side: reverse instead.
    EXPECT_EQ(decide(turned(170 * kDegree), 0).status, 8);
    // Behind the box's centre, the exit ahead lies on the other side of it.
    place(Pos3(100.0f, 0.0f, 98.5f), 0.0f);
    EXPECT_EQ(decide(turned(100 * kDegree), 0).status, 7);
    // Each manoeuvre step gives a throttle and a finite angle, or ends the manoeuvre.
    for (int status : {2, 3, 4, 5, 6, 7}) {
        a = decide(turned(100 * kDegree), status);
        EXPECT_TRUE(a.throttle == 0.0f || std::fabs(a.throttle) == 1.0f) << status;
        EXPECT_TRUE(std::isfinite(a.angle)) << status;
    }
}

TEST_F(Decision, MotionSignUnknownStatusesAndMissingParts) {
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(decide(turned(0.0f), 0).sign, 1.0f);
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(decide(turned(0.0f), 0).sign, -1.0f);
    for (int status : {1, 10}) {
        const Answer a = decide(turned(20 * kDegree), status);
        EXPECT_TRUE(a.result);
        EXPECT_EQ(a.throttle, 0.0f);
        EXPECT_EQ(a.status, status);
    }
    EXPECT_EQ(capture.expressions(), "false|Unknown status 1;false|Unknown status 10;");
    // A body that is not mobile: no decision, nothing written.
    Body rock;
    ai::Information* stone = table.getInformation(give(rock, false));
    ai::BAPAMoveToDirect move(&bot, Pos3(0, 0, 0), 4, 2, new ai::BAPConFalse, 0, 1, false);
    float t = 7, angle = 7, sign = 7;
    Vec2 w = turned(0.0f);
    EXPECT_FALSE(ai::CommonControls::actionStatusDecision(&bot, stone, w, &move, t, angle, sign));
    EXPECT_EQ(t + angle + sign, 21.0f);
    // The box of a bot without a vehicle.
    bot.setCurrentEquipment(ai::kNoInformation);
    Pos2 at(100, 100), lower, upper, centre;
    EXPECT_FALSE(ai::CommonControls::getBox(&bot, at, lower, upper, centre));
    EXPECT_EQ(capture.get().back().expression, "botInfo");
    EXPECT_EQ(capture.get().back().line, 835);
}

struct Car : VehicleFixture {
    void drive(float t, float a, float m, Vec2 wanted = Vec2(0.0f, 1.0f)) {
        ai::CarControl::controlTowardsDirection(&info(), control_(), mobile_(), physical_(), &input(), wanted, 12.0f, t,
                                                a, m);
    }
    ai::IPIControlInfo* control_() { return static_cast<ai::IPIControlInfo*>(info().getPlugIn(ai::IPTControlInfo)); }
    ai::IPIMobile* mobile_() { return static_cast<ai::IPIMobile*>(info().getPlugIn(ai::IPTMobile)); }
    ai::IPIPhysical* physical_() { return static_cast<ai::IPIPhysical*>(info().getPlugIn(ai::IPTPhysical)); }
};

TEST_F(Car, TurnModeAndDriveMode) {
    const struct {
        const char* what;
        float t, a, m, speed, yawRate, turn, throttle;
    } cases[] = {
        // Beyond 30 degrees: steer on the spot, throttle only while slower than 2.
        {"31 degrees slow", 1, 31 * kDegree, 0, 1.5f, 0, 1, 1},
        {"31 degrees at 3", 1, 31 * kDegree, 1, 3, 0, 1, 0},
        {"no throttle sign standing", 0, -5 * kDegree, 0, 0, 0, -1, 1},
        // Within it: steer by the angle, throttle by the speed error.
        {"-10 degrees flat", 1, -10 * kDegree, 0, 0, 0, -0.17453292f, 1},
        // The yaw rate damps the steering, unclamped.
        {"yaw rate 40", 1, 0, 0, 0, 40, -10, 1},
        // Reversing while rolling forward: the angle is seen from the other end.
        {"reverse rolling forward", -1, 20 * kDegree, 1, 0.5f, 0, -20 * kDegree, -1},
    };
    for (const auto& c : cases) {
        motion.setPositionalSpeed(Vec3(0.0f, 0.0f, c.speed));
        motion.setRotationalSpeed(Vec3(0.0f, c.yawRate, 0.0f));
        drive(c.t, c.a, c.m);
        EXPECT_NEAR(yawInput(), c.turn, 1e-5f) << c.what;
        EXPECT_NEAR(throttleInput(), c.throttle, 1e-5f) << c.what;
    }
}

TEST_F(Car, TheTopSpeedFallsOnBumpyGroundAndWhileRolling) {
    // At 8 on flat ground the jeep may go 12: full throttle.
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 8.0f));
    drive(1, 0, 1);
    EXPECT_EQ(throttleInput(), 1.0f);
    // The ground ahead tilts 30 degrees every metre: both wheel lines measure 30 degrees, the top
    // speed falls to (1 - S(0.6)) x 20, below 8: the jeep brakes.
    ground.shape = [](float, float z) {
        return int(std::floor(z)) % 2 == 0 ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.5f, 0.8660254f, 0.0f);
    };
    ground.asked.clear();
    drive(1, 0, 1);
    EXPECT_EQ(throttleInput(), -1.0f);
    // 2 x 22 normals, along both wheel lines (x 97.5 and 102.5) 20 ahead.
    ASSERT_EQ(ground.asked.size(), 44u);
    EXPECT_FLOAT_EQ(ground.asked.front().first, 97.5f);
    EXPECT_FLOAT_EQ(ground.asked.back().first, 102.5f);
    EXPECT_FLOAT_EQ(ground.asked.back().second, 120.0f);
    // However bumpy, the top speed stays 2: at 1.5 the throttle is 2 x (0.5 - 1.5 / 16).
    control->maxSpeedBumpinessFallOff = 100.0f;
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 1.5f));
    drive(1, 0, 1);
    EXPECT_NEAR(throttleInput(), 2.0f * (0.5f - 1.5f / 16.0f), 1e-5f);
    // Rolling at 1 radian a second on flat ground divides the top speed of 20 by 11.
    ground.shape = nullptr;
    motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 1.5f));
    motion.setRotationalSpeed(Vec3(0.0f, 0.0f, 1.0f));
    drive(1, 0, 1);
    const float err = 20.0f / 11.0f - 1.5f;
    EXPECT_NEAR(throttleInput(), std::clamp(2.0f * (err - 1.5f / (30.0f * err + 1.0f)), -1.0f, 1.0f), 1e-5f);
}

TEST_F(Car, AStandingCarAndNoTerrainWriteFiniteValues) {
    // Standing, the jeep probes along its nose.
    ground.shape = [](float, float) { return Vec3(0.0f, 1.0f, 0.0f); };
    drive(1, 5 * kDegree, 0);
    ASSERT_EQ(ground.asked.size(), 44u);
    EXPECT_FLOAT_EQ(ground.asked.back().second, 120.0f);
    EXPECT_TRUE(std::isfinite(yawInput()));
    EXPECT_EQ(throttleInput(), 1.0f);
    // Without a terrain the ground is flat.
    vosk::zarn::geom::terrainBase = nullptr;
    drive(1, -5 * kDegree, 0);
    EXPECT_NEAR(yawInput(), -5 * kDegree, 1e-6f);
    EXPECT_EQ(throttleInput(), 1.0f);
    // An input the control information never set is reported and not written.
    control->driveThrottleControl = io::PINone;
    input().mValues[io::PIThrottle] = 0.25f;
    drive(1, 0, 0);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"), std::string::npos);
    EXPECT_EQ(throttleInput(), 0.25f);
}

TEST_F(Car, ResetReleasesItsGroups) {
    for (int i = 0; i < io::PINumInput; ++i) input().mValues[i] = 1.0f;
    input().mMappedSet = ~0ull;
    ai::CarControl::resetControls(&input(), true, false, true);
    for (int i : {io::PIYaw, io::PIRoll, io::PIPitch, io::PIThrottle, io::PIFire, io::PIAltFire, io::PIMenuSelect1,
                  io::PIMenuSelect3, io::PICrouch, io::PILie, io::PIUse, io::PIReload})
        EXPECT_EQ(input().mValues[i], 0.0f) << i;
    for (int i : {io::PIMouseLookX, io::PIMouseLookY, io::PIMenuSelect4}) EXPECT_EQ(input().mValues[i], 1.0f) << i;
}

struct CarEntries : VehicleFixture {
    ai::EntryCarMoveTo moveTo;
    ai::EntryCarMoveToObject toObject;
};

TEST_F(CarEntries, MoveToAPoint) {
    // A break condition that holds ends the move with success, with or without a vehicle.
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    ai::BAPAMoveToFinding move(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    Flags f = run(moveTo, done);
    EXPECT_TRUE(f.success && f.finished);
    // Without one, no vehicle fails.
    f = run(moveTo, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    // Driving to the next point 50 ahead: full throttle, straight on.
    f = run(moveTo, move);
    EXPECT_TRUE(f.result && f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 1.0f);
    EXPECT_EQ(yawInput(), 0.0f);
    // Within the arrival distance the drive is released; the move ends at the path's end only.
    bot.next = MapPos(101, 0, 101);
    input().mValues[io::PIThrottle] = 1.0f;
    f = run(moveTo, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
    bot.atEnd = true;
    f = run(moveTo, move);
    EXPECT_TRUE(f.success && f.finished);
    // No next point: the move fails without a word.
    bot.hasNext = false;
    f = run(moveTo, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_EQ(capture.output().find("Step out!"), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(CarEntries, MoveToAnObject) {
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    const unsigned handle = give(target, false);
    ai::BAPAMoveToObjectFinding move(&bot, handle, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true, nullptr, 5.0f);
    Flags f = run(toObject, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 1.0f);
    // Arriving releases the drive and keeps the move running.
    bot.next = MapPos(100, 0, 101);
    f = run(toObject, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
    // The object's record gone: the move fails.
    objects.back()->release();
    objects.pop_back();
    target.mAIObjectComp = nullptr;
    f = run(toObject, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
}

TEST_F(CarEntries, MoveInADirectionAndResets) {
    ai::EntryCarMoveToDirection direction;
    bool success = false, finished = false;
    ai::BAPAResetControls any(true, true, true, 1);
    EXPECT_TRUE(direction.execute(&any, &bot, success, finished));
    EXPECT_FALSE(success || finished);  // as they came
    EXPECT_EQ(capture.expressions(), "false|No implementation;");
    // One input beyond the record: the range line, and the statement is done.
    ai::EntryCarResetControls reset;
    ai::BAPAResetControls single(io::PlayerInputMap(60), 1);
    Flags f = run(reset, single);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 60. Max is: 52"), std::string::npos);
    // The groups.
    input().mValues[io::PIThrottle] = input().mValues[io::PIMouseLookX] = 1.0f;
    ai::BAPAResetControls drive(true, false, false, 1);
    f = run(reset, drive);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
    EXPECT_EQ(input().mValues[io::PIMouseLookX], 1.0f);
    EXPECT_EQ(moveTo.getTargetId(), ai::BAPSTMoveTo);
    EXPECT_EQ(direction.getTargetId(), ai::BAPSTMoveToDirection);
    EXPECT_EQ(toObject.getTargetId(), ai::BAPSTMoveToObject);
    EXPECT_EQ(reset.getTargetId(), ai::BAPSTResetControls);
}

// The jeep as a simple model of its inputs: the throttle accelerates it along its nose by up to
// 4 m/s², the turn input turns it by up to 0.6 radians a second while it moves.
void stepJeep(VehicleFixture& f, float dt) {
    const Mat4& m = f.jeep.getAbsoluteTransformation();
    float yaw = std::atan2(m[8], m[10]);
    const Vec3 v = f.motion.getPositionalSpeed();
    float speed = v.x * m[8] + v.z * m[10];
    speed += 4.0f * std::clamp(f.throttleInput(), -1.0f, 1.0f) * dt;
    speed *= 0.98f;
    const float turn = std::clamp(f.yawInput(), -1.0f, 1.0f) * 0.6f * std::min(1.0f, std::fabs(speed));
    yaw += (speed >= 0 ? turn : -turn) * dt;
    const Pos3& at = f.jeep.getAbsolutePosition();
    f.place(Pos3(at.x + std::sin(yaw) * speed * dt, 0.0f, at.z + std::cos(yaw) * speed * dt), yaw);
    f.motion.setPositionalSpeed(Vec3(std::sin(yaw) * speed, 0.0f, std::cos(yaw) * speed));
    f.motion.setRotationalSpeed(Vec3(0.0f, (speed >= 0 ? turn : -turn), 0.0f));
}

TEST_F(CarEntries, TheJeepDrivesItsPlanToAPointAheadAndToOneBehind) {
    for (const Pos3 goal : {Pos3(140.0f, 0.0f, 160.0f), Pos3(95.0f, 0.0f, 60.0f)}) {
        place(Pos3(100.0f, 0.0f, 100.0f), 0.0f);
        motion.setPositionalSpeed(Vec3(0, 0, 0));
        bot.next = MapPos(int(goal.x), 0, int(goal.z));
        bot.atEnd = true;
        ai::BAPAMoveToFinding move(&bot, goal, 12, 2, new ai::BAPConFalse, 0, 1, true, 1);
        Flags f{};
        int steps = 0;
        bool manoeuvred = false;
        for (; steps < 3000; ++steps) {
            f = run(moveTo, move);
            ASSERT_TRUE(f.success) << steps;
            manoeuvred = manoeuvred || move.getStatus() != 0;
            if (f.finished) break;
            stepJeep(*this, clock.step);
        }
        EXPECT_TRUE(f.finished) << goal.x << "/" << goal.z;
        const Pos3& at = jeep.getAbsolutePosition();
        EXPECT_LT(std::hypot(at.x - goal.x, at.z - goal.z), 3.0f);
        EXPECT_EQ(throttleInput(), 0.0f);
        EXPECT_EQ(manoeuvred, goal.z < 100.0f) << "only the point behind needs a manoeuvre";
    }
}

}  // namespace
