// A bot deciding and acting in a small world with an injected clock: behaviours of fixed urgencies
// weighed within a time budget, the winner's plan, a change of vehicle the game did not report, the
// controls the bot presses, its shot cycle, inclinations, spawning and the input that reaches its game
// player (the fixture: BotDecisionFixture.h).
#include <gtest/gtest.h>

#include "BotDecisionFixture.h"

namespace decision_test {

using Lists = std::vector<std::list<uint16_t>>;

TEST_F(World, ABudgetOfNothingUpdatesOneBehaviourFullyAndMovesTheRestForward) {
    struct Case {
        const char* name;
        unsigned char priorities[kSlots];
        std::vector<std::vector<bool>> calls;
        Lists after;
    };
    const Case cases[] = {
        // The first entry of list 0 only; the rest of list 0 waits untouched, lists 1 and 2 move up.
        {"from list 0", {0, 0, 1, 2}, {{true}, {}, {false}, {false}}, {{1, 2, 0}, {3}, {}}},
        // List 0 empty: the first entry of list 1, then every later list moves up one.
        {"from list 1", {1, 1, 2, 3}, {{true}, {false}, {false}, {false}}, {{1}, {2, 0}, {3}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai::BotMain& b = seatedBot();
        std::vector<std::unique_ptr<Fixed>> behaviours;
        for (unsigned i = 0; i < kSlots; ++i) {
            behaviours.push_back(std::make_unique<Fixed>(i, c.priorities[i], 1.0f + float(i)));
            b.addBehaviour(behaviours.back().get(), int(i));
        }
        korrin_test::AssertCapture capture;
        EXPECT_EQ(b.decisionMaking(0.0), 1);
        for (unsigned i = 0; i < kSlots; ++i) EXPECT_EQ(behaviours[i]->calls, c.calls[i]) << i;
        EXPECT_EQ(b.getPriorityLists(), c.after);
        bot.reset();
    }
}

TEST_F(World, AFullDecisionDropsRemovedBehavioursAndKeepsOrReplacesThePlan) {
    ai::BotMain& b = seatedBot();
    // Behaviour 1 wins and damps behaviour 2 while it is active.
    float inhibitors[kSlots] = {1.0f, 1.0f, 0.5f, 1.0f};
    Fixed idle(0, 0, 0.2f), winner(1, 0, 0.9f, inhibitors), other(2, 0, 0.5f), last(3, 0, 0.1f);
    for (Fixed* f : {&idle, &winner, &other, &last}) b.addBehaviour(f, f->getId());
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(b.getActiveBehaviour(), &winner);
    EXPECT_EQ(b.getMemory()->getTime(), 100.0);
    ai::BotScript* plan = b.getPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan, winner.made);
    EXPECT_EQ(plan->getOwner(), &b);
    EXPECT_TRUE(b.hasPlan());
    EXPECT_FALSE(b.hasDefaultPlan());
    // The same plan again: no control reset. The active behaviour damps the others.
    fillInputs(1.0f);
    clock.game = 101.0f;
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(b.getPlan(), plan);
    EXPECT_EQ(input(io::PIFire), 1.0f);
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.25f);
    // A new plan replaces the old one (back to its pool) and releases the controls.
    const unsigned freeResets = ai::BAPAResetControls::s_pool.countFree();
    winner.keeps = false;
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_NE(b.getPlan(), nullptr);
    EXPECT_EQ(b.getPlan(), winner.made);
    EXPECT_EQ(input(io::PIFire), 0.0f);
    EXPECT_EQ(input(io::PIYaw), 0.0f);
    EXPECT_EQ(ai::BAPAResetControls::s_pool.countFree(), freeResets);
    // The winner removed: its entry leaves its list when reached, and its inhibitors no longer
    // apply though its id is still the last chosen.
    b.removeBehaviour(&winner);
    winner.calls.clear();
    korrin_test::AssertCapture capture;
    EXPECT_EQ(b.decisionMaking(1e9), 3);
    EXPECT_TRUE(winner.calls.empty());
    EXPECT_EQ(b.getPriorityLists(), (Lists{{0, 2, 3}}));
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.5f);
    EXPECT_EQ(b.getActiveBehaviour(), &other);
    EXPECT_TRUE(capture.get().empty());
}

// A behaviour the bot comes to weigh 0 (an admin's modifier, say) is no longer asked at its
// decisions: the urgency it rated before goes, and the choice falls to another.
TEST_F(World, ABehaviourWeighedZeroNoLongerCountsWhatItRatedBefore) {
    ai::BotMain& b = seatedBot();
    Fixed idle(0, 0, 0.2f), fire(1, 0, 0.9f);
    b.addBehaviour(&idle, 0);
    b.addBehaviour(&fire, 1);
    float weights[kSlots] = {1.0f, 1.0f, 1.0f, 1.0f};
    b.setPersonality(weights);
    b.calculateMods();
    b.decisionMaking(1e9);
    ASSERT_EQ(b.getActiveBehaviour(), &fire);
    weights[1] = 0.0f;
    b.calculateMods();
    EXPECT_EQ(fire.getUrgency(&b), 0.0f);
    fire.calls.clear();
    b.decisionMaking(1e9);
    EXPECT_TRUE(fire.calls.empty());
    EXPECT_EQ(b.getActiveBehaviour(), &idle);
    b.setPersonality(nullptr);
    b.calculateMods();
}

// With steady targets the choice stands while every urgency stays within 0.87 to 1.15 of its value
// at the last choice; the current behaviour's inhibitors and urge curve weigh the others and itself.
TEST_F(World, TheChoiceHoldsInsideTheBandAndFollowsInhibitorsAndCurves) {
    {
        ai::BotMain& b = seatedBot();
        float rowA[kSlots] = {1.0f, 1.0f, 1.0f, 1.0f};
        Fixed a(0, 0, 1.0f, rowA), other(1, 0, 0.95f);
        a.steady = other.steady = true;
        b.addBehaviour(&a, 0);
        b.addBehaviour(&other, 1);
        b.decisionMaking(1e9);
        ASSERT_EQ(b.getActiveBehaviour(), &a);
        EXPECT_FLOAT_EQ(a.getUrgency(&b), 1.0f);  // no curve: the weight stays whole
        other.urgency = 1.09f;                    // 1.147 of its value at the choice
        b.decisionMaking(1e9);
        EXPECT_EQ(b.getActiveBehaviour(), &a);
        other.urgency = 1.1f;  // 1.158
        b.decisionMaking(1e9);
        EXPECT_EQ(b.getActiveBehaviour(), &other);
        other.urgency = 0.5f;  // far below: a new choice, and A is back
        b.decisionMaking(1e9);
        ASSERT_EQ(b.getActiveBehaviour(), &a);
        // A's row silences B: B is not asked and keeps what it stored.
        rowA[1] = 0.0f;
        other.urgency = 5.0f;
        other.calls.clear();
        b.decisionMaking(1e9);
        EXPECT_TRUE(other.calls.empty());
        EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.5f);
        EXPECT_EQ(b.getActiveBehaviour(), &a);
    }
    ai::UCConstant half(0.5f);
    ai::BotMain& b = seatedBot();
    Fixed a(0, 0, 1.0f, nullptr, &half), other(1, 0, 0.2f);
    a.steady = other.steady = true;
    b.addBehaviour(&a, 0);
    b.addBehaviour(&other, 1);
    b.decisionMaking(1e9);
    ASSERT_EQ(b.getActiveBehaviour(), &a);
    EXPECT_FLOAT_EQ(a.getUrgency(&b), 1.0f);  // chosen after this pass: the curve did not apply yet
    clock.game += 1.0f;
    b.decisionMaking(1e9);
    EXPECT_FLOAT_EQ(a.getUrgency(&b), 0.5f);
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.2f);
}

