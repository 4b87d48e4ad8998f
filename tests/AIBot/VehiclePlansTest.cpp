// The waypoint plans of land vehicles, boats and aircraft: the trees each list kind gives, when a
// running plan is kept and when it is rebuilt, and what a list of another vehicle's kind leaves.
// Real AI objects and records on stand-in world objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPALookAhead.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/WorldStandIns.h"

namespace vehicle_plans_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

// The side is passed to the bot, to each object made below and to getInformation, so the handles
// the tests use come from the same side the bot plays for.
constexpr int kSide = 1;
// These are control indexes, and the masks use them as bit positions: throttle 3 and turn 0 give 8
// | 1 = 9. They have to stay distinct, or two controls would share a bit and a mask could no
// longer tell them apart.
constexpr int kThrottle = 3, kTurn = 0, kLookSideways = 4, kLookUp = 5, kRoll = 2, kPitch = 1;

// A bot whose plan stays valid while the test says so.
class Driver final : public ai::BotMain {
public:
    Driver()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    // None of the tests below clears the flag, so a plan that is replaced here is replaced with
    // hasPlan still answering true.
    bool hasPlan() override { return valid; }
    bool valid = true;
};

// The fixture owns the world objects and their AI objects and publishes its own table through the
// global informationManager. A test makes a vehicle with drive(), hands a list to a generator with
// give(), and asks again with plan() to see whether the same pointer comes back.
struct VehiclePlans : ::testing::Test {
    // The body runs after the members are built, so the global never points at an unbuilt table.
    // It has to be set before object() asks for a handle.
    VehiclePlans() { ai::informationManager = &table; }
    ~VehiclePlans() override {
        // The plan goes first, while its generator, the objects and the table still exist. The
        // generators are declared after the bot and are therefore destroyed before it, so a plan
        // left in the bot would outlast its owner. The AI objects are released before the bodies
        // they were created on.
        drop();
        for (ai::AIObject* object : objects) object->release();
        for (standin::Object* body : bodies) body->release();
        ai::informationManager = nullptr;
    }
    // A copy would bring its own table while the global went on pointing at the other one.
    VehiclePlans(const VehiclePlans&) = delete;
    VehiclePlans& operator=(const VehiclePlans&) = delete;

    // An object of the bot's side at the place. A vehicle carries speed and controls; an aircraft's
    // controls also roll and pitch; `physical` false leaves out the radius part.
    unsigned int object(const Pos3& at, float radius, bool vehicle = false, bool aircraft = false,
                        bool physical = true) {
        // Each call builds a fresh template, so changing one vehicle's controls or speed leaves
        // the other objects alone. Only a call with `vehicle` true redirects speed and controls;
        // making a target to follow leaves both at the vehicle made last.
        auto t = std::make_shared<ai::AITemplate>("Vehicle");
        // The types field is a bit set, so the kind's number is shifted into a mask rather than
        // stored as it is.
        t->types = 1 << (aircraft ? ai::ITAir : ai::ITGround);
        t->basicTemp = 1.0f;
        if (physical) t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (vehicle) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            speed = mobile.get();
            t->addPlugIn(mobile);
            std::shared_ptr<ai::AITemplateControlInfo> control;
            if (aircraft) {
                auto air = std::make_shared<ai::AITemplateControlInfo3d>();
                air->driveRollControl = kRoll;
                air->drivePitchControl = kPitch;
                control = air;
            } else {
                control = std::make_shared<ai::AITemplateControlInfo>();
            }
            control->driveThrottleControl = kThrottle;
            control->driveTurnControl = kTurn;
            control->lookVerticalControl = kLookUp;
            // By default looking sideways uses the same control as steering, the case in which a
            // plan has no separate look-ahead. Tests that want one set this field to kLookSideways
            // afterwards.
            control->lookHorizontalControl = kTurn;
            controls = control.get();
            t->addPlugIn(control);
        }
        auto* body = new standin::Object(nullptr, nullptr);
        body->setPosition(at.x, at.y, at.z);
        body->mRadius = radius;
        bodies.push_back(body);
        auto* made = static_cast<ai::AIObject*>(t->createObject(kSide, body));
        // The link is needed in both directions: createObject was given the body, and here the
        // body learns its AI object.
        body->mAIObjectComp = made;
        objects.push_back(made);
        return made->getInformation(kSide);
    }
    // The bot's plan destroyed by the generator that made it.
    void drop() {
        // A plan is destroyed in the name of its owner, so `owner` must still be the generator
        // that made it. With no plan running this step is skipped, which makes repeated calls
        // harmless.
        if (ai::BotScript* left = bot.getPlan()) left->destroyByOwner(owner);
        bot.setPlan(nullptr);
    }
    void move(unsigned int handle, const Pos3& to) {
        // The handle must belong to a live object made by object(); neither the record nor its
        // object is checked for null here.
        ai::Information* record = table.getInformation(handle);
        static_cast<standin::Object*>(record->getAIObject()->getObject())->setPosition(to.x, to.y, to.z);
    }
    // The bot in a vehicle of radius 3 and top speed 2.5 at the origin.
    void drive(bool aircraft = false, float radius = 3.0f) {
        // object() has to run before the speed is set, because it is what points `speed` at the
        // new vehicle. With the default radius of 3 and a top speed of 2.5, the limits used below
        // are four radii = 12 and four top speeds = 10.
        bot.setCurrentEquipment(object(Pos3(0, 0, 0), radius, true, aircraft));
        speed->maxSpeed = 2.5f;
    }
    // The generator's plan becomes the bot's, still the generator's own.
    ai::BotScript* plan(ai::BBPGotoWaypoint& generator) {
        // The generator is remembered before it builds, so that drop() can name the right owner.
        // The result is stored even when it is null, so a test that wants to see what createPlan
        // itself did to the bot's plan must call createPlan directly.
        owner = &generator;
        generator.init(&bot);
        ai::BotScript* made = generator.createPlan(&bot);
        bot.setPlan(made);
        return made;
    }
    ai::BotScript* give(ai::BBPGotoWaypoint& generator, ai::WaypointList* list) {
        bot.setWaypoints(list);
        return plan(generator);
    }
    static ai::WPMoveTo* moveTo(const Pos3& goal, float radius = 6.0f) {
        // The list has a single goal. The default radius of 6 is what the land test sees halved to
        // 3 and the boat test sees whole.
        return new ai::WPMoveTo(radius, 1, std::list<Pos3>{goal}, -1);
    }
    static ai::BAPStatement* under(ai::BotScript* root) {
        // A null root and a root of another type both give null, and driveOf passes null on, so
        // callers need only one check at the end of the chain.
        auto* wrapper = dynamic_cast<ai::BAPIWMoveTo*>(root);
        return wrapper != nullptr ? wrapper->getStatement() : nullptr;
    }
    // The drive of a land plan's body: the body itself, or the first of the parallel pair whose
    // second is the look-ahead.
    template <class Drive>
    Drive* driveOf(ai::BAPStatement* body, bool separate) {
        // Without a separate look the body must be the drive itself. A parallel pair would fail
        // this cast, so the check also shows that no look-ahead was added.
        if (!separate) return dynamic_cast<Drive*>(body);
        auto* both = dynamic_cast<ai::BAPCombinerParallel*>(body);
        // The pair must not wait for both: the look-ahead's break condition is BAPConFalse, so the
        // end of the drive has to be enough to end the pair.
        if (both == nullptr || both->getWaitForAll() || both->getStatements().size() != 2) return nullptr;
        auto* ahead = dynamic_cast<ai::BAPALookAhead*>(both->getStatements().back());
        // The mask is 1 << 5 | 1 << 4 = 48, the two look controls without throttle or turn. The
        // creator id 5 is the number the fixture's generators are constructed with.
        if (ahead == nullptr || ahead->getAllowedDeviation() != 0.08726646f ||
            ahead->getControls() != (1ull << kLookUp | 1ull << kLookSideways) ||
            dynamic_cast<ai::BAPConFalse*>(ahead->getBreakCondition()) == nullptr || ahead->getCreatorId() != 5)
            return nullptr;
        return dynamic_cast<Drive*>(both->getStatements().front());
    }
    // A drive's break condition as (point, radius squared, in space).
    struct Stop {
        Pos3 at;
        // The value -1 stays when the condition is not a position check. No square can equal it,
        // so an expected radius then fails to match instead of passing by chance.
        float radiusSquared = -1.0f;
        bool spatial = false;
        bool never = false;
    };
    static Stop stopOf(ai::BAPCondition* condition) {
        Stop stop;
        stop.never = dynamic_cast<ai::BAPConFalse*>(condition) != nullptr;
        if (auto* at = dynamic_cast<ai::BAPConPosition*>(condition)) {
            stop.at = at->getPoint();
            stop.radiusSquared = at->getRadiusSquared();
            stop.spatial = at->isThreeDimensional();
        }
        return stop;
    }

    // Being declared first, it is built before the other members and destroyed after them.
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AIPathfinding pathfinding;  // the drives start their searches
    // The setting is made in a member declared ahead of the bot, so the limit of four is in place
    // when the Driver is constructed.
    struct FourBots : ai::AISettings {
        FourBots() { setMaxNBots(4); }
    } settings;
    Driver bot;
    // This is the generator used last by plan(), the one drop() names as owner.
    const void* owner = nullptr;
    ai::AITemplateMobile* speed = nullptr;
    ai::AITemplateControlInfo* controls = nullptr;
    std::vector<ai::AIObject*> objects;
    std::vector<standin::Object*> bodies;
    ai::BBPGotoWaypoint2d ground{5};
    ai::BBPGotoWaypointBoat boat{5};
    ai::BBPGotoWaypoint3d air{5};
};

