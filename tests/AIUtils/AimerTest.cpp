// The bots' aim computer and the environment's test of a lobbed shot built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/Aimer.h"
#include "../AI/Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldPhysics/Physics.h"

namespace aimer_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

float elevationOf(const Vec3& d) { return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)); }

// A shot along the direction found meets the target at the impact time.
void expectHit(const ai::Aimer& aimer, const Vec3& direction, float flight, const Vec3& target) {
    Vec3 at;
    aimer.getImpactPosition(at, direction, flight);
    EXPECT_NEAR(at.x, target.x, 0.5f);
    EXPECT_NEAR(at.y, target.y, 0.5f);
    EXPECT_NEAR(at.z, target.z, 0.5f);
}

TEST(Aimer, ASampleMustBeNewerThanTheLastByMoreThanAMillisecond) {
    ai::Aimer aimer;
    EXPECT_TRUE(aimer.addTargetSample(Vec3(10, 0, 0), Vec3(1, 0, 0), 5.0f));
    EXPECT_FALSE(aimer.addTargetSample(Vec3(20, 0, 0), Vec3(0, 0, 0), 5.001f));
    Vec3 at;
    aimer.getPredictedTargetPosition(7.0f, at);
    EXPECT_FLOAT_EQ(at.x, 12.0f) << "the first sample stays";
    EXPECT_TRUE(aimer.addTargetSample(Vec3(20, 0, 0), Vec3(0, 0, 0), 5.002f));
    EXPECT_EQ(aimer.getSampleCount(), 2u);
    EXPECT_EQ(aimer.getVerticalExtreme(), 0.0f);
}

// Direct and lobbed solutions meet the target; straight ahead without gravity the elevation is 0;
// lead follows a moving target.
TEST(Aimer, TheDirectAndTheLobbedShotMeetTheTarget) {
    const struct {
        Vec3 position, velocity;
        float gravity;
        bool lob;
    } cases[] = {
        {Vec3(0, 0, 40), Vec3(0, 0, 0), 0.0f, false},
        {Vec3(100, 0, 0), Vec3(0, 0, 0), -9.81f, false},
        {Vec3(100, 0, 0), Vec3(0, 0, 0), -9.81f, true},
        {Vec3(60, 5, 30), Vec3(0, 0, 4), -9.81f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position.x) + (c.lob ? " lob" : ""));
        ai::Aimer aimer;
        aimer.speed = 50.0f;
        aimer.gravity = c.gravity;
        aimer.addTargetSample(c.position, c.velocity, 10.0f);
        Vec3 direction, predicted;
        float impact = 0.0f;
        ASSERT_TRUE(aimer.getFiringDirection(10.0f, 0.5f, c.lob, direction, predicted, &impact));
        if (c.gravity == 0.0f) {
            EXPECT_NEAR(elevationOf(direction), 0.0f, 0.01f);
        }
        // A lob only starts its search nearer the steepest elevation: from between the two solutions
        // (or below both) the sign search still comes to the flatter one.
        if (c.gravity != 0.0f) {
            EXPECT_LT(elevationOf(direction), 0.7853982f);
        }
        expectHit(aimer, direction, impact - 10.0f, predicted);
        EXPECT_NEAR(aimer.getVerticalExtreme(), (impact - 10.0f) * 0.5f, 1e-3f);
    }
}

// A target no shot reaches fails at the steepest elevation within the full steps and the halving
// passes, not at the bound of 1025 passes.
TEST(Aimer, ATargetOutOfReachFailsWithinAFewPasses) {
    korrin_test::AssertCapture capture;
    ai::Aimer aimer;
    aimer.speed = 5.0f;
    aimer.gravity = -8.84f;
    aimer.addTargetSample(Vec3(40, 0, 0), Vec3(0, 0, 0), 1.0f);
    Vec3 direction, predicted;
    EXPECT_FALSE(aimer.getFiringDirection(1.0f, 0.5f, false, direction, predicted, nullptr));
    EXPECT_LT(aimer.getLastPassCount(), 50);
    EXPECT_FALSE(aimer.getFiringDirection(1.0f, 0.5f, true, direction, predicted, nullptr));
    EXPECT_LT(aimer.getLastPassCount(), 50);
    EXPECT_EQ(capture.output().find("Breaking aim loop"), std::string::npos) << capture.output();
}

