// The button statements' masks and state, and the soldier's pose policy: when it decides, what
// counts as fire or danger, what water does, and the random spread of its fire threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AIBotActionPlan/Actions/BAPAComponentSoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using vosk::zarn::Pos3;
using vosk::zarn::Rand;
using vosk::zarn::Random;

namespace {

TEST(InputStatements, ResetMasksClaimExactlyTheOneInput) {
    // Input n claims bit n of a 64-bit mask: 0x1000000 is bit 24, 0 gives 1 and 63 the top bit.
    // Inputs above 31, such as 44, need the shift done in 64 bits. A number outside 0 to 63 claims
    // nothing.
    const struct {
        int input;
        unsigned long long controls;
        bool single;
        const char* reports;
    } cases[] = {
        {io::PIReload, 0x1000000ull, true, ""},
        {io::PISayAll, 1ull << 44, true, ""},
        {0, 1ull, true, ""},
        {63, 1ull << 63, true, ""},
        // A misspelt input word reads as -1: no bit, and the report instead of a shift by it.
        {-1, 0, false, "!(m_controls & (m_controls-1))|Only one control is allowed to be reseted;"},
        {64, 0, false, "!(m_controls & (m_controls-1))|Only one control is allowed to be reseted;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        korrin_test::AssertCapture capture;
        ai::BAPAResetControls reset(io::PlayerInputMap(c.input), 5);
        EXPECT_EQ(reset.getControls(), c.controls);
        EXPECT_EQ(reset.hasSingleInput(), c.single);
        EXPECT_EQ(int(reset.getInput()), c.input);
        EXPECT_FALSE(reset.resetMove() || reset.resetLook() || reset.resetTrigger());
        EXPECT_EQ(capture.expressions(), c.reports);
        // Only the rows -1 and 64 get here. The report's source line and path are compared as
        // well, so both belong to what the constructor must keep.
        if (!capture.get().empty()) {
            EXPECT_EQ(capture.get()[0].line, 68);
            EXPECT_EQ(capture.get()[0].path, "AIBotActionPlan/BAPAResetControls");
        }
    }
    ai::BAPAResetControls groups(true, false, true, 5);
    EXPECT_EQ(groups.getControls(), 0u);
    EXPECT_FALSE(groups.hasSingleInput());
    // The 0 does not stand for an input here, since input 0 is a valid one with the mask 1;
    // hasSingleInput() tells the two apart.
    EXPECT_EQ(int(groups.getInput()), 0);
    EXPECT_TRUE(groups.resetMove());
    EXPECT_FALSE(groups.resetLook());
    EXPECT_TRUE(groups.resetTrigger());
}

TEST(InputStatements, TriggersKeepTheirButtonConditionsAndFlag) {
    korrin_test::AssertCapture capture;
    auto* start = new ai::BAPConTrue;
    auto* abort = new ai::BAPConFalse;
    ai::BAPATrigger press(io::PIMenuSelect1, start, abort, 1ull << io::PIMenuSelect1, 2);
    EXPECT_EQ(press.getButton(), io::PIMenuSelect1);
    EXPECT_EQ(press.getStartCondition(), start);
    EXPECT_EQ(press.getAbortCondition(), abort);
    EXPECT_EQ(start->getOwner(), &press);
    EXPECT_FALSE(press.isTriggered());
    // The setter passes back the new flag, not the one it replaced: false to true gives true, and
    // true to false gives false below.
    EXPECT_TRUE(press.setIsTriggered(true));
    EXPECT_TRUE(press.isTriggered());
    EXPECT_FALSE(press.setIsTriggered(false));
    std::string text;
    press.debug(ai::BotScriptDebugger::DLAssert, text);
    EXPECT_EQ(text, "Pushed button with id '14'");
    EXPECT_EQ(capture.expressions(), "");
}

TEST(InputStatements, AContinuousTriggerFreesTheConditionsItHas) {
    korrin_test::AssertCapture capture;
    delete new ai::BAPConTrue;  // the pools have their chunks now
    delete new ai::BAPConFalse;
    // Counts taken after the warm-up serve as the base. A condition that was not freed would leave
    // its pool one short, whereas a chunk added during the test would raise the count and hide
    // that.
    const unsigned freeTrue = ai::BAPConTrue::s_pool.countFree();
    const unsigned freeFalse = ai::BAPConFalse::s_pool.countFree();
    // Without a stop condition the destructor has to free the other two and pass over the null.
    auto* held = new ai::BAPATriggerContinously(io::PIPitch, new ai::BAPConTrue, nullptr, new ai::BAPConFalse, 2, 3);
    EXPECT_EQ(held->getStopCondition(), nullptr);
    EXPECT_FALSE(held->isTriggered());
    delete held;
    EXPECT_EQ(ai::BAPConTrue::s_pool.countFree(), freeTrue);
    EXPECT_EQ(ai::BAPConFalse::s_pool.countFree(), freeFalse);
    // The stop and the last condition come from the same pool, so two entries must return to it
    // before the count is back at freeFalse.
    auto* stop = new ai::BAPConFalse;
    auto* full = new ai::BAPATriggerContinously(io::PIFire, new ai::BAPConTrue, stop, new ai::BAPConFalse, 0x100, 3);
    EXPECT_EQ(full->getStopCondition(), stop);
    delete full;
    EXPECT_EQ(ai::BAPConFalse::s_pool.countFree(), freeFalse);
    EXPECT_EQ(capture.expressions(), "");  // every condition freed by its owner, once
}

// Water and ground as a test sets them, the same everywhere.
class Pond final : public ai::IAIEnvironment {
public:
    float getHeight(float, float) const override { return ground; }
    float getWaterLevel(float, float) const override { return water; }
    float ground = 10.0f;
    // The lowest finite float, far below the ground, so a test that leaves it alone runs on dry
    // land.
    float water = -3.4028235e38f;
};

struct PosePolicy : ::testing::Test {
    Pond pond;
    const Pos3 here{5.0f, 10.0f, 7.0f};
};

TEST_F(PosePolicy, ItDecidesFirstAndThenOncePerTimeDuration) {
    // The constructor draws the fire threshold from the shared Rand, so the seed makes the draw
    // the same in each run.
    Rand.setSeed(Random::StartSeed);
    // Lies under fire stronger than the threshold, crouches where the danger lies below 0.
    ai::BAPAComponentSoldierPose policy(ai::SPStanding, ai::SPLying, 1.0f, ai::SPCrouching, 0.0f, 10.0f);
    // Read back because of the draw: for the given 1 it lies above 1 and at most at 6, so the 1000
    // used below exceeds it in any case.
    const float threshold = policy.getFireObjectsThreshold();
    EXPECT_EQ(policy.getCurrentPose(), ai::SPStanding);
    // The first call decides whatever the time.
    EXPECT_EQ(policy.computeCurrentPose(0.0f, -0.5f, -1.0e30f, here), ai::SPCrouching);
    EXPECT_EQ(policy.computeCurrentPose(0.0f, 0.5f, 0.0f, here), ai::SPStanding);
    // 9.9 s later heavy fire changes nothing yet; at 10 s it decides again.
    EXPECT_EQ(policy.computeCurrentPose(1000.0f, 0.5f, 9.9f, here), ai::SPStanding);
    EXPECT_EQ(policy.getCurrentPose(), ai::SPStanding);
    // Exactly 10 s after the decision at 0 is enough. The call at 9.9 must not restart the wait,
    // or this one would come after 0.1 s and still answer standing.
    EXPECT_EQ(policy.computeCurrentPose(1000.0f, 0.5f, 10.0f, here), ai::SPLying);
    // Equal to a threshold does not count.
    EXPECT_EQ(policy.computeCurrentPose(threshold, 0.0f, 20.0f, here), ai::SPStanding);
    // The next float above the threshold already counts as fire. The calls are 10 s apart so that
    // each one decides; sooner, the previous pose would be passed back.
    EXPECT_EQ(policy.computeCurrentPose(std::nextafter(threshold, 1e9f), 0.0f, 30.0f, here), ai::SPLying);
    EXPECT_EQ(policy.computeCurrentPose(0.0f, std::nextafter(0.0f, -1.0f), 40.0f, here), ai::SPCrouching);
}

TEST_F(PosePolicy, WaterStandsTheSoldierUpOrLetsItOnlyCrouch) {
    // Chosen is the pose the policy would take on land, taken the one after the water has its say.
    // Deeper than 0.4 stands the soldier up; in shallower water a lying soldier crouches and the
    // other poses stay; at 0 or below nothing changes.
    const struct {
        float depth;
        ai::SoldierPose chosen, taken;
    } cases[] = {
        {0.5f, ai::SPLying, ai::SPStanding},    {0.5f, ai::SPCrouching, ai::SPStanding},
        {0.41f, ai::SPLying, ai::SPStanding},   {0.4f, ai::SPLying, ai::SPCrouching},
        {0.3f, ai::SPLying, ai::SPCrouching},   {0.3f, ai::SPCrouching, ai::SPCrouching},
        {0.3f, ai::SPStanding, ai::SPStanding}, {0.0f, ai::SPLying, ai::SPLying},
        {-2.0f, ai::SPLying, ai::SPLying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.chosen);
        // In float, 10 + 0.4 is stored as about 10.3999996, so that row lies a hair below the
        // limit.
        pond.water = pond.ground + c.depth;
        ai::BAPAComponentSoldierPose policy(c.chosen, c.chosen, 2.0f, c.chosen, 0.0f, 5.0f);
        EXPECT_EQ(policy.computeCurrentPose(0.0f, 0.0f, 0.0f, here), c.taken);
        EXPECT_EQ(policy.getCurrentPose(), c.taken);
    }
}

TEST_F(PosePolicy, ThresholdsAsConstructedAndAsSet) {
    // The constructor holds the danger threshold to -1 to 1: 2.5 becomes 1 and, below, -7 becomes
    // -1. The setter stores what it is given, so 2.5 stays 2.5 there.
    ai::BAPAComponentSoldierPose high(ai::SPStanding, ai::SPLying, 1.0f, ai::SPCrouching, 2.5f, 10.0f);
    EXPECT_EQ(high.getControlThreshold(), 1.0f);
    ai::BAPAComponentSoldierPose low(ai::SPStanding, ai::SPLying, 1.0f, ai::SPCrouching, -7.0f, 10.0f);
    EXPECT_EQ(low.getControlThreshold(), -1.0f);
    high.setControlThreshold(2.5f);
    EXPECT_EQ(high.getControlThreshold(), 2.5f);
    high.setFireObjectsThreshold(3.0f);
    EXPECT_EQ(high.getFireObjectsThreshold(), 3.0f);
    high.setTimeDuration(-1.0f);
    EXPECT_EQ(high.getTimeDuration(), -1.0f);
    high.setNormalPose(ai::SPLying);
    high.setIncommingFirePose(ai::SPCrouching);
    high.setDangerPose(ai::SPStanding);
    EXPECT_EQ(high.getNormalPose(), ai::SPLying);
    EXPECT_EQ(high.getIncommingFirePose(), ai::SPCrouching);
    EXPECT_EQ(high.getDangerPose(), ai::SPStanding);
    EXPECT_EQ(high.getCurrentPose(), ai::SPStanding);  // only a decision changes it

    // One draw r: t + 5 t r.
    Rand.setSeed(Random::StartSeed);
    // A fresh Random starts in the state Rand was just seeded to, so its first draw is the r the
    // constructor will get.
    Random copy;
    const float r = copy.getUniform();
    ai::BAPAComponentSoldierPose drawn(ai::SPStanding, ai::SPLying, 3.0f, ai::SPCrouching, 0.0f, 10.0f);
    EXPECT_EQ(drawn.getFireObjectsThreshold(), 3.0f + 5.0f * 3.0f * r);
    // Equal states show that the constructor took exactly one draw; a second would shift the draws
    // of whatever uses Rand next.
    EXPECT_EQ(Rand.getState(), copy.getState());
}

TEST_F(PosePolicy, ThePoseStatementsForms) {
    korrin_test::AssertCapture capture;
    auto* run = new ai::BAPConTrue;
    auto* stop = new ai::BAPConFalse;
    ai::BAPASoldierPose one(ai::SPCrouching, new ai::BAPConTrue, 1);
    ai::BAPASoldierPose two(ai::SPLying, run, stop, 2);
    ai::BAPASoldierPose three(ai::SPStanding, ai::SPLying, 4, ai::SPCrouching, 1.5f, nullptr, nullptr, 3);
    for (const ai::BAPASoldierPose* pose : {&one, &two}) {
        // Rand is not seeded here, so only the range is tested: 2 + 5 × 2 × r, with r above 0 and
        // at most 1, gives more than 2 and up to 12.
        EXPECT_GT(pose->getFireObjectsThreshold(), 2.0f);
        EXPECT_LE(pose->getFireObjectsThreshold(), 12.0f);
        EXPECT_EQ(pose->getNormalPose(), pose->getIncommingFirePose());
        EXPECT_EQ(pose->getNormalPose(), pose->getDangerPose());
        EXPECT_EQ(pose->getControlThreshold(), 0.0f);
        EXPECT_EQ(pose->getTimeDuration(), 5.0f);
        // Bits 28 and 29: the statement claims both the lie and the crouch button, whichever pose
        // it is for.
        EXPECT_EQ(pose->getControls(), 0x30000000ull);
        EXPECT_EQ(pose->getControls(), 1ull << io::PILie | 1ull << io::PICrouch);
    }
    EXPECT_EQ(one.getBreakCondition(), nullptr);
    EXPECT_EQ(two.getRunCondition(), run);
    EXPECT_EQ(two.getBreakCondition(), stop);
    EXPECT_EQ(run->getOwner(), &two);
    EXPECT_EQ(three.getRunCondition(), nullptr);
    EXPECT_EQ(three.getIncommingFirePose(), ai::SPLying);
    EXPECT_GT(three.getFireObjectsThreshold(), 4.0f);
    EXPECT_LE(three.getFireObjectsThreshold(), 24.0f);
    EXPECT_EQ(three.getControlThreshold(), 1.0f);
    EXPECT_EQ(three.getTimeDuration(), 5.0f);
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace
