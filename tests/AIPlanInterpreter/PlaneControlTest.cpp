// The aircraft statements, the plane control and the plane entries with a bot in an aircraft of the
// test's making (the fixture's vehicle with the three-dimensional control information, typed as an
// aircraft), over flat ground at 0 with no water.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "support/StandInWeapon.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPARoll3d.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneRoll.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;

constexpr float kPlanePi = 3.14159265f;

// An aircraft frame: right, up and forward as rows, at the position.
Mat4 planeFrame(const Vec3& r, const Vec3& u, const Vec3& f, const Pos3& at) {
    Mat4 m = Mat4::getIdentity();
    m[0] = r.x, m[1] = r.y, m[2] = r.z;
    m[4] = u.x, m[5] = u.y, m[6] = u.z;
    m[8] = f.x, m[9] = f.y, m[10] = f.z;
    m[12] = at.x, m[13] = at.y, m[14] = at.z;
    return m;
}

bool nearly(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

struct Plane : VehicleFixture {
    Plane() {
        controls3d = std::make_shared<ai::AITemplateControlInfo3d>();
        controls3d->driveThrottleControl = io::PIThrottle;
        controls3d->driveTurnControl = io::PIYaw;
        controls3d->drivePitchControl = io::PIPitch;
        controls3d->driveRollControl = io::PIRoll;
        controls3d->maxClimbAngle = 0.5f;
        controls3d->maxRollAngle = 0.6f;
        control = controls3d;
        mobile->maxSpeed = 50.0f;
        bot.setCurrentEquipment(aircraft(jeep));
        input().mMappedSet = ~0ull;
        fly(Pos3(0.0f, 500.0f, 0.0f), Vec3(0.0f, 0.0f, 30.0f));
    }
    // The body's record as an aircraft with the fixture's templates.
    unsigned aircraft(Body& body) { return give(body, true, 1 << ai::ITAir); }
    // Level, nose along +z, at the place with the velocity.
    void fly(const Pos3& at, const Vec3& velocity, const Vec3& omega = Vec3(0.0f, 0.0f, 0.0f)) {
        jeep.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), at));
        motion.setPositionalSpeed(velocity);
        motion.setRotationalSpeed(omega);
    }
    ai::IPIMobile* mobilePart() { return static_cast<ai::IPIMobile*>(info().getPlugIn(ai::IPTMobile)); }
    ai::IPIControlInfo* controlPart() { return static_cast<ai::IPIControlInfo*>(info().getPlugIn(ai::IPTControlInfo)); }
    // One step of the flight law for the level plane.
    bool law(const Vec3& d, float shortage, float clearance, bool takeOff, float minThrottle, float speed) {
        const Vec3 none(0, 0, 0);
        return ai::PlaneControl::towardsDirection(d, 100.0f, &input(), info().getTransformation(), shortage, clearance,
                                                  takeOff, none, none, none, mobilePart(), controlPart(), minThrottle,
                                                  speed, false);
    }
    float value(int control) { return input().mValues[control]; }
    float c(float x) { return ai::PlaneControl::compressed(x); }
    std::shared_ptr<ai::AITemplateControlInfo3d> controls3d;
};

// ---- The statements -----------------------------------------------------------------------------