// The goal lies about 191 from the origin where the vehicles start, since 130² + 140² = 36500,
// well outside the break radii checked below.
const Pos3 kGoal(130.0f, 0.0f, 140.0f);
constexpr unsigned long long kDrive = 1ull << kThrottle | 1ull << kTurn;

// ---- land vehicles ------------------------------------------------------------------------------

TEST_F(VehiclePlans, ALandDriveLooksAheadOnlyWhenItsLookIsNotItsSteeringAndIsKeptWhileTheListIsUnchanged) {
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate);
        drive();
        // The change must follow drive(), which makes a new vehicle and points `controls` at its
        // template with the look on the steering control again.
        controls->lookHorizontalControl = separate ? kLookSideways : kTurn;
        ai::BotScript* first = give(ground, moveTo(kGoal));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getOwner(), &ground);
        EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().z, 140.0f);
        auto* move = driveOf<ai::BAPAMoveToFinding>(under(first), separate);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getRadius(), 3.0f);  // half the list's radius
        EXPECT_EQ(move->getMaxSpeed(), 2.5f);
        EXPECT_EQ(move->getMaxArriveSpeed(), 2.5f);
        EXPECT_EQ(move->getControls(), kDrive);
        EXPECT_EQ(move->getCreatorId(), 5);
        const Stop stop = stopOf(move->getBreakCondition());
        // The break distance of 1 is separate from the drive's own radius of 3 and is measured in
        // the plane, as the next check shows.
        EXPECT_EQ(stop.radiusSquared, 1.0f);
        EXPECT_FALSE(stop.spatial);
        EXPECT_EQ(stop.at.x, 130.0f);
        EXPECT_EQ(stop.at.z, 140.0f);
        // The first call after the fresh plan clears the flag and keeps it; later ones build nothing.
        EXPECT_EQ(plan(ground), first);
        EXPECT_FALSE(bot.getWaypoints()->getGoalChanged());
        // The count of statements created shows more than the equal pointer does: it would also
        // reveal a plan that was built and then thrown away.
        const int made = ai::BAPStatement::news;
        EXPECT_EQ(plan(ground), first);
        EXPECT_EQ(ai::BAPStatement::news, made);
        // The next round uses the same goal, so a plan still running could be kept as unmoved and
        // would lack the look-ahead that round expects.
        drop();
    }
    EXPECT_EQ(capture.expressions(), "");
}