// Where a shot passes closest to the target: a target moving along the line of fire is met (the
// slope's cubic degenerates to a line); one beside the line is passed at the foot of the
// perpendicular; one behind the muzzle is closest at the start, which is no pass.
TEST(Aimer, TheNearestPassOfAShotAlongADirection) {
    const struct {
        const char* name;
        Vec3 position, velocity;
        float gravity;
        bool found;
        Vec3 point;
        float time;
    } cases[] = {
        {"along the line of fire", Vec3(0, 0, 40), Vec3(0, 0, 10), 0.0f, true, Vec3(0, 0, 50), 1.0f},
        {"beside the line", Vec3(3, 0, 40), Vec3(0, 0, 0), 0.0f, true, Vec3(0, 0, 40), 0.8f},
        {"dropping onto a target below", Vec3(0, -4.905f, 50), Vec3(0, 0, 0), -9.81f, true, Vec3(0, -4.905f, 50), 1.0f},
        {"behind the muzzle", Vec3(0, 0, -40), Vec3(0, 0, 0), 0.0f, false, Vec3(0, 0, 0), 0.0f},
    };
    for (const auto& c : cases) {
        ai::Aimer aimer;
        aimer.speed = 50.0f;
        aimer.gravity = c.gravity;
        aimer.addTargetSample(c.position, c.velocity, 3.0f);
        Vec3 point(0, 0, 0);
        float time = 0.0f;
        EXPECT_EQ(aimer.getNearestImpactPoint(Vec3(0, 0, 1), point, time), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_NEAR(time, c.time, 1e-3f) << c.name;
        EXPECT_NEAR(point.x, c.point.x, 1e-2f) << c.name;
        EXPECT_NEAR(point.y, c.point.y, 2e-2f) << c.name;
        EXPECT_NEAR(point.z, c.point.z, 2e-2f) << c.name;
    }
}

// The solver with its own target and projectile: without drag it gives the answer of the sampled
// solver; with drag the exact flight of its model meets the target; out of reach it fails on the
// pass after the steepest elevation, in a few passes.
TEST(Aimer, AimAtSolvesWithItsOwnTargetAndProjectile) {
    const struct {
        Vec3 position, velocity;
        float drag;
        bool lob;
    } cases[] = {
        {Vec3(100, 0, 0), Vec3(0, 0, 0), 0.0f, false},
        {Vec3(100, 0, 0), Vec3(0, 0, 0), 0.0f, true},
        {Vec3(60, 5, 30), Vec3(0, 0, 4), 0.0f, false},
        {Vec3(0, 2, 80), Vec3(1, 0, 0), 0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position.x) + " drag " + std::to_string(c.drag) + (c.lob ? " lob" : ""));
        ai::Aimer aimer;
        Vec3 direction(0, 0, 0);
        float flight = 0.0f;
        ASSERT_TRUE(aimer.aimAt(c.position, c.velocity, c.drag, -9.81f, 50.0f, 0.5f, c.lob, direction, &flight));
        EXPECT_NEAR(aimer.getVerticalExtreme(), flight * 0.5f, 1e-4f);
        const Vec3 target(c.position.x + c.velocity.x * flight, c.position.y + c.velocity.y * flight,
                          c.position.z + c.velocity.z * flight);
        if (c.drag == 0.0f) {
            ai::Aimer sampled;
            sampled.speed = 50.0f;
            sampled.gravity = -9.81f;
            sampled.addTargetSample(c.position, c.velocity, 0.0f);
            Vec3 same, predicted;
            float impact = 0.0f;
            ASSERT_TRUE(sampled.getFiringDirection(0.0f, 0.5f, c.lob, same, predicted, &impact));
            EXPECT_NEAR(same.x, direction.x, 1e-4f);
            EXPECT_NEAR(same.y, direction.y, 1e-4f);
            EXPECT_NEAR(same.z, direction.z, 1e-4f);
            EXPECT_NEAR(impact, flight, 1e-4f);
            expectHit(sampled, direction, flight, target);
        } else {
            // Linear drag: x(t) = v cos(e) (1 - exp(-k t)) / k, y(t) as the solver's model.
            const float k = c.drag, g = -9.81f;
            const float across = 50.0f * std::sqrt(direction.x * direction.x + direction.z * direction.z);
            const float up = 50.0f * direction.y;
            const float reach = across * (1.0f - std::exp(-k * flight)) / k;
            const float height = ((up - g / k) * (1.0f - std::exp(-k * flight)) + g * flight) / k;
            EXPECT_NEAR(reach, std::sqrt(target.x * target.x + target.z * target.z), 0.5f);
            EXPECT_NEAR(height, target.y, 0.5f);
        }
    }
    ai::Aimer weak;
    Vec3 direction(0, 0, 0);
    EXPECT_FALSE(weak.aimAt(Vec3(40, 0, 0), Vec3(0, 0, 0), 0.0f, -8.84f, 5.0f, 0.5f, false, direction, nullptr));
    EXPECT_LT(weak.getLastPassCount(), 50);
}

