// The boat control and the boat entries with a bot in a vessel of the test's making (the fixture's
// vehicle), on a lake whose ground, ground normal and water level the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumBoat.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "DirectionMoveStandIn.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;

constexpr float kHalfPi = 1.5707964f;

// Ground at `ground` with the normal `normal`, water at `water`, everywhere.
struct Lake final : ai::IAIEnvironment {
    float getHeightAndNormal(float, float, Vec3& n) const override {
        n = normal;
        return ground;
    }
    float getWaterLevel(float, float) const override { return water; }
    float ground = 1.0f, water = 4.0f;
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct Boat : VehicleFixture {
    Boat() { input().mMappedSet = ~0ull; }
    ai::BAPAMoveToFinding move{&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1};
    // The boat moving forward (+z) at the speed, turning about its up axis at the rate.
    void moving(float speed, float yawRate = 0.0f) {
        motion.setPositionalSpeed(Vec3(0.0f, 0.0f, speed));
        motion.setRotationalSpeed(Vec3(0.0f, yawRate, 0.0f));
    }
    bool control(Vec2 w, float t, float a, float m, float wantedSpeed = 1.0e9f) {
        return ai::BoatControl::speedControl(&info(), w, t, a, &move, wantedSpeed, &input(), m);
    }
    // A body whose record has the physical and mobile parts and no control information.
    unsigned withoutControls(Body& body) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Hull");
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        aiTemplate->addPlugIn(mobile);
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &body));
        body.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    float c(float x) { return ai::BoatControl::compressed(x); }
};

TEST_F(Boat, TurningInPlaceAndBraking) {
    const struct {
        const char* what;
        Vec2 w;
        float t, a, speed, throttleBefore, throttle, yaw;
    } cases[] = {
        {"straight ahead at 0.5: compressed braking", Vec2(0, 1), 0, 0, 0.5f, 0.5f, -std::log10(5.5f), 0},
        {"straight ahead at 2: full reverse", Vec2(0, 1), 0, 0, 2, 0.5f, -1, 0},
        {"straight ahead at 0.02: stopped", Vec2(0, 1), 0, 0, 0.02f, 0.5f, 0, 0},
        {"right, standing: a full throttle stays", Vec2(1, 0), 0, 0, 0, 1, 1, 0},
        {"right, standing: a full reverse stays", Vec2(1, 0), 0, 0, 0, -1, -1, 0},
        {"right, standing: any other becomes 0", Vec2(1, 0), 0, 0, 0, 0.5f, 0, 0},
        {"right, slow: forward, turning right", Vec2(1, 0), 0, 0, 2, 0.5f, 1, 1},
        {"right, fast: reverse, turning right", Vec2(1, 0), 0, 0, 5, 1, -1, 1},
        {"forward move 40 degrees off: in place", Vec2(1, 0), 1, 40 * kDegree, 5, 1, -1, 1},
    };
    for (const auto& k : cases) {
        moving(k.speed);
        input().mValues[io::PIThrottle] = k.throttleBefore;
        EXPECT_TRUE(control(k.w, k.t, k.a, 1)) << k.what;
        EXPECT_NEAR(throttleInput(), k.throttle, 1e-5f) << k.what;
        EXPECT_EQ(yawInput(), k.yaw) << k.what;
    }
    // The turn in place leaves the statement's memory alone.
    EXPECT_EQ(move.getLastSpeed(), 0.0f);
}