// The move and the roll start from the aircraft's orientation (climbing and banked here): the first
// step sees no turn rate. The roll keeps the heading on the level, and its start up and right are the
// frame's rows 1 and 0.
TEST_F(Plane, TheMovesAndTheRollStartFromTheAircraftsOrientation) {
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    const Vec3 r(c, 0.1f, 0.0f), u(-0.1f, c, -s), f(0.0f, s, c);
    jeep.setAbsoluteTransformation(planeFrame(r, u, f, Pos3(10, 200, 10)));
    ai::BAPAMoveTo3d move(&bot, Pos3(0, 0, 0), Pos3(0, 0, 0), 1, 1, new ai::BAPConFalse, 0, 100, 1);
    EXPECT_TRUE(nearly(move.getLastDof(), f) && nearly(move.getLastUp(), u) && nearly(move.getLastRight(), r));
    ai::BAPARoll3d roll(&bot, 0, 1.0f, 1, new ai::BAPConFalse, 0, 100, 1);
    EXPECT_TRUE(nearly(roll.getLastDof(), f) && nearly(roll.getLastUp(), u) && nearly(roll.getLastRight(), r));
    EXPECT_TRUE(nearly(roll.getOriginalUp(), u) && nearly(roll.getOriginalRight(), r));
    EXPECT_FALSE(nearly(roll.getOriginalUp(), roll.getOriginalRight()));
    EXPECT_TRUE(nearly(roll.getOriginalDof(), Vec3(0, 0, 1)));
    EXPECT_EQ(move.getLastY(), 0.0f);
}

// Made while the bot has no vehicle, the move and the roll take the move to an object's start
// vectors, and their entries fail them at the first step.
TEST_F(Plane, MovesMadeWithoutTheVehicleStartAsTheObjectMoveAndFail) {
    bot.setCurrentEquipment(ai::kNoInformation);
    ai::BAPAMoveTo3d move(&bot, Pos3(0, 0, 0), Pos3(0, 0, 0), 1, 1, new ai::BAPConFalse, 0, 100, 1);
    ai::BAPARoll3d roll(&bot, 0, 1.0f, 1, new ai::BAPConFalse, 0, 100, 1);
    ai::BAPAMoveTo3dObject object(7, 10, 1, 1, 100, new ai::BAPConFalse, 0, 1);
    for (const ai::BAPFlightMemory* m :
         {static_cast<const ai::BAPFlightMemory*>(&move), static_cast<const ai::BAPFlightMemory*>(&roll),
          static_cast<const ai::BAPFlightMemory*>(&object)})
        EXPECT_TRUE(nearly(m->getLastDof(), Vec3(1, 0, 0)) && nearly(m->getLastUp(), Vec3(0, 1, 0)) &&
                    nearly(m->getLastRight(), Vec3(0, 0, 1)));
    ai::EntryPlaneMoveTo moveEntry;
    ai::EntryPlaneRoll rollEntry;
    for (Flags f : {run(moveEntry, move), run(rollEntry, roll)}) {
        EXPECT_TRUE(f.result);
        EXPECT_FALSE(f.success);
        EXPECT_TRUE(f.finished);
    }
}

// The direction move fixes its point and heading once, at its first step: 1000 ahead at the minimum
// altitude, the heading on the level; a later turn moves neither. Heading straight up it has none.
TEST_F(Plane, TheDirectionMoveFixesItsPointAndHeadingOnce) {
    fly(Pos3(0, 50, 0), Vec3(0, 0, 30));
    ai::BAPAMoveTo3dDirection move(1000, 1, 1, new ai::BAPConFalse, 0, 300, 1);
    bool success = true, finished = false;
    EXPECT_FALSE(move.execute(&bot, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(nearly(Vec3(*move.getFirstPoint()), Vec3(0, 300, 1000)));
    EXPECT_TRUE(nearly(move.getArriveDir(), Vec3(0, 0, 1)));
    jeep.setAbsoluteTransformation(planeFrame(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Pos3(50, 80, 50)));
    ai::EntryPlaneMoveToDirection entry;
    run(entry, move);
    EXPECT_TRUE(nearly(Vec3(*move.getFirstPoint()), Vec3(0, 300, 1000)));
    EXPECT_TRUE(nearly(move.getArriveDir(), Vec3(0, 0, 1)));

    jeep.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), Pos3(0, 50, 0)));
    ai::BAPAMoveTo3dDirection up(1000, 1, 1, new ai::BAPConFalse, 0, 300, 1);
    run(entry, up);
    EXPECT_TRUE(nearly(up.getArriveDir(), Vec3(0, 0, 0)));
}