TEST_F(World, AnUnreportedChangeOfVehicleParksTheBotUntilTheGameReportsIt) {
    Thing soldier, plane;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 50.0f, 0.0f));
    for (unsigned i = 0; i < kSlots; ++i) settings.addBehaviour(0, int(i), new Fixed(i, 0, 1.0f + float(i)));
    ai::BotMain& b = makeBot();
    enter(soldier);
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_TRUE(commander.told.empty());
    unsigned freeTriggers = 0;
    // The player now controls the plane, but the game has not said so.
    player.control(&plane);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(b.decisionMaking(1e9), 0);
        auto* waiting = dynamic_cast<ai::BAPATrigger*>(b.getPlan());
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->getButton(), io::PIMenuSelect1);
        EXPECT_EQ(waiting->getControls(), 0x4000u);
        EXPECT_EQ(waiting->getCreatorId(), -1);
        EXPECT_EQ(waiting->getOwner(), &b);
        EXPECT_NE(dynamic_cast<ai::BAPConTrue*>(waiting->getStartCondition()), nullptr);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(waiting->getAbortCondition()), nullptr);
        EXPECT_EQ(b.getCurrentEquipment(), 0xFFFFFFFFu);
        EXPECT_TRUE(b.getEquipmentUpdatePending());
        // Each round's waiting plan replaces the last one.
        if (round == 0) freeTriggers = ai::BAPATrigger::s_pool.countFree();
        EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers);
    }
    EXPECT_TRUE(commander.told.empty());
    // The game reports the change: the owed re-equipping runs and the commander hears of it.
    enter(plane);
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(commander.told, std::vector<int>{2});
    EXPECT_FALSE(b.getEquipmentUpdatePending());
    EXPECT_EQ(b.getCurrentEquipment(), plane.getAIObject()->getInformation(kSide));
    EXPECT_EQ(dynamic_cast<ai::BAPATrigger*>(b.getPlan()), nullptr);
    EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers + 1);
    EXPECT_FALSE(b.getUpdateCurrentEquipment());
}

TEST_F(World, PlanExecutionRunsTheDefaultPlanAndOpensTheParachuteHighUp) {
    Thing high, low, plane, bare;
    give(high, ai::ITSoldier, Pos3(0.0f, 6.0f, 0.0f));
    give(low, ai::ITSoldier, Pos3(0.0f, 5.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 80.0f, 0.0f));
    give(bare, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f), false);
    settings.addBehaviour(0, 0, new ai::BBIdle(0, 0, new ai::BBPIdleInfantery(0), nullptr, nullptr));
    settings.setDefaultBehaviour(0, 0);
    ai::BotMain& b = makeBot();
    struct Case {
        Thing* object;
        float before, after;
    };
    const Case cases[] = {{&high, 0.0f, 1.0f}, {&low, 0.5f, 0.5f}, {&plane, 0.5f, 0.0f}};
    for (const Case& c : cases) {
        enter(*c.object);
        fillInputs(1.0f);
        b.getPlayerInput()->mValues[io::PIMenuSelect9] = c.before;
        // The idle plan releases the controls in its first step and goes on.
        EXPECT_TRUE(b.planExecution(0.0));
        EXPECT_TRUE(b.hasDefaultPlan());
        EXPECT_TRUE(b.hasPlan());
        EXPECT_FALSE(b.getPlanLock());
        EXPECT_EQ(input(io::PIMenuSelect9), c.after);
        EXPECT_EQ(input(io::PIFire), 0.0f);
    }
    // It keeps releasing them, step after step, as the same plan.
    ai::BotScript* idling = b.getPlan();
    ASSERT_NE(idling, nullptr);
    for (int step = 0; step < 3; ++step) {
        fillInputs(1.0f);
        EXPECT_TRUE(b.planExecution(0.0));
        EXPECT_EQ(b.getPlan(), idling);
        EXPECT_EQ(input(io::PIFire), 0.0f);
    }
    EXPECT_TRUE(b.hasDefaultPlan());
    // Equipment without a unit plug-in: no plan, false, nothing reported.
    enter(bare);
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_TRUE(capture.get().empty());
    // No equipment at all: reported.
    b.setCurrentEquipment(0xFFFFFFFFu);
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(capture.expressions(), "botEquipment|Equipment missing;");
}

TEST_F(World, AMissingDefaultBehaviourIsReported) {
    Thing soldier;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    ai::BotMain& b = makeBot();
    enter(soldier);
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "defaultBehaviour|;");
}