// The running drive stays while the new goal lies within four top speeds of its target in the
// plane; beyond, the plan is rebuilt in its update form, which drives on without a break.
TEST_F(VehiclePlans, AMovedGoalKeepsTheDriveWithinFourTopSpeedsInThePlaneAndRebuildsItBeyond) {
    drive();
    struct Case {
        Vec3 by;
        bool kept;
    };
    // Four top speeds are 4 * 2.5 = 10. A move of exactly 10 is kept and 10.01 is not, so the
    // limit is inclusive. The third case is diagonal, √(36 + 64) = 10, and the last moves only in
    // height, which does not count.
    for (const Case& c : {Case{Vec3(10.0f, 0.0f, 0.0f), true}, Case{Vec3(10.01f, 0.0f, 0.0f), false},
                          Case{Vec3(6.0f, 0.0f, 8.0f), true}, Case{Vec3(0.0f, 50.0f, 0.0f), true}}) {
        // Nothing is dropped between rounds. After the 10.01 round, going back to kGoal is itself
        // a move beyond the limit, so the third round starts from a plan rebuilt at kGoal.
        ai::BotScript* first = give(ground, moveTo(kGoal));
        // Asking again with the same list gives the plan back, so a different answer further down
        // comes from the new list.
        ASSERT_EQ(plan(ground), first);
        const Pos3 moved(kGoal.x + c.by.x, kGoal.y + c.by.y, kGoal.z + c.by.z);
        ai::BotScript* next = give(ground, moveTo(moved));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next == first, c.kept) << c.by.x << "/" << c.by.y << "/" << c.by.z;
        if (!c.kept) {
            EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(next)->getTargetPos().x, moved.x);
            auto* move = driveOf<ai::BAPAMoveToFinding>(under(next), false);
            ASSERT_NE(move, nullptr);
            EXPECT_TRUE(stopOf(move->getBreakCondition()).never);
            EXPECT_EQ(move->getRadius(), 3.0f);
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

// A patrol leg breaks within the larger of four radii and the list's radius, and on a rebuild
// within the larger of the list's radius and 50.
TEST_F(VehiclePlans, APatrolLegBreaksWithinFourRadiiOrTheListRadiusAndOnARebuildAtLeast50) {
    drive();
    struct Case {
        float radius, first, rebuilt;
    };
    // Four radii are 12. First plans take max(12, 30) = 30, max(12, 80) = 80 and max(12, 5) = 12;
    // rebuilt ones take max(30, 50) = 50, max(80, 50) = 80 and max(5, 50) = 50.
    for (const Case& c : {Case{30.0f, 30.0f, 50.0f}, Case{80.0f, 80.0f, 80.0f}, Case{5.0f, 12.0f, 50.0f}}) {
        // Without a running plan the next one is a first plan; otherwise the previous round's leg
        // could turn it into a rebuild, with the other break radius.
        drop();
        ai::BotScript* first = give(ground, new ai::WPPatrol(c.radius, 1, std::list<Pos3>{kGoal}));
        auto* leg = driveOf<ai::BAPAMoveToFinding>(under(first), false);
        ASSERT_NE(leg, nullptr);
        EXPECT_EQ(leg->getRadius(), c.radius);
        EXPECT_EQ(stopOf(leg->getBreakCondition()).radiusSquared, c.first * c.first) << c.radius;
        ASSERT_EQ(plan(ground), first);
        // The goal moves by 30, beyond the limit of four top speeds, 10, so the running leg cannot
        // be kept.
        ai::BotScript* rebuilt =
            give(ground, new ai::WPPatrol(c.radius, 1, std::list<Pos3>{Pos3(kGoal.x + 30.0f, 0.0f, kGoal.z)}));
        ASSERT_NE(rebuilt, first);
        leg = driveOf<ai::BAPAMoveToFinding>(under(rebuilt), false);
        ASSERT_NE(leg, nullptr);
        EXPECT_EQ(stopOf(leg->getBreakCondition()).radiusSquared, c.rebuilt * c.rebuilt) << c.radius;
    }
}

// Following keeps four own radii plus the object's; a first plan at least the list radius. The
// plan stays while the object moved no farther than four top speeds in space.
TEST_F(VehiclePlans, FollowingKeepsFourRadiiAndTheObjectsOwnAndRebuildsOnlyWhenItMovedFartherInSpace) {
    drive();
    const unsigned int target = object(Pos3(120.0f, 0.0f, 120.0f), 2.0f);
    struct Case {
        float radius, first;
    };
    // Four radii and the object's own give 4 * 3 + 2 = 14. A list radius of 2 is below that, so 14
    // stands; a list radius of 20 is above it and wins in the first plan.
    for (const Case& c : {Case{2.0f, 14.0f}, Case{20.0f, 20.0f}}) {
        drop();
        // The previous round left the object raised by 10.01, so it is put back before the new
        // plan records its place.
        move(target, Pos3(120.0f, 0.0f, 120.0f));
        ai::BotScript* first = give(ground, new ai::WPCloseTo(target, c.radius));
        auto* follow = dynamic_cast<ai::BAPAMoveToObjectFinding*>(under(first));
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->getMinDistance(), c.first);
        EXPECT_EQ(follow->getRadius(), 0.0f);
        EXPECT_TRUE(stopOf(follow->getBreakCondition()).never);
        auto* repath = dynamic_cast<ai::BAPConObjectMoved*>(follow->getReplanCondition());
        ASSERT_NE(repath, nullptr);
        // This is 14², in the second case too, where the kept distance is 20: the list radius does
        // not enter the replan distance.
        EXPECT_EQ(repath->getDistanceSquared(), 196.0f);
        ASSERT_EQ(plan(ground), first);
        // Only the height changes, which a moved goal point would ignore. The step from 10 to
        // 10.01 is tiny, yet it rebuilds, so the distance is taken from the place recorded when
        // the plan was built and not from the last place seen.
        for (const float up : {10.0f, 10.01f}) {
            move(target, Pos3(120.0f, up, 120.0f));
            // Moving the body does not touch the list, so the test raises the flag itself, and
            // does so again for each height.
            bot.getWaypoints()->setGoalChanged(true);
            ai::BotScript* next = plan(ground);
            EXPECT_EQ(next == first, up == 10.0f) << up;
            first = next;
        }
        follow = dynamic_cast<ai::BAPAMoveToObjectFinding*>(under(first));
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->getMinDistance(), 14.0f);  // the rebuilt plan leaves the list radius out
        EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().y, 10.01f);
    }
    EXPECT_EQ(capture.expressions(), "");
}

