// A bot walking its route, the soldier's waypoint plans (walk, patrol, follow) and the move-to
// ratings (the fixture: BotPathFixture.h).
#include <gtest/gtest.h>

#include "BotPathFixture.h"

namespace bot_path_test {

// ---- walking the route ------------------------------------------------------------------------------

// The soldier of the walk below: it turns by the look input and walks 0.2 a step at full throttle.
void stepSoldier(Body& soldier, const vosk::zarn::io::PlayerInput& input, float& yaw) {
    using namespace vosk::zarn::io;
    yaw += 0.3f * input.mValues[PIMouseLookX];
    vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
    // The nose points along (sin yaw, cos yaw) in x and z, so yaw 0 faces +z and a positive look
    // input turns the soldier towards +x.
    m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
    const Pos3& at = soldier.getAbsolutePosition();
    const float stride = 0.2f * input.mValues[PIThrottle];
    // The stride follows the facing just computed, so a step turns first and walks second. At yaw
    // 0 and full throttle it adds 0.2 to z and nothing to x. The height is carried over unchanged.
    m[12] = at.x + stride * m[8], m[13] = at.y, m[14] = at.z + stride * m[10];
    soldier.setAbsoluteTransformation(m);
}

// A bot that looks through its soldier's eyes.
struct ViewingBot final : ai::BotMain {
    // The bot keeps only a reference to the body, so the body has to outlive it. The view is read
    // from the body at each call, which lets a step of the soldier show in the next steering
    // decision.
    ViewingBot(Body& body)
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr),
          body(body) {}
    vosk::zarn::Mat4 getCameraTransformation() override { return body.getAbsoluteTransformation(); }
    Body& body;
};