TEST_F(World, APassedShotCompletesTheMissAndTheChangeTargetIsCleared) {
    Tracker tracker;
    Thing soldier;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f), false);
    ai::BotMain& b = makeBot();
    enter(soldier);
    b.setChangeTarget(44);
    b.scoutInterrupt();
    EXPECT_TRUE(b.getIsScouting());
    tracker.passed = true;
    b.planExecution(0.0);
    EXPECT_EQ(b.getChangeTarget(), 0xFFFFFFFFu);
    EXPECT_FALSE(b.getIsScouting());
    const ai::FireCorrectionData& record = *b.getFireCorrectionData();
    EXPECT_TRUE(record.mayFire && record.missPending && record.passedPoint);
    EXPECT_EQ(record.pointBefore.x, 1.0f);
    EXPECT_EQ(record.pointAfter.x, 2.0f);
    EXPECT_EQ(record.targetPoint.x, 3.0f);
    EXPECT_EQ(record.maxHeight, 12.0f);
    EXPECT_EQ(tracker.removed, std::vector<int>{2});
}

TEST_F(World, AnOrderWhileNotTakingOrdersChangesNothing) {
    float factors[kSlots] = {3.0f, 3.0f, 3.0f, 3.0f};
    ai::BotOrder order{factors, 2};
    ai::BotMain& b = makeBot();
    float* before = b.getCurrentOrders();
    korrin_test::takeChannelText(channels);
    EXPECT_FALSE(b.recieveOrder(&order));
    std::list<unsigned int> objects{5};
    EXPECT_FALSE(b.recieveOrder(&order, objects));
    EXPECT_EQ(b.getCurrentOrders(), before);
    EXPECT_EQ(b.getOrderedBehaviour(), 255);
    EXPECT_TRUE(b.getOrderedObjects().empty());
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 1.0f);
    EXPECT_EQ(korrin_test::takeChannelText(channels), "");
    // Taking orders, but the orders' factors count only while it does.
    b.setTakingOrders(true);
    EXPECT_TRUE(b.recieveOrder(&order, objects));
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 3.0f);
    // The form with objects reports the order as the plain form does.
    EXPECT_NE(korrin_test::takeChannelText(channels).find(" recieved new order for behaviour 2."), std::string::npos);
    EXPECT_TRUE(b.isOrderedObject(5, nullptr) == false);
    b.setTakingOrders(false);
    b.calculateMods();
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 1.0f);
}

TEST_F(World, ControlsAreReleasedByEquipmentAndLife) {
    Thing soldier, plane;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 80.0f, 0.0f));
    ai::BotMain& b = makeBot();
    struct Case {
        Thing* object;
        bool alive;
        bool movement, aim, actions;
        float throttle, crouch, lie;
    };
    const Case cases[] = {
        {&plane, true, true, false, false, 1.0f, 1.0f, 1.0f},     // an aircraft keeps its throttle
        {&soldier, true, true, false, false, 0.0f, 1.0f, 1.0f},   // on foot it does not
        {&soldier, true, false, false, true, 1.0f, 1.0f, 1.0f},   // a living soldier keeps its pose keys
        {&soldier, false, false, false, true, 1.0f, 0.0f, 0.0f},  // a dead one does not
    };
    for (const Case& c : cases) {
        enter(*c.object);
        player.setIsAlive(c.alive);
        fillInputs(1.0f);
        b.resetAllControls(c.movement, c.aim, c.actions);
        EXPECT_EQ(input(io::PIThrottle), c.throttle);
        EXPECT_EQ(input(io::PICrouch), c.crouch);
        EXPECT_EQ(input(io::PILie), c.lie);
        EXPECT_EQ(input(io::PIMouseLookX), 1.0f);
        player.setIsAlive(true);
    }
}