// The object move's point: where a moving object is expected, where a standing one is, and the last
// point read once the object is gone.
TEST_F(Plane, TheObjectMovesPointFollowsTheObjectUntilItIsGone) {
    Body target, post;
    const unsigned moving = aircraft(target);
    const unsigned standing = give(post, false);
    target.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Pos3(40, 300, 90)));
    post.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Pos3(-5, 0, 7)));
    ai::BAPAMoveTo3dObject toMoving(moving, 10, 1, 1, 100, new ai::BAPConFalse, 0, 1);
    ai::BAPAMoveTo3dObject toStanding(standing, 10, 1, 1, 100, new ai::BAPConFalse, 0, 1);
    EXPECT_TRUE(toMoving.getObjectIsMobile());
    EXPECT_FALSE(toStanding.getObjectIsMobile());
    Pos3 expected;
    static_cast<ai::IPIMobile*>(table.getInformation(moving)->getPlugIn(ai::IPTMobile))->getPositionEstimate(expected);
    EXPECT_TRUE(nearly(Vec3(*toMoving.getFirstPoint()), Vec3(expected)));
    EXPECT_TRUE(nearly(Vec3(*toStanding.getFirstPoint()), Vec3(-5, 0, 7)));
    table.unregisterInformation(standing);
    post.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Pos3(99, 99, 99)));
    EXPECT_TRUE(nearly(Vec3(*toStanding.getFirstPoint()), Vec3(-5, 0, 7)));
}

// ---- The plane control ----------------------------------------------------------------------------

// The climb limit rises from -0.5 at standstill to 0.333 from speed 43 on, and never above the
// template's limit.
TEST(PlaneClimb, TheClimbLimitGrowsWithTheSpeed) {
    const struct {
        float speed, limit, expected;
    } cases[] = {{0, 0.5f, -0.5f},    {43, 0.5f, 0.333f},
                 {200, 0.5f, 0.333f}, {43, 0.2f, 0.2f},
                 {-10, 0.5f, -0.5f},  {21.5f, 0.5f, ((std::pow(10.0f, 0.5f) - 1) / 9) * -0.833f + 0.333f}};
    for (const auto& k : cases)
        EXPECT_NEAR(ai::PlaneControl::climbLimit(k.speed, k.limit), k.expected, 1e-6f) << k.speed << " " << k.limit;
}

// The approach height: 150 away (on the ground plane) the target keeps its height; 50 away it rises at
// least three quarters of the way to the safe height (the plane's own, or the ground's plus the
// clearance, whichever is higher); at the target it is the safe height.
TEST(PlaneApproach, TheTargetHeightBlendsWithin100) {
    const struct {
        Pos3 plane, target;
        float expected;
    } cases[] = {
        {Pos3(150, 400, 0), Pos3(0, 20, 0), 20},
        {Pos3(50, 400, 0), Pos3(0, 20, 0), 20 + (400 - 20) * 0.75f},
        {Pos3(0, 40, 50), Pos3(0, 20, 0), 20 + (100 - 20) * 0.75f},
        {Pos3(0, 400, 0), Pos3(0, 20, 0), 400},
        {Pos3(50, 400, 0), Pos3(0, 500, 0), 500},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(ai::PlaneControl::approachHeight(k.plane, k.target, 100.0f), k.expected, 1e-3f) << k.plane.x;
}

// The way to a point: straight at it where a turn towards it reaches it, straight on along the
// heading (+z), keeping the climb or descent, where it lies inside the turning circle on its side.
TEST(PlaneReach, APointInsideTheTurningCircleIsFlownPastStraightOn) {
    const Vec3 ahead(0, 0, 1);
    const float near = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f);
    const struct {
        Vec3 to;
        float radius;
        Vec3 way;
    } cases[] = {
        {Vec3(0, -20, 300), 170, Vec3(0, -20, 300)},    // ahead
        {Vec3(100, -20, 50), 170, Vec3(0, -20, near)},  // close on the right
        {Vec3(-100, 10, 50), 170, Vec3(0, 10, near)},   // close on the left
        {Vec3(100, 0, -400), 170, Vec3(100, 0, -400)},  // behind, beyond the circle
        {Vec3(0, 0, -100), 170, Vec3(0, 0, -100)},      // straight behind
        {Vec3(100, -20, 50), 40, Vec3(100, -20, 50)},   // a tighter circle reaches it
        {Vec3(100, -20, 50), 0, Vec3(100, -20, 50)},    // no radius known
    };
    for (const auto& k : cases)
        EXPECT_TRUE(nearly(ai::PlaneControl::reachableWay(k.to, ahead, k.radius), k.way, 1e-3f))
            << k.to.x << "/" << k.to.z << " " << k.radius;
}