// The test plays the parts around the bot by hand: it rates the behaviour, takes the plan, then
// runs path-finding, the plan's entry and the soldier's body in turn until the entry reports the
// end.
TEST_F(BotPaths, ASoldierOrderedToAPointWalksThereAndItsMoveBehaviourEnds) {
    bot = std::make_unique<ViewingBot>(soldier);
    bot->setCurrentEquipment(objects.front()->getInformation(1));
    lastMobile->maxSpeed = 6.0f;  // the wanted throttle: full
    ai::AISettings settings;
    settings.setMaxNBots(4);
    auto* generator = new ai::BBPGotoWaypointSoldier(1);
    ai::BBMoveTo moveTo(1, 0, generator, {}, nullptr, nullptr);
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
    // The rating has to come before the plan is asked for: a positive one leaves the generator
    // initiated, which the next line checks.
    EXPECT_GT(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_TRUE(generator->isInitiated(bot.get()));
    ai::BotScript* root = moveTo.generatePlan(bot.get());
    ASSERT_NE(root, nullptr);
    // The behaviour is made the owner of the plan before the bot takes it up.
    root->switchOwner(&moveTo, bot.get());
    bot->setPlan(root);
    // Standing up comes first; the entry carries out the walk after it.
    auto* serial = dynamic_cast<ai::BAPCombinerSerial*>(dynamic_cast<ai::BAPIWMoveTo&>(*root).getStatement());
    ASSERT_NE(serial, nullptr);
    ai::BotScript* plan = serial->getStatements().back();
    ASSERT_EQ(dynamic_cast<ai::BAPStatement*>(plan)->getId(), ai::BAPSTMoveTo);
    // The walk searches its route as the bot manager's path-finding stage does.
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
    // The route's goal radius is 5 although the list was given 3. The distance check after the
    // walk uses the 5.
    EXPECT_EQ(bot->getPath(0).mGoalRadius, 5.0f);
    ai::EntryInfanteryMoveTo entry;
    float yaw = 0.0f;
    bool success = false, finished = false;
    int steps = 0;
    // The limit of 2000 only stops a walk that never ends. The real bound is the 400 checked
    // afterwards, which at 0.2 a step allows at most 80 units of travel.
    for (; steps < 2000 && !finished; ++steps) {
        // The order within a step matters: the route is brought up to date, the entry turns it
        // into player input, and the body then moves by that input. Moving first would apply the
        // input of the step before.
        bot->updatePathfinding(1.0, notFinished, nullptr);
        // Set again at every step, so that the check after the entry speaks for this step alone.
        success = true;
        entry.execute(plan, bot.get(), success, finished);
        ASSERT_TRUE(success) << steps;
        if (steps == 5) {
            EXPECT_EQ(bot->getPlayerInput()->mValues[vosk::zarn::io::PIThrottle], 1.0f);
            EXPECT_GT(bot->getPlayerInput()->mValues[vosk::zarn::io::PIMouseLookX], 0.0f);  // the goal lies right
        }
        // This also runs in the step that finishes. The throttle is 0 by then, as checked below,
        // so the soldier stays where the entry ended the walk.
        stepSoldier(soldier, *bot->getPlayerInput(), yaw);
    }
    EXPECT_TRUE(finished);
    EXPECT_LT(steps, 400);
    const Pos3& at = soldier.getAbsolutePosition();
    EXPECT_LT(std::hypot(at.x - goal.x, at.z - goal.z), 5.0f);
    EXPECT_EQ(bot->getPlayerInput()->mValues[vosk::zarn::io::PIThrottle], 0.0f);
    EXPECT_TRUE(bot->reachedEndOfPath());
    // There, the list is done and the behaviour gives way.
    EXPECT_EQ(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the soldier's waypoint plans ------------------------------------------------------------------

// A bot whose plan counts as valid while it holds one, as after its decision took it up.
struct PlanHoldingBot final : ai::BotMain {
    using BotMain::BotMain;
    bool hasPlan() override { return getPlan() != nullptr; }
};

// The generator's plans for the fixture's soldier, as the move-to behaviour asks for them.
struct SoldierPlans : BotPaths {
    SoldierPlans() {
        bot = std::make_unique<PlanHoldingBot>(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                               new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(objects.front()->getInformation(1));
        // No behaviour rates this generator, so the fixture initiates it itself; the tests can
        // then ask it for plans directly.
        generator.init(bot.get());
    }
    // The body runs before the members are destroyed, so the generator is still whole for both
    // calls. It is let go first and asked for a plan once more after that.
    ~SoldierPlans() override {
        generator.unInit(bot.get());
        generator.createPlan(bot.get());
    }
    // The generator's plan becomes the bot's, still the generator's own.
    ai::BotScript* plan() {
        // Whatever the generator answers becomes the bot's plan, null included. A test that must
        // tell the answer from the plan the bot already holds has to call createPlan directly.
        ai::BotScript* made = generator.createPlan(bot.get());
        bot->setPlan(made);
        return made;
    }
    // Each call gives the bot a new list, even for the same goal, and a new list counts as
    // changed. To ask again about an unchanged list, call plan() instead.
    ai::BotScript* moveTo(const Pos3& goal, float radius = 3.0f) {
        bot->setWaypoints(new ai::WPMoveTo(radius, 1, std::list<Pos3>{goal}, -1));
        return plan();
    }
    // A null root or a root of another type gives null, so callers can pass on a plan that was
    // never made.
    static ai::BAPStatement* under(ai::BotScript* root) {
        auto* wrapper = dynamic_cast<ai::BAPIWMoveTo*>(root);
        return wrapper != nullptr ? wrapper->getStatement() : nullptr;
    }
    // The statement after standing up, checking that standing up comes first.
    template <class Move>
    static Move* move(ai::BotScript* root) {
        // A null from under() passes through the cast and is caught by the next line.
        auto* serial = dynamic_cast<ai::BAPCombinerSerial*>(under(root));
        if (serial == nullptr || serial->getStatements().size() != 2) return nullptr;
        auto* pose = dynamic_cast<ai::BAPASoldierPose*>(serial->getStatements().front());
        // The pose has to be standing and its run condition the constant true one; otherwise the
        // plan counts as malformed and the caller gets null.
        if (pose == nullptr || pose->getNormalPose() != ai::SPStanding ||
            dynamic_cast<ai::BAPConTrue*>(pose->getRunCondition()) == nullptr)
            return nullptr;
        // Null as well when the second statement is of another kind, for example a follow where a
        // walk was asked for.
        return dynamic_cast<Move*>(serial->getStatements().back());
    }

    // Declared ahead of the generator, so the limit of four bots is set before the generator is
    // built and the settings outlive it.
    struct FourBots : ai::AISettings {
        FourBots() { setMaxNBots(4); }
    } settings;
    // The 3 is the id that the generated statements carry as their creator.
    ai::BBPGotoWaypointSoldier generator{3};
};

TEST_F(SoldierPlans, AWalkStandsUpThenMovesToTheGoalWithinTheListRadiusAndIsKeptWhileTheListIsUnchanged) {
    lastMobile->maxSpeed = 2.5f;
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    ai::BotScript* first = moveTo(goal, 6.0f);
    auto* walk = move<ai::BAPAMoveToFinding>(first);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().x, 130.0f);
    EXPECT_EQ(walk->getRadius(), 6.0f);
    EXPECT_EQ(walk->getMaxSpeed(), 2.5f);
    EXPECT_EQ(walk->getMaxArriveSpeed(), 2.5f);
    EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(walk->getBreakCondition()), nullptr);
    EXPECT_EQ(walk->getCreatorId(), 3);
    EXPECT_EQ(first->getOwner(), &generator);
    // The first call after a fresh plan clears the list's flag; later ones build nothing.
    EXPECT_TRUE(bot->getWaypoints()->getGoalChanged());
    EXPECT_EQ(plan(), first);
    EXPECT_FALSE(bot->getWaypoints()->getGoalChanged());
    // An equal pointer would not show a statement that was built and thrown away again; the count
    // of constructions does.
    const int made = ai::BAPStatement::news;
    EXPECT_EQ(plan(), first);
    EXPECT_EQ(ai::BAPStatement::news, made);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, AMovedGoalKeepsThePlanWithinFourTopSpeedsInThePlaneAndRebuildsItBeyond) {
    struct Case {
        float speed;
        Vec3 by;
        bool kept;
    };
    // At speed 2.5 the limit is 4 x 2.5 = 10: a shift of 10 keeps the plan and 10.01 does not. (6,
    // 8) is exactly 10 long in the plane, and 50 straight up counts as no shift. At speed 0 the
    // limit is 0, so only an unmoved goal keeps the plan.
    const Case cases[] = {
        {2.5f, Vec3(10.0f, 0.0f, 0.0f), true}, {2.5f, Vec3(10.01f, 0.0f, 0.0f), false},
        {2.5f, Vec3(6.0f, 0.0f, 8.0f), true},  {2.5f, Vec3(0.0f, 50.0f, 0.0f), true},
        {0.0f, Vec3(0.0f, 0.0f, 0.0f), true},  {0.0f, Vec3(0.01f, 0.0f, 0.0f), false},
    };
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    for (const Case& c : cases) {
        lastMobile->maxSpeed = c.speed;
        // Nothing is destroyed between the cases, so this may be a plan that survived the case
        // before.
        ai::BotScript* first = moveTo(goal);
        // The second call clears the changed flag, so what follows comes from the moved goal
        // alone.
        ASSERT_EQ(plan(), first);
        const Pos3 moved(goal.x + c.by.x, goal.y + c.by.y, goal.z + c.by.z);
        ai::BotScript* next = moveTo(moved);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next == first, c.kept) << c.speed << " " << c.by.x << "/" << c.by.y << "/" << c.by.z;
        if (!c.kept) {
            EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(next)->getTargetPos().x, moved.x);
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, APatrolBreaksWithinTheSmallerOfItsRadiusAnd50AndOnARebuildTheLarger) {
    struct Case {
        // With radius 30 the first plan breaks at min(30, 50) = 30 and the rebuilt one at max(30,
        // 50) = 50. With radius 80 it is 50 first and then 80.
        float radius, first, rebuilt;
    };
    // At speed 1 the goal may shift by 4 before a rebuild. The shift below, from x = 130 to 160,
    // is 30 and forces one.
    lastMobile->maxSpeed = 1.0f;
    // The break condition of the walk, as (x, radius squared).
    auto stop = [](ai::BotScript* root) {
        auto* walk = move<ai::BAPAMoveToFinding>(root);
        auto* at = walk != nullptr ? dynamic_cast<ai::BAPConPosition*>(walk->getBreakCondition()) : nullptr;
        // An expectation and not an assertion, because gtest's ASSERT macros cannot leave a
        // function that returns a value. A missing condition is reported here and then yields (0,
        // 0).
        EXPECT_TRUE(at != nullptr && !at->isThreeDimensional());
        return at != nullptr ? std::pair(at->getPoint().x, at->getRadiusSquared()) : std::pair(0.0f, 0.0f);
    };
    for (const Case& c : {Case{30.0f, 30.0f, 50.0f}, Case{80.0f, 50.0f, 80.0f}}) {
        // The generator owns the plan, so it is destroyed in the generator's name and then taken
        // from the bot. With a plan still in place the next call would be an update, which uses
        // the larger distance.
        if (ai::BotScript* left = bot->getPlan()) left->destroyByOwner(&generator);
        bot->setPlan(nullptr);
        bot->setWaypoints(new ai::WPPatrol(c.radius, 1, std::list<Pos3>{Pos3(130.0f, 4.0f, 140.0f)}));
        ai::BotScript* first = plan();
        EXPECT_EQ(stop(first), std::pair(130.0f, c.first * c.first));
        // Only the break distance is limited by 50; the walk keeps the list's own radius.
        EXPECT_EQ(move<ai::BAPAMoveToFinding>(first)->getRadius(), c.radius);
        ASSERT_EQ(plan(), first);
        bot->setWaypoints(new ai::WPPatrol(c.radius, 1, std::list<Pos3>{Pos3(160.0f, 4.0f, 140.0f)}));
        ai::BotScript* rebuilt = plan();
        ASSERT_NE(rebuilt, first);
        EXPECT_EQ(stop(rebuilt), std::pair(160.0f, c.rebuilt * c.rebuilt));
    }
}

TEST_F(SoldierPlans, FollowingKeepsFourRadiiAndTheTargetsOwnAndRebuildsOnlyWhenItMovedFartherInSpace) {
    struct Case {
        // The minimum is the larger of the list's radius and 4 x 1 + 3 = 7, from the soldier's
        // radius 1 and the target's 3. So 2 gives 7, and 10 stays 10.
        float radius, minimum;
    };
    lastMobile->maxSpeed = 2.5f;
    soldier.mRadius = 1.0f;
    Body target;
    target.mRadius = 3.0f;
    place(target, Pos3(120.0f, 0.0f, 120.0f));
    const unsigned handle = give(target);
    for (const Case& c : {Case{2.0f, 7.0f}, Case{10.0f, 10.0f}}) {
        // The first case leaves a plan aimed at height 10.01. Coming back to 0 is itself farther
        // than the limit of 10, so the second case starts from a rebuilt plan.
        place(target, Pos3(120.0f, 0.0f, 120.0f));
        bot->setWaypoints(new ai::WPCloseTo(handle, c.radius));
        ai::BotScript* first = plan();
        ASSERT_EQ(plan(), first);
        // Both heights are measured from the place stored in the plan, not from the target's last
        // place. The step from 10 to 10.01 is tiny, but 10.01 from the stored 0 is beyond 4 x 2.5
        // = 10.
        for (float up : {10.0f, 10.01f}) {
            place(target, Pos3(120.0f, up, 120.0f));
            // A moving target does not touch the list, so the flag is raised by hand. Without it
            // the generator would hand back the running plan unexamined.
            bot->getWaypoints()->setGoalChanged(true);
            ai::BotScript* next = plan();
            EXPECT_EQ(next == first, up == 10.0f) << up;
            first = next;
        }
        auto* follow = move<ai::BAPAMoveToObjectFinding>(first);
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().y, 10.01f);
        EXPECT_EQ(follow->getObject(), handle);
        EXPECT_EQ(follow->getMinDistance(), c.minimum);
        EXPECT_EQ(follow->getRadius(), 0.0f);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(follow->getBreakCondition()), nullptr);
        auto* repath = dynamic_cast<ai::BAPConObjectMoved*>(follow->getReplanCondition());
        ASSERT_NE(repath, nullptr);
        // This is 7 squared for both list radii, so the distance that triggers a new route does
        // not grow with the minimum of 10.
        EXPECT_EQ(repath->getDistanceSquared(), 49.0f);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, WhatEachReportLeavesOfTheRunningPlan) {
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    struct Case {
        const char* name;
        // A maker and not a list, because each case needs two fresh ones: one for the new plan and
        // one for the update.
        std::function<ai::WaypointList*()> list;
        const char* report;
        bool keepsRunningPlan;  // on the update path
    };
    const Case cases[] = {
        {"lost target", [] { return new ai::WPCloseTo(0x7777u, 2.0f); }, "\nSTREAM_DEBUG: No target to follow.", false},
        {"no goal", [] { return new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{}, -1); },
         "\nSTREAM_DEBUG: Unable to extract coordinate.", true},
        {"aircraft list", [goal] { return new ai::WPAltitudeMoveTo(3.0f, 1.0f, 1.0f, 1, std::list<Pos3>{goal}); },
         "\nSTREAM_DEBUG: Unknown waypoint.", false},
        {"waypoint error",
         [goal] {
             // The goal is a good one, so the error flag alone decides the outcome.
             auto* list = new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1);
             list->setWayPointError(true);
             return list;
         },
         "", true},
    };
    for (const Case& c : cases) {
        // The new-plan path: no plan, the report.
        if (ai::BotScript* left = bot->getPlan()) left->destroyByOwner(&generator);
        bot->setPlan(nullptr);
        bot->setWaypoints(c.list());
        // The captured output keeps growing, so the position is noted and only the text after it
        // is compared.
        size_t from = capture.output().size();
        EXPECT_EQ(plan(), nullptr) << c.name;
        EXPECT_EQ(capture.output().substr(from), c.report) << c.name;
        // The update path, with a running walk whose list then changes.
        ai::BotScript* running = moveTo(goal);
        ASSERT_NE(running, nullptr);
        bot->setWaypoints(c.list());
        bot->getWaypoints()->setGoalChanged(true);
        from = capture.output().size();
        // Called directly and not through plan(), which would overwrite the bot's plan with the
        // answer and hide whether the generator itself took the plan away.
        ai::BotScript* answer = generator.createPlan(bot.get());
        EXPECT_EQ(capture.output().substr(from), c.report) << c.name;
        // The answer and the bot's plan are separate results: with no goal the answer is null, yet
        // the bot still holds its running walk.
        EXPECT_EQ(bot->getPlan() == running, c.keepsRunningPlan) << c.name;
        EXPECT_EQ(answer, std::string(c.name) == "waypoint error" ? running : nullptr) << c.name;
        // Only the update path clears the flag, and not for an error.
        EXPECT_EQ(bot->getWaypoints()->getGoalChanged(), std::string(c.name) == "waypoint error") << c.name;
    }
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the move-to ratings ---------------------------------------------------------------------------