TEST_F(World, TheShotCycleTracksOneShotAtATime) {
    Tracker tracker;
    ai::BotMain& b = makeBot();
    ai::FireCorrectionData& record = *b.getFireCorrectionData();
    // A new target resets the record and drops the tracked projectile; the same one changes nothing.
    b.setFiringTarget(9);
    EXPECT_EQ(b.getFiringTargetTime(), 100.0f);
    EXPECT_EQ(tracker.removed, std::vector<int>{2});
    clock.game = 101.0f;
    b.setFiringTarget(9);
    EXPECT_EQ(b.getFiringTargetTime(), 100.0f);
    EXPECT_EQ(tracker.removed.size(), 1u);
    // Two shots without an outcome: only the first is tracked.
    bool tracked = false;
    b.event_firing(tracked, 7, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(tracked);
    EXPECT_TRUE(record.shotFired);
    EXPECT_FALSE(record.mayFire);
    EXPECT_EQ(record.lastProjectile, 7u);
    EXPECT_EQ(record.firingPosition.y, 2.0f);
    EXPECT_EQ(b.getTimeOfLastFire(), 101.0f);
    b.event_firing(tracked, 8, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tracked);
    EXPECT_FALSE(record.shotFired);
    EXPECT_EQ(record.lastProjectile, 7u);
    // Outcomes of other shots are ignored; the tracked shot's miss is recorded.
    b.event_shotMissed(8, Vec3(5.0f, 0.0f, 0.0f));
    b.event_shotTimeOut(8);
    EXPECT_FALSE(record.missPending);
    EXPECT_EQ(tracker.removed.size(), 1u);
    clock.game = 102.0f;
    b.event_shotMissed(7, Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(record.missPending && record.mayFire);
    EXPECT_FALSE(record.hit);
    EXPECT_FALSE(record.passedPoint);
    EXPECT_EQ(record.missPosition.x, 5.0f);
    EXPECT_EQ(record.missTime, 102.0f);
    EXPECT_EQ(record.pointAfter.x, 2.0f);
    EXPECT_EQ(tracker.removed.size(), 2u);
    // While the miss is pending, no shot is tracked.
    b.event_firing(tracked, 9, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tracked);
    // A hit on the target object counts whatever the shot id; another object is a miss.
    Thing target, other;
    record.target = &target;
    b.event_shotHit(12345, &target, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(record.hit && record.mayFire);
    EXPECT_FALSE(record.missPending);
    b.event_firing(tracked, 10, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(tracked);
    b.event_shotHit(10, &other, Vec3(6.0f, 0.0f, 0.0f));
    EXPECT_FALSE(record.hit);
    EXPECT_TRUE(record.missPending);
    EXPECT_EQ(record.missPosition.x, 6.0f);
    // A time-out of the tracked shot drops its projectile.
    b.event_shotTimeOut(10);
    EXPECT_EQ(tracker.removed.size(), 4u);
}

TEST_F(World, FireAttackersInclinationsAndRequests) {
    Thing soldier, tank;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(tank, ai::ITNaval, Pos3(0.0f, 0.0f, 0.0f));
    ai::BotMain& b = makeBot();
    // Fire at the bot is queued for the memory, which owns the records; attackers answer their
    // time of fire.
    auto* fire = new ai::FireObject(Pos3(0.0f, 0.0f, 0.0f), Pos3(1.0f, 0.0f, 0.0f), nullptr, true, 42.0f, 1.0f);
    b.event_projectile(fire, 17);
    b.event_projectile(new ai::FireObject(*fire), 0xFFFFFFFFu);
    ASSERT_EQ(b.getIncommingFire().size(), 2u);
    EXPECT_EQ(b.getIncommingFire().front().second, 17u);
    float time = 0.0f;
    EXPECT_FALSE(b.isAttacking(17, time));
    EXPECT_EQ(time, -1000.0f);
    b.getAttackers()[17] = fire;
    EXPECT_TRUE(b.isAttacking(17, time));
    EXPECT_EQ(time, 42.0f);
    b.getAttackers().clear();
    // Inclinations: the sums start at 1.0 and enter at a fifth per decision.
    b.stepMoveInclination();
    EXPECT_FLOAT_EQ(b.getMoveInclination(), 0.2f);
    b.addToMoveInclination(2.0f);
    b.stepMoveInclination();
    EXPECT_FLOAT_EQ(b.getMoveInclination(), 0.56f);
    EXPECT_EQ(b.getMoveInclinationSum(), 0.0f);
    b.addToFireInclination(4.0f);
    b.stepFireInclination();
    EXPECT_FLOAT_EQ(b.getFireInclination(), 1.0f);
    b.clearFireInclination();
    EXPECT_EQ(b.getFireInclination(), 0.0f);
    // Airborne only in an aircraft.
    enter(soldier);
    b.event_airborn();
    EXPECT_FALSE(b.isAirBorn());
    // A teammate may ask for the bot's vehicle, never for its soldier, and no foe may.
    Player mate(8), foe(9);
    mate.setTeam(kSide);
    foe.setTeam(2);
    b.playerRequestPlayerControlObject(&mate);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    enter(tank);
    b.playerRequestPlayerControlObject(&foe);
    b.playerRequestPlayerControlObject(nullptr);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    b.playerRequestPlayerControlObject(&mate);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), tank.getAIObject()->getInformation(kSide));
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObjectTime(), 100.0f);
    b.resetPlayerControlObject();
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObjectTime(), -1000.0f);
    // Spawning goes through the game player.
    b.setSpawnTarget(3, 4);
    EXPECT_EQ(player.getSpawnGroup(), 3);
    EXPECT_EQ(player.getKit(), 4);
    int group = 0, kit = 0;
    b.getSpawnTarget(group, kit);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(kit, 4);
    EXPECT_EQ(b.setSpawnCoord(Vec3(1.0f, 2.0f, 3.0f)).z, 3.0f);
    EXPECT_EQ(b.getSpawnCoord().y, 2.0f);
    // The plan debugger comes and goes.
    b.enableBotScriptDebugger(true);
    ai::BotScriptDebugger* debugger = b.getDebugger();
    EXPECT_NE(debugger, nullptr);
    b.enableBotScriptDebugger(true);
    EXPECT_EQ(b.getDebugger(), debugger);
    b.enableBotScriptDebugger(false);
    EXPECT_EQ(b.getDebugger(), nullptr);
    // A reset deletes the fire records the bot was told of, and the attackers pointing into them.
    ASSERT_EQ(b.getIncommingFire().size(), 2u);
    b.getAttackers()[17] = b.getIncommingFire().front().first;
    b.reset();
    EXPECT_TRUE(b.getIncommingFire().empty());
    EXPECT_FALSE(b.isAttacking(17, time));
}

