// The land vehicle's moves at reduced detail with a bot in a vehicle of the test's making (the
// fixture's), on ground whose height, normal and the vehicle's smallest radius the test sets: the
// entries carry the vehicle themselves, its physics off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryTurnToMedium.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;

// The ground beneath the bot: its height as a function of (x, z), one normal, one smallest radius;
// the queries at a point that is no number are counted.
struct Field final : ai::IAIEnvironment {
    bool getPathfindingHeightAndNormal(ai::Bot*, float x, float z, float& h, Vec3& n, float& e) override {
        if (!std::isfinite(x) || !std::isfinite(z)) ++nowhere;
        h = height ? height(x, z) : 0.0f;
        n = normal;
        e = radius;
        return false;
    }
    std::function<float(float, float)> height;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 1.0f;
    int nowhere = 0;
};

struct Carried : VehicleFixture {
    Carried() {
        clock.step = 1.0f;
        mobile->lodHeight = 1.0f;
        input().mMappedSet = ~0ull;
        bot.removal = 0.1f;
    }
    ai::BAPAMoveToFinding move{&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1};
    Field field;
    Pos3 position() { return jeep.getAbsolutePosition(); }
    Vec3 axis(int row) {
        const Mat4& m = jeep.getAbsoluteTransformation();
        return Vec3(m[row * 4], m[row * 4 + 1], m[row * 4 + 2]);
    }
    // The jeep at the point facing +z, pitched nose up by the angle (its up axis' height cos).
    void pitched(const Pos3& at, float pitch) {
        Mat4 m = Mat4::getIdentity();
        m[5] = std::cos(pitch), m[6] = -std::sin(pitch), m[9] = std::sin(pitch), m[10] = std::cos(pitch);
        m[12] = at.x, m[13] = at.y, m[14] = at.z;
        jeep.setAbsoluteTransformation(m);
    }
    void expectNear(const Pos3& a, const Pos3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

// One step of the move to a point: the position moves straight towards the point at 0.6 of the top
// speed (0.2 of that for a point behind, scaled by the up axis' height on a slope), the heading
// turns by at most the step over the turn radius, the vehicle stands its lod height (1) above the
// ground or sinks by its smallest radius from high up.
TEST_F(Carried, TheMediumStepTowardsThePoint) {
    const struct {
        const char* what;
        Pos3 start;
        float pitch;
        MapPos point;
        float topSpeed, groundHeight, radius;
        Pos3 end;
        float heading;  // the new forward, turned from +z towards -x
    } cases[] = {
        {"ahead on flat ground: 0.6 of 10", Pos3(100, 0, 100), 0, MapPos(100, 0, 120), 10, 0, 1, Pos3(100, 1, 106), 0},
        {"a 60 degree slope halves it", Pos3(100, 0, 100), 1.0471976f, MapPos(100, 0, 120), 10, 0, 1, Pos3(100, 1, 103),
         0},
        // A step of 1.2 (0.2 x 0.6 x 10), a turn of at most 1.2 / 6.
        {"exactly behind: 0.2 of it, turning by the limit", Pos3(100, 0, 100), 0, MapPos(100, 0, 80), 10, 0, 1,
         Pos3(100, 1, 98.8f), 0.2f},
        {"0.3 from the point with a step of 1: 0.5 along the nose", Pos3(100, 0, 99.7f), 0, MapPos(100, 0, 100),
         1 / 0.6f, 0, 1, Pos3(100, 1, 100.2f), 0},
        {"0.8 from it: onto the point", Pos3(100, 0, 99.2f), 0, MapPos(100, 0, 100), 1 / 0.6f, 0, 1, Pos3(100, 1, 100),
         0},
        {"more than twice the radius up: sinks by the radius", Pos3(100, 10, 100), 0, MapPos(100, 0, 120), 10, 2, 3.9f,
         Pos3(100, 6.1f, 106), 0},
        {"twice the radius up: on the ground", Pos3(100, 10, 100), 0, MapPos(100, 0, 120), 10, 2, 4, Pos3(100, 3, 106),
         0},
    };
    for (const auto& c : cases) {
        pitched(c.start, c.pitch);
        bot.next = c.point;
        mobile->maxSpeed = c.topSpeed;
        field.height = [&c](float, float) { return c.groundHeight; };
        field.radius = c.radius;
        motion.setIsAwake();
        move.setStatus(3);
        ai::EntryMoveToMedium entry;
        const Flags f = run(entry, move);
        EXPECT_TRUE(f.result && f.success && !f.finished) << c.what;
        expectNear(position(), c.end, c.what);
        EXPECT_NEAR(axis(2).x, -std::sin(c.heading), 1e-5f) << c.what;
        EXPECT_NEAR(axis(2).z, std::cos(c.heading), 1e-5f) << c.what;
        EXPECT_EQ(axis(1), Vec3(0, 1, 0)) << c.what;
        EXPECT_EQ(move.getStatus(), 0) << c.what;
        EXPECT_TRUE(motion.isSleeping()) << c.what;
        EXPECT_EQ(throttleInput(), 0.0f) << c.what;
    }
    // Tilted with the ground: up is the ground's normal, the other axes lie in its plane.
    place(Pos3(100, 0, 100), 0.0f);
    field.normal = Vec3(0.6f, 0.8f, 0.0f);
    ai::EntryMoveToMedium entry;
    run(entry, move);
    EXPECT_EQ(axis(1), field.normal);
    EXPECT_NEAR(axis(0).dot(field.normal), 0.0f, 1e-6f);
    EXPECT_NEAR(axis(2).dot(field.normal), 0.0f, 1e-6f);
    EXPECT_EQ(capture.expressions(), "");
}

// The steps around the carrying: a true break condition ends first, a missing vehicle fails, an
// arrival finishes only at the path's end, a place that is no number is not written (nor is the
// ground asked there) and reported once per statement.
TEST_F(Carried, MediumArrivalFailuresAndBrokenValues) {
    ai::EntryMoveToMedium entry;
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    Flags f = run(entry, done);
    EXPECT_TRUE(f.success && f.finished);
    f = run(entry, move);
    EXPECT_TRUE(!f.success && f.finished);
    bot.setCurrentEquipment(jeep.mAIObjectComp->getInformation(1));
    bot.removal = 3.0f;
    bot.next = MapPos(101, 0, 101);
    EXPECT_FALSE(run(entry, move).finished);
    bot.atEnd = true;
    EXPECT_TRUE(run(entry, move).finished);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    bot.atEnd = false;
    bot.next = MapPos(100, 0, 120);
    mobile->maxSpeed = std::numeric_limits<float>::quiet_NaN();
    run(entry, move);
    run(entry, move);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    EXPECT_EQ(field.nowhere, 0);
    const std::string warning = "A vehicle moved at reduced detail got no finite place";
    std::string out = capture.output();
    ASSERT_NE(out.find(warning), std::string::npos) << out;
    EXPECT_EQ(out.find(warning), out.rfind(warning));
    ai::BAPAMoveToFinding another(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1);
    run(entry, another);
    out = capture.output();
    EXPECT_NE(out.find(warning), out.rfind(warning));
    bot.hasNext = false;
    f = run(entry, move);
    EXPECT_TRUE(!f.success && f.finished);
}

// The move to an object lands on a near point (no creeping along the nose), waits near it even at
// the path's end, and ends well once the object is gone.
TEST_F(Carried, TheMediumMoveToAnObject) {
    ai::EntryMoveToObjectMedium entry;
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    ai::BAPAMoveToObjectFinding toTarget(&bot, give(target, false), 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                         nullptr, 5.0f);
    place(Pos3(100, 0, 99.7f), 0.0f);
    bot.next = MapPos(100, 0, 100);
    mobile->maxSpeed = 1 / 0.6f;
    Flags f = run(entry, toTarget);
    EXPECT_TRUE(f.success && !f.finished);
    expectNear(position(), Pos3(100, 1, 100), "onto the point");
    EXPECT_TRUE(motion.isSleeping());
    place(Pos3(100, 0, 100), 0.0f);
    bot.next = MapPos(100, 0, 120);
    mobile->maxSpeed = 10.0f;
    run(entry, toTarget);
    expectNear(position(), Pos3(100, 1, 106), "a step of 0.6 x 10");
    bot.removal = 30.0f;
    bot.atEnd = true;
    f = run(entry, toTarget);
    EXPECT_TRUE(f.success && !f.finished);
    expectNear(position(), Pos3(100, 1, 106), "waits");
    ai::BAPAMoveToObjectFinding gone(&bot, ai::kNoInformation, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                     nullptr, 5.0f);
    f = run(entry, gone);
    EXPECT_TRUE(f.success && f.finished);
    EXPECT_EQ(capture.expressions(), "");
}

// At light detail the vehicle follows its strategic path at 0.65 of its top speed keeping its
// height above the ground; off the path it stands still; the rough move is reported once.
TEST_F(Carried, TheLightMoveAlongTheStrategicPath) {
    ai::EntryMoveToLight entry;
    place(Pos3(100, 12, 100), 0.0f);
    Flags f = run(entry, move);
    EXPECT_TRUE(f.result && f.success && !f.finished);
    EXPECT_EQ(position(), Pos3(100, 12, 100));
    EXPECT_TRUE(motion.isSleeping());
    bot.strategic = {MapPos(100, 0, 150)};
    bot.strategicPosition = 1;
    run(entry, move);
    EXPECT_EQ(position(), Pos3(100, 12, 100));
    // Up a slope rising 0.1 a metre along z: 6.5 on, 0.65 up.
    bot.strategicPosition = 0;
    mobile->maxSpeed = 10.0f;
    field.height = [](float, float z) { return 0.1f * z; };
    field.normal = Vec3(0.0f, 0.9950372f, -0.0995037f);
    for (int i = 0; i < 3; ++i) {
        f = run(entry, move);
        EXPECT_TRUE(f.success && !f.finished);
    }
    expectNear(position(), Pos3(100, 12 + 3 * 0.65f, 119.5f), "three light steps");
    EXPECT_EQ(axis(1), field.normal);
    EXPECT_NEAR(axis(2).dot(field.normal), 0.0f, 1e-6f);
    EXPECT_EQ(capture.expressions(), "false|NOT IMPLEMENTED CORRECTLY;");
}

// At light detail a vehicle drives its route's local points, as the light soldier walks them: not
// straight at its strategic point across the block between, and not over the closed cells inside
// the legs' bend, which its 2.5 m point-removal distance has it turn towards early (it slides
// along them until the way round is free). On the last point it stops, facing along the last leg.
TEST_F(Carried, TheLightMoveDrivesTheLocalLegsOffClosedCells) {
    ai::EntryMoveToLight entry;
    LightBot driver(bot.getCurrentEquipment());
    map.vehicles = 2;
    clock.step = 0.1f;  // 0.78 m a step
    for (int x = 105; x <= 115; ++x)
        for (int z = 105; z <= 115; ++z) map.walls.insert({x, z});
    for (int x = 101; x <= 104; ++x)
        for (int z = 116; z <= 118; ++z) map.walls.insert({x, z});
    ai::BotMain::Path& route =
        driver.route({MapPos(100, 0, 100), MapPos(100, 0, 120), MapPos(120, 0, 120)}, {MapPos(150, 0, 150)});
    walkOffClosedCells(
        entry, move, driver, 80, [&] { return position(); }, "the jeep");
    expectNear(position(), Pos3(120, 0, 120), "on the last point");
    EXPECT_GT(axis(2).x, 0.999f);  // the last leg runs nearly along +x
    ASSERT_EQ(route.mLocal.size(), 1u);
    EXPECT_EQ(route.mStrategic.size(), 1u);
    EXPECT_EQ(capture.expressions(), "false|NOT IMPLEMENTED CORRECTLY;");
}

// Turning on the spot at medium detail: by pi / 800 a step towards the direction, nothing once
// within the allowed deviation.
TEST_F(Carried, TheMediumTurnOnTheSpot) {
    ai::EntryTurnToMedium entry;
    ai::BAPATurnTowardsDirection turn(Vec3(1, 0, 0), 0.1f, new ai::BAPConFalse, 0, 1);
    Flags f = run(entry, turn);
    EXPECT_TRUE(f.success && !f.finished);
    EXPECT_NEAR(axis(2).x, std::sin(0.003926991f), 1e-6f);
    EXPECT_EQ(position(), Pos3(100, 0, 100));
    EXPECT_TRUE(motion.isSleeping());
    place(Pos3(100, 0, 100), 1.5f);
    run(entry, turn);
    EXPECT_NEAR(axis(2).x, std::sin(1.5f), 1e-6f);
    ai::BAPATurnTowardsDirection over(Vec3(1, 0, 0), 0.1f, new ai::BAPConTrue, 0, 1);
    f = run(entry, over);
    EXPECT_TRUE(f.success && f.finished);
}

}  // namespace