// The turning radius is the template's at the top speed and falls with the square of the share of
// it; a template without one gives 0. Flying at 50, a point 100 to the right and 50 ahead lies
// inside the circle of 170: the plane keeps its wings level and flies on; with no radius it turns.
TEST_F(Plane, APointInsideTheTurningCircleGivesNoTurn) {
    const Vec3 none(0, 0, 0);
    for (const float radius : {170.0f, 0.0f}) {
        mobile->turnRadius = radius;
        EXPECT_FLOAT_EQ(ai::PlaneControl::turnRadiusAt(info(), 50), radius);
        EXPECT_FLOAT_EQ(ai::PlaneControl::turnRadiusAt(info(), 25), radius / 4);
        Driver pilot;
        pilot.setCurrentEquipment(bot.getCurrentEquipment());
        pilot.getPlayerInput()->mMappedSet = ~0ull;
        fly(Pos3(0, 500, 0), Vec3(0, 0, 50));
        for (int step = 0; step < 2; ++step)  // the first step makes the bot airborne
            ASSERT_TRUE(ai::PlaneControl::towardsPoint(&pilot, &info(), Pos3(100, 500, 50), 1, none, none, none, 100,
                                                       pilot.getPlayerInput()));
        ASSERT_TRUE(pilot.isAirBorn());
        const float yaw = pilot.getPlayerInput()->mValues[io::PIYaw],
                    roll = pilot.getPlayerInput()->mValues[io::PIRoll];
        if (radius > 0) {
            EXPECT_EQ(yaw, 0.0f);
            EXPECT_EQ(roll, 0.0f);
        } else {
            EXPECT_NE(yaw, 0.0f);
            EXPECT_NE(roll, 0.0f);
        }
    }
}

// Below the clearance by at least the clearance the law pitches fully up at full throttle, wherever
// the direction points; at the clearance it follows the direction with the minimum throttle.
TEST_F(Plane, AShortageAtTheClearancePitchesFullyUpAtFullThrottle) {
    const struct {
        float shortage;
        Vec3 d;
        float pitch, throttle;
    } cases[] = {
        {100, Vec3(0, 0, 1), -1, 1},  // E = -P with P = 1
        {150, Vec3(0, -1, 1), -1, 1},
        {0, Vec3(0, 0, 1), 0, 0.25f},
        {-50, Vec3(0, 0, 1), 0, 0.25f},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(law(k.d, k.shortage, 100, false, 0.25f, 50));
        EXPECT_NEAR(value(io::PIPitch), k.pitch, 1e-6f) << k.shortage;
        EXPECT_NEAR(value(io::PIThrottle), k.throttle, 1e-6f) << k.shortage;
    }
}

