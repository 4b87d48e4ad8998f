// Statements that act on the bot's state rather than steer it, for a bot in a vehicle of the test's
// making: switching the vehicle's physics, and sensing at once when the plan asks.
#include <gtest/gtest.h>

#include "AIBotActionPlan/Actions/BAPAPhysicsEnable.h"
#include "AIBotActionPlan/Actions/BAPASense.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIPlanInterpreter/Main/Entries/EntrySense.h"
#include "VehicleFixture.h"

namespace vehicle_test {
namespace {

struct BotState : VehicleFixture {
    BotState() { bot.setSide(1); }
};

// The physics switch wakes or stills the vehicle only when its physics is not as wanted (a node
// awake for a few more frames keeps that count: nothing was called); it always ends, done.
TEST_F(BotState, ThePhysicsSwitchChangesOnlyPhysicsThatIsNotAsWanted) {
    const struct {
        int sleepinessBefore;
        bool enable;
        int sleepinessAfter;
    } cases[] = {
        {3, true, 3},     // on already: nothing is called
        {0, true, 100},   // asleep: woken
        {3, false, -1},   // on: put to sleep until woken
        {-1, false, -1},  // off already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sleepinessBefore << (c.enable ? " enable" : " disable"));
        motion.setSleepiness(c.sleepinessBefore);
        ai::BAPAPhysicsEnable physics(c.enable);
        EXPECT_EQ(physics.getId(), ai::BAPSTPhysicsEnable);
        EXPECT_TRUE(physics.hasDefault());
        EXPECT_EQ(physics.getControls(), 0u);
        bool success = false, finished = false;
        EXPECT_TRUE(physics.execute(&bot, success, finished));
        EXPECT_TRUE(success);
        EXPECT_TRUE(finished);
        EXPECT_EQ(motion.getSleepiness(), c.sleepinessAfter);
    }
    // Equipment the bot has no record of is left alone, done.
    bot.setCurrentEquipment(0xFFFFFFFFu);
    ai::BAPAPhysicsEnable physics(true);
    bool success = false, finished = false;
    EXPECT_TRUE(physics.execute(&bot, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(capture.expressions(), "");
}

// The sense entry makes the bot sense in the step its start condition holds (its inverse attention
// 0, read by its watching) and ends; an abort ends it first, and otherwise it waits. Run without the
// entry the statement fails.
TEST_F(BotState, ASenseStatementMakesTheBotSenseInTheStepItsStartHolds) {
    ai::EntrySense entry;
    EXPECT_EQ(entry.getTargetId(), ai::BAPSTSense);
    const struct {
        bool start, abort;
        bool finished;
        float attention;
    } cases[] = {
        {true, false, true, 0.0f},
        {false, false, false, 1.0f},
        {true, true, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << c.abort);
        bot.setInvAttention(1.0f);
        auto condition = [](bool holds) -> ai::BAPCondition* {
            if (holds) return new ai::BAPConTrue;
            return new ai::BAPConFalse;
        };
        ai::BAPASense sense(condition(c.start), condition(c.abort), 3);
        const Flags f = run(entry, sense);
        EXPECT_TRUE(f.result);
        EXPECT_TRUE(f.success);
        EXPECT_EQ(f.finished, c.finished);
        EXPECT_EQ(bot.getInvAttention(), c.attention);
    }
    ai::BAPASense alone(new ai::BAPConTrue, new ai::BAPConFalse, 3);
    bool success = true, finished = false;
    EXPECT_FALSE(alone.execute(&bot, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace
}  // namespace vehicle_test