// ---- lists of another kind ----------------------------------------------------------------------

struct OtherKind {
    const char* name;
    // A new list is made on each call. The target handle matters only to the kinds that follow an
    // object; the others ignore it.
    std::function<ai::WaypointList*(unsigned int target)> list;
};

// The names are keys: the test below picks entries by comparing them with its own strings, so a
// renamed entry must be renamed there as well.
const OtherKind kKinds[] = {
    {"beach landing", [](unsigned) { return new ai::WPBeachLanding(nullptr, 5.0f, 0, nullptr); }},
    {"move to beach", [](unsigned) { return new ai::WPMoveToBeachLanding(nullptr, 5.0f, 0, 1, {}, nullptr); }},
    {"altitude close-to", [](unsigned target) { return new ai::WPAltitudeCloseTo(target, 5.0f, 5.0f, 40.0f); }},
    {"altitude move-to", [](unsigned) { return new ai::WPAltitudeMoveTo(5.0f, 5.0f, 40.0f, 1, {kGoal}); }},
    {"altitude patrol", [](unsigned) { return new ai::WPAltitudePatrol(5.0f, 5.0f, 40.0f, 1, {kGoal}); }},
    {"empty", [](unsigned) { return new ai::WPEmpty(kGoal); }},
    {"close-to", [](unsigned target) { return new ai::WPCloseTo(target, 5.0f); }},
    {"move-to", [](unsigned) { return VehiclePlans::moveTo(kGoal); }},
    {"patrol", [](unsigned) { return new ai::WPPatrol(5.0f, 1, std::list<Pos3>{kGoal}); }},
};