TEST_F(Boat, TheRegulatedSpeedAndYaw) {
    const struct {
        const char* what;
        int level;
        bool valid;
        float a, wantedSpeed, lastSpeed, yawRate, throttle, yaw;
    } cases[] = {
        {"class 2, 10 degrees: the full top speed", 2, true, 10 * kDegree, 1e9f, 11.75f, 0, 0.25f, 0},
        {"class 0, 10 degrees: half", 0, true, 10 * kDegree, 1e9f, 5.75f, 0, 0.25f, 0},
        {"class 1, 20 degrees: 0.6", 1, true, 20 * kDegree, 1e9f, 7.0f, 0, 0.2f, 0},
        {"no valid cell: the lowest level", 2, false, 10 * kDegree, 1e9f, 5.75f, 0, 0.25f, 0},
        {"the wanted speed below the table", 2, true, 0, 3, 2.5f, 0, 0.5f, 0},
        {"far from it: clamped", 2, true, 0, 1e9f, 0, 0, 1, 0},
        {"a yaw rate of 5 adds -0.1", 2, true, 0, 1e9f, 11.75f, 5, 0.25f, -0.1f},
        {"beyond a right angle the yaw is full", 2, true, 2.5f, 1e9f, 0, 0, 1, 0},
    };
    // A manoeuvre under way: large angles are regulated too.
    move.setStatus(9);
    for (const auto& k : cases) {
        map.level = k.level;
        map.walls.clear();
        if (!k.valid) map.walls.insert({100, 100});
        move.setLastSpeed(k.lastSpeed);
        move.setLastDir(Vec2(1, 0));
        moving(3.0f, k.yawRate);
        ASSERT_TRUE(control(Vec2(0, 1), 1, k.a, 1, k.wantedSpeed)) << k.what;
        EXPECT_NEAR(throttleInput(), k.throttle, 1e-5f) << k.what;
        const float y = std::sin(std::min(k.a, kHalfPi)) + k.yaw;
        EXPECT_NEAR(yawInput(), c(std::min(y, 1.0f)), 1e-5f) << k.what;
        EXPECT_FLOAT_EQ(move.getLastSpeed(), 3.0f) << k.what;
        EXPECT_EQ(*move.getLastDir(), Vec2(0, 1)) << k.what;
    }
    // Against the motion the angle is mirrored: reversing at 10 degrees steers the other way.
    map.level = 2;
    ASSERT_TRUE(control(Vec2(0, 1), -1, 10 * kDegree, 1));
    EXPECT_NEAR(yawInput(), -c(std::sin(10 * kDegree)), 1e-5f);
    EXPECT_EQ(capture.expressions(), "");
}

TEST(BoatSpeedTable, SharesOfTheTopSpeedByLevelClassAndAngle) {
    // Columns: up to 2 degrees, 15, 30, 50 and beyond (each bound inclusive), either sign.
    const float angles[] = {0.034906585f, 0.2617994f, -0.5235988f, 0.87266463f, 0.9f};
    const float shares[3][5] = {{0.4f, 0.5f, 0.4f, 0.3f, 0.3f}, {1, 1, 0.6f, 0.6f, 0.4f}, {1, 1, 1, 0.8f, 0.6f}};
    for (int level = -1; level <= 3; ++level)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(ai::BoatControl::speedLimitFactor(level, angles[column]), shares[std::clamp(level, 0, 2)][column])
                << level << " " << column;
}

TEST_F(Boat, MissingPartsAndResets) {
    // No mobile part: reported, false. No control information: the turn in place still works, the
    // regulated branch is reported.
    Body crate, hull;
    bot.setCurrentEquipment(give(crate, false));
    EXPECT_FALSE(control(Vec2(0, 1), 1, 0, 1));
    input().mValues[io::PIThrottle] = 0.5f;
    EXPECT_FALSE(ai::BoatControl::towardsDirection(&bot, &info(), Vec2(0, 1), &move, &input(), 1e9f));
    EXPECT_EQ(throttleInput(), 0.5f);
    bot.setCurrentEquipment(withoutControls(hull));
    EXPECT_FALSE(control(Vec2(0, 1), 1, 0, 1));
    EXPECT_TRUE(control(Vec2(0, 1), 0, 0, 0));
    const auto& reports = capture.get();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "botMobile");
    EXPECT_EQ(reports[0].line, 72);
    EXPECT_EQ(reports[1].expression, "controls");
    EXPECT_EQ(reports[1].line, 226);
    EXPECT_EQ(reports[1].path, "AIPlanInterpreter/BoatControl");

    // The reset brakes above a forward speed of 1 only.
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    const struct {
        float speed, throttle;
        bool stopped;
    } resets[] = {{0.9f, 0, true}, {2, -std::log10(19.0f), false}, {-2, std::log10(19.0f), false}};
    for (const auto& r : resets) {
        moving(r.speed);
        input().mValues[io::PIYaw] = input().mValues[io::PIFire] = input().mValues[io::PIMenuSelect6] = 0.5f;
        bool stopped = false;
        EXPECT_TRUE(ai::BoatControl::resetControls(&bot, true, false, true, stopped));
        EXPECT_NEAR(throttleInput(), r.throttle, 1e-5f) << r.speed;
        EXPECT_EQ(stopped, r.stopped) << r.speed;
        EXPECT_EQ(yawInput(), 0.0f);
        EXPECT_EQ(input().mValues[io::PIFire], 0.0f);
        EXPECT_EQ(input().mValues[io::PIMenuSelect6], 0.0f);
    }
    // Without a vehicle the drive group is skipped after the report; the others are released.
    bot.setCurrentEquipment(ai::kNoInformation);
    input().mValues[io::PIThrottle] = input().mValues[io::PIMouseLookX] = 0.5f;
    bool stopped = false;
    EXPECT_TRUE(ai::BoatControl::resetControls(&bot, true, true, false, stopped));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(throttleInput(), 0.5f);
    EXPECT_EQ(input().mValues[io::PIMouseLookX], 0.0f);
    EXPECT_EQ(capture.get().back().expression, "botInfo");
    EXPECT_EQ(capture.get().back().line, 866);
}