// A direction behind the plane turns it fully to its side before the yaw-rate damping; ahead the turn
// follows the direction's share across the nose; in the take-off there is no side input at all. While
// it pitches hard the bank demand fades, to none at P = 1.
TEST_F(Plane, TheTurnAndTheBankFollowTheDirection) {
    const struct {
        const char* what;
        Vec3 d;
        float yawRate;
        bool takeOff;
        float shortage, turn, roll;
    } cases[] = {
        {"behind on the right", Vec3(0.1f, 0, -1), 0, false, 0, 1, 0.6f},
        {"behind on the left", Vec3(-0.1f, 0, -1), 0, false, 0, -1, -0.6f},
        {"behind, damped", Vec3(0.1f, 0, -1), 1, false, 0, 0.9f, 0.6f},
        {"ahead on the right", Vec3(0.3f, 0, 1), 0, false, 0, 0.3f / std::sqrt(1.09f), 0.3f / std::sqrt(1.09f)},
        {"taking off", Vec3(0.3f, 0, 1), 0, true, 0, 0, 0},
        {"pitching fully up", Vec3(0.3f, 0, 1), 0, false, 100, 0.3f / std::sqrt(1.09f), 0},
    };
    for (const auto& k : cases) {
        // The yaw rate about the nose's up axis.
        fly(Pos3(0, 500, 0), Vec3(0, 0, 50), Vec3(0, k.yawRate, 0));
        ASSERT_TRUE(law(k.d, k.shortage, 100, k.takeOff, 0, 50)) << k.what;
        EXPECT_NEAR(value(io::PIYaw), c(k.turn), 1e-5f) << k.what;
        EXPECT_NEAR(value(io::PIRoll), c(k.roll), 1e-5f) << k.what;
    }
}

// The routines fail without the parts they fly with, and say why.
TEST_F(Plane, TheRoutinesFailWithoutTheirParts) {
    Body glider;
    auto aiTemplate = std::make_shared<ai::AITemplate>("Glider");
    aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
    aiTemplate->addPlugIn(mobile);
    auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &glider));
    glider.mAIObjectComp = aiObject;
    objects.push_back(aiObject);
    templates.push_back(aiTemplate);
    ai::Information* noControls = table.getInformation(aiObject->getInformation(1));
    Body stone;
    ai::Information* noMobile = table.getInformation(give(stone, false));
    const Vec3 none(0, 0, 0);
    EXPECT_FALSE(ai::PlaneControl::towardsPoint(&bot, noMobile, Pos3(0, 0, 0), 1, none, none, none, 100, &input()));
    EXPECT_FALSE(ai::PlaneControl::aimAtDirection(&bot, noMobile, none, 1, 1, 100, none, none, none, &input()));
    EXPECT_FALSE(ai::PlaneControl::aimAtDirection(&bot, noControls, none, 1, 1, 100, none, none, none, &input()));
    EXPECT_EQ(capture.expressions(),
              "false|Flying bot with no mobile plugin.;false|Flying bot with no mobile plugin.;"
              "control|;");
}

// The take-off: until the bot is airborne the law climbs out towards 200 with no side input; the bot
// becomes airborne once the plane is more than 50 above the ground and faster than half its top speed.
TEST_F(Plane, TheBotBecomesAirborneHighAndFastEnough) {
    const struct {
        float height, speed;
        bool airborne;
    } cases[] = {{60, 30, true}, {40, 30, false}, {60, 20, false}};
    for (const auto& k : cases) {
        Driver pilot;
        pilot.setCurrentEquipment(bot.getCurrentEquipment());
        pilot.getPlayerInput()->mMappedSet = ~0ull;
        fly(Pos3(0, k.height, 0), Vec3(0, 0, k.speed));
        const Vec3 none(0, 0, 0);
        ASSERT_TRUE(ai::PlaneControl::towardsPoint(&pilot, &info(), Pos3(300, k.height, 0), 1, none, none, none, 100,
                                                   pilot.getPlayerInput()));
        EXPECT_EQ(pilot.isAirBorn(), k.airborne) << k.height << " " << k.speed;
        // Not yet airborne in this step: the target 300 to the right gives no turn.
        EXPECT_EQ(pilot.getPlayerInput()->mValues[io::PIYaw], 0.0f);
    }
}