// Step by step in the vertical plane: exact without gravity and drag, near the closed form with
// gravity, slowed by drag, stopped after 5 s, and a step that is not positive flies nowhere.
TEST(Aimer, IterationTargetingFliesTheShotInSteps) {
    ai::Aimer aimer;
    aimer.speed = 50.0f;
    float time = 0.0f, y = 0.0f;
    aimer.iterationTargeting(0.1f, 0.0f, 1.0f, 100.0f, 0.01f, time, y);
    EXPECT_FLOAT_EQ(time, 100.0f / (50.0f * std::cos(0.1f)));
    EXPECT_FLOAT_EQ(y, 1.0f + 50.0f * std::sin(0.1f) * time);
    aimer.gravity = -9.81f;
    aimer.iterationTargeting(0.1f, 0.0f, 0.0f, 100.0f, 0.001f, time, y);
    const float t = 100.0f / (50.0f * std::cos(0.1f));
    EXPECT_NEAR(time, t, 0.002f);
    EXPECT_NEAR(y, 50.0f * std::sin(0.1f) * t - 0.5f * 9.81f * t * t, 0.05f);
    aimer.drag = 0.1f;
    float slowed = 0.0f;
    aimer.iterationTargeting(0.1f, 0.0f, 0.0f, 100.0f, 0.001f, slowed, y);
    EXPECT_GT(slowed, t);
    aimer.iterationTargeting(0.1f, 0.0f, 0.0f, 1000.0f, 0.01f, time, y);
    EXPECT_NEAR(time, 5.0f, 0.011f) << "the flight stops after 5 s";
    aimer.iterationTargeting(0.1f, 0.0f, 2.0f, 100.0f, 0.0f, time, y);
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(y, 2.0f);
}

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return 20.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// Lines are blocked where the test says; every line asked is kept.
class Terrain final : public ai::IAIEnvironment {
public:
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>&, bool, float,
                              bool) override {
        lines.push_back({from, to});
        return blockedLeg == int(lines.size()) - 1;
    }
    struct Line {
        Pos3 from, to;
    };
    std::vector<Line> lines;
    int blockedLeg = -1;
};

// A lobbed shot needs both legs of its flight clear: up to its top, above both ends, and down. The
// aim takes 0.9 of the gravity, the top the whole of it.
TEST(IndirectLineOfFire, BothLegsOfTheFlightMustBeClear) {
    korrin_test::Armoury armoury;
    Clock clock;
    ai::Weapon* mortar = armoury.weapon(korrin_test::Arm{});
    mortar->getTemplate()->exitVelocity = 40.0f;
    mortar->getTemplate()->gravityModifier = 1.0f;
    const Pos3 from(0, 0, 0), to(80, 0, 0);
    vosk::zarn::world::BasicPhysicsSystem physics;  // gravity -14.73
    vosk::zarn::world::basicPhysicsSystem = &physics;
    for (int blocked : {-1, 0, 1}) {
        SCOPED_TRACE(blocked);
        Terrain terrain;
        terrain.blockedLeg = blocked;
        const bool clear = terrain.hasIndirectLineOfFire(mortar, from, to, {});
        EXPECT_EQ(clear, blocked == -1);
        ASSERT_EQ(terrain.lines.size(), blocked == 0 ? 1u : 2u);
        const Pos3 apex = terrain.lines[0].to;
        EXPECT_EQ(terrain.lines[0].from.x, 0.0f);
        if (terrain.lines.size() == 2) {
            EXPECT_EQ(terrain.lines[1].from.x, apex.x);
            EXPECT_EQ(terrain.lines[1].to.x, 80.0f);
        }
        EXPECT_GT(apex.y, 1.0f) << "the top of the flight, above both ends";
        EXPECT_GT(apex.x, 0.0f);
        EXPECT_LT(apex.x, 80.0f);
    }
    // A weapon too weak to reach asks no line.
    mortar->getTemplate()->exitVelocity = 5.0f;
    Terrain terrain;
    EXPECT_FALSE(terrain.hasIndirectLineOfFire(mortar, from, to, {}));
    EXPECT_TRUE(terrain.lines.empty());
    EXPECT_FALSE(terrain.hasIndirectLineOfFire(nullptr, from, to, {}));
    vosk::zarn::world::basicPhysicsSystem = nullptr;
}

}  // namespace aimer_test