struct BoatEntries : Boat {
    ai::EntryBoatMoveTo moveTo;
    ai::EntryBoatMoveToObject toObject;
};

TEST_F(BoatEntries, MoveToAPoint) {
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    Flags f = run(moveTo, done);
    EXPECT_TRUE(f.result && f.success && f.finished);
    f = run(moveTo, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    // On its way, standing: its physics are switched on and it throttles up on the table's 0.4.
    motion.setSleepiness(-1);
    f = run(moveTo, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_FALSE(motion.isSleeping());
    EXPECT_EQ(throttleInput(), 1.0f);
    EXPECT_EQ(yawInput(), 0.0f);
    // At the point while still moving: braking, running; stopped, it ends only at the path's end.
    bot.next = MapPos(101, 0, 101);
    bot.atEnd = true;
    moving(2.0f);
    f = run(moveTo, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_NEAR(throttleInput(), -std::log10(19.0f), 1e-5f);
    moving(0.5f);
    bot.atEnd = false;
    EXPECT_FALSE(run(moveTo, move).finished);
    bot.atEnd = true;
    f = run(moveTo, move);
    EXPECT_TRUE(f.success && f.finished);
    // No next point: "Step out!".
    bot.hasNext = false;
    f = run(moveTo, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Step out!"), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BoatEntries, MoveToAnObject) {
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    ai::BAPAMoveToObjectFinding toTarget(&bot, give(target, false), 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                         nullptr, 5.0f);
    Flags f = run(toObject, toTarget);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(throttleInput(), 1.0f);
    // Near it, even stopped and at the path's end, the move runs on.
    bot.next = MapPos(100, 0, 101);
    bot.atEnd = true;
    f = run(toObject, toTarget);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    // A vanished target ends the move well.
    ai::BAPAMoveToObjectFinding gone(&bot, ai::kNoInformation, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                     nullptr, 5.0f);
    f = run(toObject, gone);
    EXPECT_TRUE(f.success && f.finished);
}

TEST_F(BoatEntries, ResetsOfOneInputAndOfGroups) {
    ai::EntryBoatResetControls reset;
    ai::BAPAResetControls single(io::PlayerInputMap(52), 1);
    Flags f = run(reset, single);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"), std::string::npos);
    // The drive group keeps the statement running while the boat brakes.
    ai::BAPAResetControls drive(true, false, false, 1);
    moving(2.0f);
    f = run(reset, drive);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    moving(0.0f);
    f = run(reset, drive);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_EQ(throttleInput(), 0.0f);
}

TEST_F(BoatEntries, TheTangentOfTheTwoCircles) {
    // The boat at (100, 100) heading +z, circles of 6 to its right; the point's circle 40 from the
    // boat's along a line turned by `off` to the right of the heading (the point heading +z too).
    const auto pointFor = [](float off) {
        return Vec2(106.0f + 40.0f * std::sin(off) - 6.0f, 100.0f + 40.0f * std::cos(off));
    };
    const struct {
        const char* what;
        float off;
        int status, statusAfter;
        float heading, error;
    } cases[] = {
        {"30 degrees off: hard on the own circle", 30 * kDegree, 0, 0, -kHalfPi, kHalfPi},
        {"5 degrees off: along the tangent", 5 * kDegree, 0, 1, -5 * kDegree, 5 * kDegree},
        {"on the tangent, 30 degrees off: kept", 30 * kDegree, 1, 1, -30 * kDegree, 30 * kDegree},
        {"on the tangent, behind", 150 * kDegree, 1, 1, -150 * kDegree, 150 * kDegree},
    };
    for (const auto& k : cases) {
        int status = k.status;
        float error = 0.0f;
        const float heading =
            ai::boatTangentHeading(Vec2(100, 100), Vec2(0, 1), pointFor(k.off), Vec2(0, 1), 6.0f, status, error);
        EXPECT_NEAR(heading, k.heading, 1e-4f) << k.what;
        EXPECT_NEAR(error, k.error, 1e-4f) << k.what;
        EXPECT_EQ(status, k.statusAfter) << k.what;
    }
    // Circles that coincide: status 2, along the own circle.
    int status = 1;
    float error = 0.0f;
    EXPECT_EQ(ai::boatTangentHeading(Vec2(100, 100), Vec2(0, 1), Vec2(100.5f, 100), Vec2(0, 1), 6.0f, status, error),
              -kHalfPi);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(error, kHalfPi);

    // The entry: 30 degrees off, it turns right hard (a positive yaw) and throttles up towards 0.3
    // of the top speed (the column above 50 degrees); then within 10.5 degrees the status becomes
    // 1 and stays.
    ai::EntryBoatMoveToDirection entry;
    DirectionMoveStandIn direction;
    direction.direction = Vec3(0, 0, 1);
    direction.setLastDir(Vec2(0, 1));
    const Vec2 off30 = pointFor(30 * kDegree), off5 = pointFor(5 * kDegree);
    direction.first = Pos2(off30.x, off30.y);
    input().mValues[io::PIYaw] = input().mValues[io::PIThrottle] = 0.0f;
    Flags f = run(entry, direction);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(direction.getStatus(), 0);
    EXPECT_EQ(yawInput(), 1.0f) << "full to the right";
    EXPECT_GT(throttleInput(), 0.0f);
    EXPECT_EQ(direction.getLastSpeed(), 0.0f);
    direction.first = Pos2(off5.x, off5.y);
    run(entry, direction);
    EXPECT_EQ(direction.getStatus(), 1);
    direction.first = Pos2(off30.x, off30.y);
    run(entry, direction);
    EXPECT_EQ(direction.getStatus(), 1);
    direction.stop = true;
    f = run(entry, direction);
    EXPECT_TRUE(f.success && f.finished);
}

struct MediumBoat : Boat {
    MediumBoat() {
        clock.step = 1.0f;
        mobile->lodHeight = 0.5f;
    }
    ai::EntryMoveToMediumBoat entry;
    Lake lake;
    Pos3 position() { return jeep.getAbsolutePosition(); }
    Vec3 axis(int row) {
        const Mat4& m = jeep.getAbsoluteTransformation();
        return Vec3(m[row * 4], m[row * 4 + 1], m[row * 4 + 2]);
    }
};

TEST_F(MediumBoat, StepsOnTheWaterAndOnTheGround) {
    // 10 from the point with a step of 12: on the point, afloat at the water level plus the clearance,
    // its physics off, its drive released.
    bot.next = MapPos(100, 0, 110);
    mobile->maxSpeed = 12.0f / 0.9f;
    move.setStatus(3);
    Flags f = run(entry, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(position(), Pos3(100.0f, 4.5f, 110.0f));
    EXPECT_EQ(axis(1), Vec3(0, 1, 0));
    EXPECT_EQ(axis(2), Vec3(0, 0, 1));
    EXPECT_EQ(axis(0), Vec3(1, 0, 0));
    EXPECT_EQ(move.getStatus(), 0);
    EXPECT_TRUE(motion.isSleeping());
    EXPECT_EQ(throttleInput(), 0.0f);
    // A turn limit of 0.01 with the point 90 degrees to the right: the heading turns by 0.01, the
    // boat moves straight at the point (a step of 1: 0.2 x 0.9 x V).
    place(Pos3(100, 0, 100), 0.0f);
    bot.next = MapPos(110, 0, 100);
    mobile->maxSpeed = 1.0f / 0.18f;
    mobile->turnRadius = 100.0f;
    run(entry, move);
    EXPECT_NEAR(position().x, 101.0f, 1e-4f);
    EXPECT_NEAR(position().z, 100.0f, 1e-4f);
    EXPECT_NEAR(axis(2).x, std::sin(0.01f), 1e-6f);
    EXPECT_NEAR(axis(2).z, std::cos(0.01f), 1e-6f);
    // Water shallower than the clearance: on the ground, half the box's height (the bounding cube
    // of 2.5) above it, tilted with the ground.
    place(Pos3(100, 0, 100), 0.0f);
    bot.next = MapPos(100, 0, 110);
    mobile->maxSpeed = 12.0f / 0.9f;
    lake.ground = 2.0f;
    lake.water = 2.4f;
    lake.normal = Vec3(0.6f, 0.8f, 0.0f);
    run(entry, move);
    EXPECT_NEAR(position().y, 4.5f, 1e-5f);
    EXPECT_EQ(axis(1), lake.normal);
    EXPECT_NEAR(axis(2).dot(lake.normal), 0.0f, 1e-6f);
    EXPECT_NEAR(axis(0).dot(lake.normal), 0.0f, 1e-6f);
    EXPECT_NEAR(axis(2).z, 1.0f, 1e-6f);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(MediumBoat, ArrivalPathChecksAndBrokenValues) {
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    EXPECT_TRUE(run(entry, done).finished);
    EXPECT_FALSE(run(entry, move).success);
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    // Within the arrival distance: done at the path's end only, nothing moved.
    bot.next = MapPos(101, 0, 101);
    Flags f = run(entry, move);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    bot.atEnd = true;
    EXPECT_TRUE(run(entry, move).finished);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    // From a closed cell into a closed one the path-finding move stays where it is.
    bot.atEnd = false;
    bot.next = MapPos(100, 0, 110);
    map.walls = {{100, 100}, {100, 104}};
    mobile->maxSpeed = 4.0f / 0.9f;
    f = run(entry, move);
    EXPECT_TRUE(f.success);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    // A top speed that is no number: nothing is written, reported once.
    map.walls.clear();
    mobile->maxSpeed = std::numeric_limits<float>::quiet_NaN();
    run(entry, move);
    run(entry, move);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    const std::string out = capture.output();
    const std::string warning = "A boat moved at reduced detail got no finite place";
    ASSERT_NE(out.find(warning), std::string::npos);
    EXPECT_EQ(out.find(warning), out.rfind(warning));
    // No next point: failed, without a word.
    bot.hasNext = false;
    f = run(entry, move);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_EQ(capture.output().find("Step out!"), std::string::npos);
}

TEST_F(MediumBoat, MoveToAnObject) {
    ai::EntryMoveToObjectMediumBoat toObject;
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    ai::BAPAMoveToObjectFinding toTarget(&bot, give(target, false), 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                         nullptr, 5.0f);
    // A step of 0.6 x V along the heading.
    bot.next = MapPos(100, 0, 110);
    mobile->maxSpeed = 10.0f;
    Flags f = run(toObject, toTarget);
    EXPECT_TRUE(f.success);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(position(), Pos3(100.0f, 4.5f, 106.0f));
    EXPECT_TRUE(motion.isSleeping());
    // Near it the boat waits; a vanished target ends the move well.
    bot.next = MapPos(100, 0, 107);
    bot.atEnd = true;
    f = run(toObject, toTarget);
    EXPECT_FALSE(f.finished);
    EXPECT_EQ(position(), Pos3(100.0f, 4.5f, 106.0f));
    ai::BAPAMoveToObjectFinding gone(&bot, ai::kNoInformation, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                     nullptr, 5.0f);
    f = run(toObject, gone);
    EXPECT_TRUE(f.success && f.finished);
}

TEST(MediumBoatTurn, Rotate2dTurnsAboutTheVertical) {
    const Vec3 turned = ai::rotate2d(Vec3(0, 7, 1), kHalfPi);
    EXPECT_NEAR(turned.x, -1.0f, 1e-6f);
    EXPECT_EQ(turned.y, 0.0f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    // Angles beyond 1000 are held there.
    const Vec3 held = ai::rotate2d(Vec3(1, 0, 0), 5000.0f), atLimit = ai::rotate2d(Vec3(1, 0, 0), 1000.0f);
    EXPECT_EQ(held, atLimit);
    EXPECT_FLOAT_EQ(ai::turnLimitOfStep(0.001f, 6.0f), 0.003926991f);
    EXPECT_FLOAT_EQ(ai::turnLimitOfStep(3.0f, 0.5f), 3.0f);
}

}  // namespace