// The reset releases the drive only on the ground at rest: a flying plane, or one still rolling,
// keeps its throttle; without the vehicle's record the drive is skipped and the rest released.
TEST_F(Plane, TheResetKeepsAFlyingPlanesEngineRunning) {
    const struct {
        const char* what;
        bool airborne;
        float speed;
        bool known;
        float throttle;
    } cases[] = {{"standing", false, 0, true, 0},
                 {"rolling", false, 5, true, 0.7f},
                 {"flying", true, 0, true, 0.7f},
                 {"unknown", false, 0, false, 0.7f}};
    for (const auto& k : cases) {
        Driver pilot;
        pilot.setCurrentEquipment(bot.getCurrentEquipment());
        if (k.airborne) pilot.event_airborn();
        io::PlayerInput& in = *pilot.getPlayerInput();
        in.mMappedSet = ~0ull;
        in.mValues[io::PIThrottle] = 0.7f;
        in.mValues[io::PIFire] = 1.0f;
        motion.setPositionalSpeed(Vec3(0, 0, k.speed));
        EXPECT_TRUE(ai::PlaneControl::resetControls(&pilot, k.known ? &info() : nullptr, &in, true, true, true));
        EXPECT_EQ(in.mValues[io::PIThrottle], k.throttle) << k.what;
        EXPECT_EQ(in.mValues[io::PIFire], 0.0f) << k.what;
    }
}

// ---- The plane entries ------------------------------------------------------------------------------

// A break condition that holds in the first step still lets that step steer: the move ends, with the
// control's result as its success.
TEST_F(Plane, ABreakInTheFirstStepStillSteers) {
    input().mValues[io::PIThrottle] = 0.5f;
    ai::BAPAMoveTo3d move(&bot, Pos3(0, 500, 1000), Pos3(0, 0, 0), 1, 1, new ai::BAPConTrue, 0, 100, 1);
    ai::EntryPlaneMoveTo entry;
    const Flags f = run(entry, move);
    EXPECT_TRUE(f.result && f.success && f.finished);
    EXPECT_EQ(value(io::PIThrottle), 1.0f);
    EXPECT_EQ(move.getLastY(), 500.0f);

    ai::BAPAMoveTo3d onward(&bot, Pos3(0, 500, 1000), Pos3(0, 0, 0), 1, 1, new ai::BAPConFalse, 0, 100, 1);
    const Flags g = run(entry, onward);
    EXPECT_TRUE(g.success);
    EXPECT_FALSE(g.finished);
}

// The line-up circles: centres closer than 6.0000002 coincide (status 2); apart, the aircraft circles
// until the line-up point lies within 10.5 degrees, but once lined up (status 1) it stays so.
TEST(PlaneLineUp, TheCirclesDecideTheStatus) {
    const Vec3 north(0, 0, 1);
    const struct {
        const char* what;
        Pos3 first;
        int status, expected;
        float turn;
    } cases[] = {
        {"6.0 apart", Pos3(6, 300, 0), 0, 2, 0},
        {"6.0 apart, lined up before", Pos3(6, 300, 0), 1, 2, 0},
        {"ahead, abreast", Pos3(0, 300, 200), 0, 0, 1.5707964f},
        {"ahead, abreast, lined up before", Pos3(0, 300, 200), 1, 1, -1.0f},
    };
    for (const auto& k : cases) {
        const auto line = ai::EntryPlaneMoveToDirection::lineUp(Pos3(0, 300, 0), north, k.first, north, 300, k.status);
        EXPECT_EQ(line.status, k.expected) << k.what;
        if (k.turn >= 0) {
            EXPECT_NEAR(line.turnError, k.turn, 1e-5f) << k.what;
        }
        EXPECT_NEAR(
            std::sqrt(line.wanted.x * line.wanted.x + line.wanted.y * line.wanted.y + line.wanted.z * line.wanted.z),
            1.0f, 1e-5f)
            << k.what;
    }
}