// A list a generator does not serve gives no plan, and the plan the bot ran is gone; the land
// vehicle and the boat say so.
TEST_F(VehiclePlans, AListOfAnotherVehiclesKindGivesNoPlanAndEndsTheRunningOne) {
    const unsigned int target = object(Pos3(50.0f, 0.0f, 50.0f), 1.0f);
    struct Served {
        const char* generator;
        ai::BBPGotoWaypoint* of;
        bool aircraft;
        std::vector<std::string> kinds;
        // The report is the whole text that one refused call adds to the output; for the aircraft
        // that is none.
        const char* report;
    };
    const Served cases[] = {
        {"ground",
         &ground,
         false,
         {"beach landing", "move to beach", "altitude close-to", "altitude move-to", "altitude patrol", "empty"},
         "\nSTREAM_DEBUG: Unknown waypoint."},
        {"boat",
         &boat,
         false,
         {"altitude close-to", "altitude move-to", "altitude patrol", "empty"},
         "\nSTREAM_DEBUG: Unknown waypoint."},
        {"aircraft", &air, true, {"close-to", "move-to", "patrol", "move to beach", "empty"}, ""},
    };
    for (const Served& c : cases) {
        drive(c.aircraft);
        for (const OtherKind& kind : kKinds) {
            // A kind not named for this generator is skipped without a message, so a misspelt name
            // would drop its case instead of failing.
            if (std::find(c.kinds.begin(), c.kinds.end(), kind.name) == c.kinds.end()) continue;
            SCOPED_TRACE(std::string(c.generator) + " " + kind.name);
            // The generator first gets a list it does serve, so there is a running plan to end.
            // This is repeated for each kind because the refused call before it left the bot
            // without one.
            ai::BotScript* running = give(*c.of, c.aircraft ? static_cast<ai::WaypointList*>(new ai::WPAltitudeMoveTo(
                                                                  5.0f, 5.0f, 40.0f, 1, {kGoal}))
                                                            : moveTo(kGoal));
            ASSERT_NE(running, nullptr);
            bot.setWaypoints(kind.list(target));
            // Marking the end of the output here limits the comparison to what the refused call
            // writes.
            const size_t from = capture.output().size();
            // createPlan is called directly because plan() would store the null result in the bot,
            // and the next check could then no longer show that the generator removed the plan
            // itself.
            EXPECT_EQ(c.of->createPlan(&bot), nullptr);
            EXPECT_EQ(bot.getPlan(), nullptr);
            EXPECT_EQ(capture.output().substr(from), c.report);
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

// ---- aircraft -----------------------------------------------------------------------------------

TEST_F(VehiclePlans, AnAircraftFliesToItsGoalUntilWithinFourRadiiInSpaceOrAfterAnObject) {
    drive(true, 5.0f);
    ai::BotScript* first = give(air, new ai::WPAltitudeMoveTo(5.0f, 5.0f, 40.0f, 1, {kGoal}));
    // The move is the root itself here; there is no BAPIWMoveTo around it as in the land and boat
    // plans.
    auto* fly = dynamic_cast<ai::BAPAMoveTo3d*>(first);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getOwner(), &air);
    EXPECT_EQ(fly->getFirstPoint()->x, 130.0f);
    EXPECT_EQ(fly->getMaxSpeed(), 2.5f);
    EXPECT_EQ(fly->getMinAltitude(), 40.0f);
    // All four driving controls are claimed: 8 | 1 | 4 | 2 = 15.
    EXPECT_EQ(fly->getControls(), kDrive | 1ull << kRoll | 1ull << kPitch);
    const Stop stop = stopOf(fly->getBreakCondition());
    EXPECT_TRUE(stop.spatial);
    // The vehicle's radius is 5, so four radii are 20, and 20² = 400.
    EXPECT_EQ(stop.radiusSquared, 400.0f);
    // Unchanged: the same move; the flag was cleared when it was built.
    EXPECT_EQ(plan(air), first);
    // A plan of another behaviour is left where it is while the list is unchanged.
    auto* foreign = new ai::BAPAResetControls(true, true, true, 9);
    // The foreign plan is given this generator as owner so that it can be destroyed in its name
    // below.
    foreign->setOwner(&air);
    bot.setPlan(foreign);
    // Calling createPlan directly keeps the returned plan apart from the bot's, so both can be
    // checked: a new plan comes back while the foreign one stays in place.
    ai::BotScript* own = air.createPlan(&bot);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(bot.getPlan(), foreign);
    // The generator left the foreign plan alone, so the test has to destroy it before the new plan
    // takes its place in the bot.
    foreign->destroyByOwner(&air);
    bot.setPlan(own);
    // After an object of radius 3: four radii and its own.
    const unsigned int target = object(Pos3(60.0f, 50.0f, 60.0f), 3.0f);
    auto* after = dynamic_cast<ai::BAPAMoveTo3dObject*>(give(air, new ai::WPAltitudeCloseTo(target, 5, 5, 70)));
    ASSERT_NE(after, nullptr);
    // Four radii of 5 plus the object's 3 give 23; the list's own radius of 5 does not show in the
    // result.
    EXPECT_EQ(after->getMinDistance(), 23.0f);
    EXPECT_EQ(after->getMinAltitude(), 70.0f);
    EXPECT_TRUE(stopOf(after->getBreakCondition()).never);
    // An object without a radius part adds nothing; one that is gone gives nothing.
    const unsigned int bare = object(Pos3(60.0f, 50.0f, 60.0f), 3.0f, false, false, false);
    after = dynamic_cast<ai::BAPAMoveTo3dObject*>(give(air, new ai::WPAltitudeCloseTo(bare, 5, 5, 70)));
    ASSERT_NE(after, nullptr);
    // The body still has a radius of 3, but its template lacks the physical part, so only 4 * 5 =
    // 20 remains.
    EXPECT_EQ(after->getMinDistance(), 20.0f);
    // No object was made under this handle. The result is null, and the check below shows that,
    // unlike an unknown list on land or water, it is not reported.
    EXPECT_EQ(give(air, new ai::WPAltitudeCloseTo(0x7777u, 5, 5, 70)), nullptr);
    EXPECT_EQ(capture.output().find("STREAM_DEBUG"), std::string::npos) << capture.output();
    EXPECT_EQ(capture.expressions(), "");
}

// ---- boats --------------------------------------------------------------------------------------

TEST_F(VehiclePlans, ABoatKeepsItsPlanOnlyWhileTheListIsUnchangedEvenWithAWaypointError) {
    drive();
    ai::BotScript* first = give(boat, moveTo(kGoal));
    auto* move = driveOf<ai::BAPAMoveToFinding>(under(first), false);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getRadius(), 6.0f);  // the whole list radius
    EXPECT_TRUE(stopOf(move->getBreakCondition()).never);
    EXPECT_EQ(plan(boat), first);
    bot.getWaypoints()->setWayPointError(true);
    // The list is unchanged, so the error alone does not end the plan.
    EXPECT_EQ(plan(boat), first);
    // Any move of the goal, however small, rebuilds; with the error there is then no plan.
    bot.getWaypoints()->setWayPointError(false);
    // A land drive would be kept for a move this small; the boat has no such allowance.
    ai::BotScript* next = give(boat, moveTo(Pos3(kGoal.x + 0.01f, kGoal.y, kGoal.z)));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // The error counts only once the list is marked as changed, so both flags are needed to get no
    // plan.
    bot.getWaypoints()->setGoalChanged(true);
    bot.getWaypoints()->setWayPointError(true);
    EXPECT_EQ(boat.createPlan(&bot), nullptr);
    EXPECT_EQ(bot.getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(VehiclePlans, ABoatsPatrolLegEndsByReleasingEveryControl) {
    drive();
    // With the look on its own control, the leg's first step is the parallel pair, which is why
    // driveOf is asked for the separate form below.
    controls->lookHorizontalControl = kLookSideways;
    ai::BotScript* root = give(boat, new ai::WPPatrol(5.0f, 1, std::list<Pos3>{kGoal}));
    auto* leg = dynamic_cast<ai::BAPCombinerSerial*>(under(root));
    ASSERT_NE(leg, nullptr);
    // The order matters: the drive comes first and the release second, so the controls are let go
    // only once the leg has ended.
    ASSERT_EQ(leg->getStatements().size(), 2u);
    auto* move = driveOf<ai::BAPAMoveToFinding>(leg->getStatements().front(), true);
    ASSERT_NE(move, nullptr);
    // Four radii are 12, and 12² = 144; the list's radius would have given 25.
    EXPECT_EQ(stopOf(move->getBreakCondition()).radiusSquared, 144.0f);  // four radii beat the list's 5
    auto* release = dynamic_cast<ai::BAPAResetControls*>(leg->getStatements().back());
    ASSERT_NE(release, nullptr);
    EXPECT_TRUE(release->resetMove() && release->resetLook() && release->resetTrigger());
    EXPECT_EQ(capture.expressions(), "");
}

// Inside the landing zone the boat runs straight at the goal holding its pitch input, for as long
// as the plan stands; the root records the zone's centre. Outside it drives there as to a point.
TEST_F(VehiclePlans, ABoatRunsOntoTheBeachInsideItsLandingZoneAndDrivesThereOutsideIt) {
    drive();
    // The two points are opposite corners, and their second coordinate is z in the world. The
    // centre is therefore x = (10 + 30) / 2 = 20 and z = (20 + 60) / 2 = 40, the target expected
    // in the root.
    ai::AILandingZone zone("Beach", 0, Pos2(10.0f, 20.0f), Pos2(30.0f, 60.0f), ai::LZZMax);
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate);
        // Both rounds use the same vehicle, so the new setting reaches the plan because the
        // generator reads the controls when it builds.
        controls->lookHorizontalControl = separate ? kLookSideways : kTurn;
        auto* list = new ai::WPBeachLanding(&zone, 5.0f, 0, nullptr);
        bot.setWaypoints(list);
        // The returned urgency is not used. The call tells the list where the bot is, here far
        // outside the zone; the later call with (20, 40) makes insideZone true.
        list->getUrgency(Pos3(500.0f, 0.0f, 500.0f), &bot);
        ai::BotScript* outside = plan(boat);
        Pos3 goal;
        ASSERT_TRUE(list->getGoalPoint(goal));
        auto* drive = driveOf<ai::BAPAMoveToFinding>(under(outside), separate);
        ASSERT_NE(drive, nullptr);
        EXPECT_TRUE(stopOf(drive->getBreakCondition()).never);
        EXPECT_EQ(drive->getRadius(), list->getWayPointRadius());

        list->getUrgency(Pos3(20.0f, 0.0f, 40.0f), &bot);
        ASSERT_TRUE(list->insideZone());
        // The list is the same object as before; entering the zone is what makes the generator
        // replace the drive.
        ai::BotScript* inside = plan(boat);
        ASSERT_NE(inside, outside);
        const Pos3& centre = dynamic_cast<ai::BAPIWMoveTo*>(inside)->getTargetPos();
        EXPECT_EQ(centre.x, 20.0f);
        EXPECT_EQ(centre.y, 0.0f);
        EXPECT_EQ(centre.z, 40.0f);
        auto* serial = dynamic_cast<ai::BAPCombinerSerial*>(under(inside));
        ASSERT_TRUE(serial != nullptr && serial->getStatements().size() == 1u);
        auto* loop = dynamic_cast<ai::BAPFlowCWhile*>(serial->getStatements().front());
        ASSERT_NE(loop, nullptr);
        // The condition holds on each check and the parallel body does not wait for all its parts,
        // so when one part ends the loop starts the body again.
        EXPECT_NE(dynamic_cast<ai::BAPConTrue*>(loop->getCondition()), nullptr);
        EXPECT_FALSE(loop->getTestBetweenIterations());
        auto* both = dynamic_cast<ai::BAPCombinerParallel*>(loop->getLoopStatement());
        ASSERT_NE(both, nullptr);
        EXPECT_FALSE(both->getWaitForAll());
        // The parts are the straight move, the look-ahead if there is one, and the pitch input.
        // The move is first and the pitch last in both forms, so front() and back() find them
        // either way.
        ASSERT_EQ(both->getStatements().size(), separate ? 3u : 2u);
        auto* straight = dynamic_cast<ai::BAPAMoveToDirect*>(both->getStatements().front());
        ASSERT_NE(straight, nullptr);
        EXPECT_FALSE(straight->getIsEmergencyMove());
        // The goal: a point of the zone the list chose.
        EXPECT_TRUE(zone.isInZone(*straight->getFirstPoint()));
        EXPECT_EQ(straight->getControls(), kDrive);
        if (separate) {
            EXPECT_NE(dynamic_cast<ai::BAPALookAhead*>(*std::next(both->getStatements().begin())), nullptr);
        }
        auto* pitch = dynamic_cast<ai::BAPATriggerContinously*>(both->getStatements().back());
        ASSERT_NE(pitch, nullptr);
        EXPECT_EQ(pitch->getButton(), vosk::zarn::io::PIPitch);
        // The value 2 is bit 1 alone. It overlaps neither the drive's mask of 9 nor the
        // look-ahead's 48, so the parallel parts claim different controls.
        EXPECT_EQ(pitch->getControls(), 2u);
        // The start condition is true and both ending conditions are false, so the input is
        // pressed at once and nothing in the action itself ends it.
        EXPECT_NE(dynamic_cast<ai::BAPConTrue*>(pitch->getStartCondition()), nullptr);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(pitch->getStopCondition()), nullptr);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(pitch->getAbortCondition()), nullptr);
    }
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace vehicle_plans_test
