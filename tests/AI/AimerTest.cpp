// The bots' aim computer and the environment's test of a lobbed shot built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AI/IAITimer.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/IAIEnvironment.h"
#include "AIUtils/Aimer.h"
#include "Armoury.h"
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
    ai::AIWeapon* mortar = armoury.weapon(korrin_test::Arm{});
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