// Too low (a deficit above a tenth of the clearance) the turn is ignored: no yaw error, the bank as
// the roll error, and the 25-degree climb law for the pitch.
TEST(PlaneAttitude, TooLowTheAircraftClimbsAt25DegreesAndRollsLevel) {
    const float bank = 0.2f;
    const Vec3 r(std::cos(bank), std::sin(bank), 0), u(-std::sin(bank), std::cos(bank), 0), f(0, 0, 1);
    for (float turn : {0.0f, 0.1f, 1.0f}) {
        const auto e = ai::EntryPlaneMoveToDirection::attitudeErrors(r, u, f, Vec3(1, 0, 0), turn, 20, 100);
        EXPECT_EQ(e.yaw, 0.0f);
        EXPECT_NEAR(e.roll, bank, 1e-5f);
        EXPECT_NEAR(e.pitch, -0.43633232f / (1.0001f - std::sin(bank)), 1e-5f);
    }
    // At a tenth exactly it turns.
    const auto turning = ai::EntryPlaneMoveToDirection::attitudeErrors(r, u, f, Vec3(1, 0, 0), 1.0f, 10, 100);
    EXPECT_EQ(turning.pitch, -1.5707964f);
}

// The weapon's roll against an aim behind it is mirrored to the far side.
TEST(PlaneAimAngles, AnAimBehindTheWeaponMirrorsTheRoll) {
    const Mat4 weapon = planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Pos3(0, 0, 0));
    const struct {
        float roll;
        bool behind;
        float expected;
    } cases[] = {{0.2f, true, kPlanePi - 0.2f}, {-0.2f, true, -kPlanePi + 0.2f}, {0.2f, false, 0.2f}};
    for (const auto& k : cases) {
        // acos(R . g) - pi/2 = roll: R . g = -sin(roll).
        const float across = -std::sin(k.roll), along = std::cos(k.roll) * (k.behind ? -1.0f : 1.0f);
        float pitch = 0.0f, roll = 0.0f;
        ai::EntryPlaneAimAt::aimAngles(weapon, Vec3(across, 0, along), pitch, roll);
        EXPECT_NEAR(roll, k.expected, 1e-5f) << k.roll << k.behind;
        EXPECT_NEAR(pitch, 0.0f, 1e-6f);
    }
}

// The firing direction: at a point (an air target) without a solution, the line to it made unit, or
// closer than 1 the level facing with distance 1; at a ground target (below the weapon, which stands
// at the origin) a lobbing weapon's solution is flattened to the horizontal, another weapon's kept.
TEST_F(Plane, TheFiringDirectionFallsBackAndFlattens) {
    auto slow = std::make_shared<ai::WeaponTemplate>(0);
    slow->exitVelocity = 0.01f;
    slow->gravityModifier = 1.0f;
    ai::Weapon* weak = new korrin_test::StandInWeapon(slow);
    jeep.setAbsoluteTransformation(planeFrame(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Pos3(0, 500, 0)));
    {
        ai::BAPAAimAtPoint3d far(Pos3(300, 500, 400), Pos3(0, 0, 0), new ai::BAPConFalse, 0, 1, 50, 150);
        const auto aim = ai::EntryPlaneAimAt::firingDirection(far, &bot, info(), *weak, *mobilePart());
        EXPECT_TRUE(aim.found);
        EXPECT_FALSE(aim.solved);
        EXPECT_TRUE(nearly(aim.direction, Vec3(0.6f, 0, 0.8f)));
        EXPECT_NEAR(aim.distance, 1.0f, 1e-5f);
        ai::BAPAAimAtPoint3d close(Pos3(0.5f, 500, 0.5f), Pos3(0, 0, 0), new ai::BAPConFalse, 0, 1, 50, 150);
        const auto facing = ai::EntryPlaneAimAt::firingDirection(close, &bot, info(), *weak, *mobilePart());
        EXPECT_TRUE(nearly(facing.direction, Vec3(1, 0, 0)));
        EXPECT_EQ(facing.distance, 1.0f);
        EXPECT_EQ(facing.throttle, 1.0f);
    }
    weak->release();

    Body tank;
    const unsigned ground = give(tank, false);
    tank.setAbsoluteTransformation(planeFrame(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Pos3(400, -300, 0)));
    for (bool lob : {true, false}) {
        auto gun = std::make_shared<ai::WeaponTemplate>(0);
        gun->exitVelocity = 200.0f;
        gun->gravityModifier = 1.0f;
        gun->indirect = lob;
        ai::Weapon* weapon = new korrin_test::StandInWeapon(gun);
        ai::BAPAAimAtObject3d at(&bot, ground, Vec3(0, 0, 0), new ai::BAPConFalse, 0, 1, 50, 150);
        const auto aim = ai::EntryPlaneAimAt::firingDirection(at, &bot, info(), *weapon, *mobilePart());
        ASSERT_TRUE(aim.solved) << lob;
        EXPECT_EQ(aim.throttle, 0.5f);
        EXPECT_LT(aim.solution.y, -0.5f) << "the shot goes down to the ground target";
        if (lob) {
            EXPECT_EQ(aim.direction.y, 0.0f);
            EXPECT_NEAR(aim.direction.x * aim.direction.x + aim.direction.z * aim.direction.z, 1.0f, 1e-5f);
        } else {
            EXPECT_TRUE(nearly(aim.direction, aim.solution));
        }
        weapon->release();
    }
}