TEST_F(World, JustSpawnedReportsWhileDeadAndOnceAfterRespawn) {
    ai::BotMain& b = makeBot();
    std::string seen;
    for (bool alive : {true, true, false, false, true, true}) {
        player.setIsAlive(alive);
        seen += b.isJustSpawned() ? '1' : '0';
    }
    EXPECT_EQ(seen, "001110");
}

TEST_F(World, TheInputRecordReachesTheGamePlayerAsActions) {
    ai::BotMain& b = makeBot();
    io::PlayerInput& record = *b.getPlayerInput();
    record.mValues[io::PIFire] = 1.0f;
    record.mValues[io::PIReload] = 1.0f;
    record.mValues[io::PIYaw] = 16.0f;
    // Out of time: the one-shot actions are dropped before the input is handed on.
    b.updatePlayerAction(true);
    b.updatePlayerAction(false);
    vosk::qv::ActionBuffer* buffer = player.getActionBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->size(), 2);
    const vosk::qv::PlayerAction& dropped = buffer->getActions().front().action;
    EXPECT_EQ(dropped.axes[io::PIYaw], 4095);
    for (int axis = 1; axis < vosk::qv::PlayerAction::kNumAxes; ++axis) EXPECT_EQ(dropped.axes[axis], 2047) << axis;
    EXPECT_EQ(dropped.buttons, 0u);
    record.mValues[io::PIFire] = 1.0f;
    record.mValues[io::PIReload] = 1.0f;
    record.mValues[io::PICrouch] = 1.0f;
    b.updatePlayerAction(false);
    const vosk::qv::PlayerAction& sent = buffer->getActions().back().action;
    EXPECT_EQ(sent.buttons, (1u << (io::PIFire - 8)) | (1u << (io::PIReload - 8)) | (1u << (io::PICrouch - 8)));
}

}  // namespace decision_test