// A side's commander as the behaviours reach it through the AI.
class CommanderOnly final : public ai::IAIMain {
public:
    // The same commander is returned for whatever side is asked, and null until a test sets one.
    ai::SAI* getSAI(int) const override { return commander; }
    void updateAIObject(ai::IAIObject*) override {}
    ai::SAI* commander = nullptr;
};

TEST_F(SoldierPlans, TheMoveToRatingIsTheListsScaledByTheRadiosGoHoldAndWaitOrders) {
    ASSERT_NE(ai::AIRadio::m_instance, nullptr);  // the settings' radio
    ai::AIRadio& radio = *ai::AIRadio::m_instance;
    auto* own = new ai::BBPGotoWaypointSoldier(1);
    ai::BBMoveTo moveTo(1, 0, own, {}, nullptr, nullptr);
    const Pos3 goal(600.0f, 0.0f, 100.0f);
    // A copy of the bot's list that is never given to the bot, so the expected rating is worked
    // out apart from the behaviour.
    ai::WPMoveTo twin(3.0f, 1, std::list<Pos3>{goal}, -1);
    const float u = twin.getUrgency(soldier.getAbsolutePosition(), bot.get());
    ASSERT_EQ(u, 1.0f);  // a far goal
    struct Case {
        const char* name;
        int message;  // -1: none
        float factor;
    };
    const Case cases[] = {{"none", -1, 1.0f},
                          {"go", vosk::qv::menu::RMLocalGo, 2.0f},
                          {"hold", vosk::qv::menu::RMLocalHoldPosition, 0.0f},
                          {"wait", vosk::qv::menu::RMLocalWait, 0.0f}};
    for (const Case& c : cases) {
        // Clears the order of the case before, which would otherwise scale this case's first
        // rating.
        radio.reset();
        bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
        // The plain rating comes first, so the generator is initiated before the order arrives and
        // a hold or wait can be seen to let it go.
        ASSERT_EQ(moveTo.calculateUrgency(bot.get(), true, 0.5f), 0.5f * u) << c.name;
        ASSERT_TRUE(own->isInitiated(bot.get()));
        if (c.message >= 0) {
            const auto message = vosk::qv::menu::RadioMessage(c.message);
            radio.subscribeToMessage(message, 1.0f, 1.0f);
            radio.receiveBroadCast(message, int(bot->getBotId()));
            ASSERT_EQ(radio.getMessageStrength(message, int(bot->getBotId())), 1.0f);
        }
        // Taken after the first rating, so that the sums below hold only the updates made under
        // the order.
        const float before = bot->getMoveInclinationSum();
        const float rated = moveTo.calculateUrgency(bot.get(), true, 0.5f);
        // With u = 1 and a scale of 0.5, no order gives 0.5, go gives 1.0, and hold and wait give
        // 0.
        EXPECT_EQ(rated, 0.5f * u * c.factor) << c.name;
        EXPECT_EQ(moveTo.getUrgency(bot.get()), rated) << c.name;
        EXPECT_EQ(own->isInitiated(bot.get()), rated > 0.0f) << c.name;
        // The flag is the list's while rated, else whether the bot was following the list.
        EXPECT_TRUE(moveTo.hasChangedTarget(bot.get())) << c.name;
        EXPECT_EQ(bot->getMoveInclinationSum() - before, rated) << c.name;
        // A short update keeps the rating only while the generator is initiated, and adds it.
        EXPECT_EQ(moveTo.calculateUrgency(bot.get(), false, 0.5f), rated) << c.name;
        EXPECT_FALSE(moveTo.hasChangedTarget(bot.get())) << c.name;
        // Two updates have run since `before`, one full and one short, and each added the rating:
        // after a go that is 2 x 1.0.
        EXPECT_EQ(bot->getMoveInclinationSum() - before, 2.0f * rated) << c.name;
    }
    // Equipment the handle does not find rates 0 and lets the generator go.
    radio.reset();
    // A positive rating first, so that the generator is held when the equipment disappears.
    ASSERT_GT(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    bot->setCurrentEquipment(0x7777u);
    EXPECT_EQ(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_FALSE(own->isInitiated(bot.get()));
}

TEST_F(SoldierPlans, TheFixedMoveToFeedsTheWishToMoveAndShrinksWhileTheBotStandsWhereItWasOrdered) {
    // This behaviour rates itself 0 throughout the test. What it works out is kept as the fixed
    // urgency and added to the bot's inclination to move.
    ai::BBMoveToFixed fixed(2, 0);
    bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{Pos3(600.0f, 0.0f, 100.0f)}, -1));
    // No commander (no AI, then an AI without one): the bot counts as ordered away and the list
    // rates it.
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.8f), 0.0f);
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 0.8f);
    CommanderOnly main;
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.8f), 0.0f);
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 0.8f);
    // At its ordered position the stored value is only scaled.
    ai::SAI commander(bot->getSide(), 4, 4, vosk::zarn::Vec2(0.0f, 0.0f), vosk::zarn::Vec2(1.0f, 1.0f));
    // Equal positions mean that the bot stands where it was ordered.
    commander.setBotPositions(int(bot->getBotId()), 5, 5);
    main.commander = &commander;
    // Each full update halves the stored 0.8 again: 0.4, 0.2, 0.1. The list would rate 0.5 every
    // time, so these values show that it is not asked.
    for (float expected : {0.4f, 0.2f, 0.1f}) {
        const float before = bot->getMoveInclinationSum();
        EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.5f), 0.0f);
        EXPECT_EQ(fixed.getFixedUrgency(bot.get()), expected);
        // Compared with a tolerance, because the difference of two running float sums is rounded.
        EXPECT_NEAR(bot->getMoveInclinationSum() - before, expected, 1e-6f);
        EXPECT_EQ(fixed.getUrgency(bot.get()), 0.0f);
    }
    const float before = bot->getMoveInclinationSum();
    // A short update adds the stored 0.1 as it is; the factor of 0.5 is not applied.
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), false, 0.5f), 0.0f);
    EXPECT_NEAR(bot->getMoveInclinationSum() - before, 0.1f, 1e-6f);
    // Ordered elsewhere: rated from the list again.
    commander.setBotPositions(int(bot->getBotId()), 6, 5);
    fixed.calculateUrgency(bot.get(), true, 1.0f);
    // The far goal rates 1 and the scale is 1, so the shrunken 0.1 is replaced and not scaled
    // further.
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 1.0f);
    // Bot 99 was given no positions here. The two getters answer it with different values, so
    // mixing them up would show.
    EXPECT_EQ(commander.getBotOrderedPos(99), -44);
    EXPECT_EQ(commander.getBotCurrentPos(99), -22);
}

}  // namespace bot_path_test