// Without the armament the aim cannot go on: failed and ended, with no aim angle, and reported.
TEST_F(Plane, AnAimWithoutArmamentFails) {
    ai::BAPAAimAtPoint3d aim(Pos3(300, 500, 400), Pos3(0, 0, 0), new ai::BAPConFalse, 0, 1, 50, 150);
    ai::EntryPlaneAimAt entry;
    const Flags f = run(entry, aim);
    EXPECT_TRUE(f.result);
    EXPECT_FALSE(f.success);
    EXPECT_TRUE(f.finished);
    EXPECT_EQ(aim.getLastRollAngle(), kPlanePi);
    EXPECT_EQ(capture.expressions(), "botArmament|;");
}

// A roll once round moves the target by a whole turn: down with the roll direction 1, up with 0.
TEST_F(Plane, ARollOnceRoundMovesTheTargetByAWholeTurn) {
    const struct {
        int direction;
        Vec3 now, before;
        float moved;
    } cases[] = {
        {1, Vec3(0.995f, 0.1f, 0), Vec3(-0.995f, -0.1f, 0), -2 * kPlanePi},
        {0, Vec3(-0.995f, -0.1f, 0), Vec3(0.995f, 0.1f, 0), 2 * kPlanePi},
        {1, Vec3(0.995f, 0.1f, 0), Vec3(0.995f, 0.0f, 0.1f), 0},
    };
    for (const auto& k : cases) {
        fly(Pos3(0, 500, 0), Vec3(0, 0, 30));
        ai::BAPARoll3d roll(&bot, k.direction, 1.0f, 1, new ai::BAPConFalse, 0, 100, 1);
        roll.setLastRight(k.before);
        const Vec3 up(-k.now.y, k.now.x, 0);
        jeep.setAbsoluteTransformation(planeFrame(k.now, up, Vec3(0, 0, 1), Pos3(0, 500, 0)));
        ai::EntryPlaneRoll entry;
        const Flags f = run(entry, roll);
        EXPECT_TRUE(f.success && !f.finished);
        EXPECT_NEAR(roll.getRollAngle(), 1.0f + k.moved, 1e-5f) << k.direction;
        EXPECT_TRUE(nearly(roll.getLastRight(), k.now));
    }
}

// The reset without the vehicle's record reports it and still finishes with success.
TEST_F(Plane, TheResetWithoutThePlanesRecordReportsIt) {
    bot.setCurrentEquipment(ai::kNoInformation);
    ai::BAPAResetControls reset(true, true, true, 1);
    ai::EntryPlaneResetControls entry;
    const Flags f = run(entry, reset);
    EXPECT_TRUE(f.result && f.success && f.finished);
    EXPECT_EQ(capture.expressions(), "planeInfo != __null|No plane info.;");
}

}  // namespace
