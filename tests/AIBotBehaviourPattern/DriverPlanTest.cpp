// The firing plans of the driver of a ground vehicle whose gun is worked from its gun position:
// the drive towards a target with no line of fire, the hold (with the turn of a turnable vehicle)
// while the gun reaches and can aim, and the back-off from a target that came too close, probed on
// a path-finding map of open and blocked cells. Weapons are real AI weapons over real firearms; the
// vehicle, its gun position and the target are real AI objects on stand-in world objects.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "../AI/Armoury.h"
#include "../AI/BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "GroundFireWorld.h"
#include "../AI/PlanListing.h"

namespace driver_plan_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using fire_plan_listing::listBody;
using fire_plan_listing::listStatement;
using ground_fire_world::Environment;
using ground_fire_world::Gunner;
using ground_fire_world::kEnemy;
using ground_fire_world::kSide;
using ground_fire_world::Paths;
using korrin_test::Arm;
using korrin_test::Armoury;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

// A gun of reach 10 to 80.
const Arm kGun{10, 10, 80, 30, false, false, false, false, io::PINone, io::PIFire};

struct DriverPlans : ground_fire_world::CrewPlans<ai::BBPFire2dDriver> {
    std::unique_ptr<ai::BBPFire2dDriver>& driver = generator;

    // A vehicle at the place whose gun position (a part of it) carries the weapons.
    unsigned int vehicle(const Pos3& at, const std::vector<ai::Weapon*>& weapons, bool turnable = true) {
        auto body = std::make_shared<ai::AITemplate>("Vehicle");
        body->types = 1 << ai::ITGround;
        body->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->maxSpeed = 12.0f;
        mobile->vehicleNumber = 0;
        mobile->turnable = turnable;
        body->addPlugIn(mobile);
        auto control = std::make_shared<ai::AITemplateControlInfo>();
        control->driveThrottleControl = io::PIThrottle;
        control->driveTurnControl = io::PIRoll;  // its number (2) is not its bit (4)
        body->addPlugIn(control);
        korrin_test::Thing& hull = thing(at);
        ai::AIObject* made = make(hull, kSide, body);

        auto gun = std::make_shared<ai::AITemplate>("Gun");
        gun->types = 1 << ai::ITGround;
        gun->secondary = true;
        gun->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        gun->addPlugIn(std::make_shared<ai::AITemplateControlInfo>());
        gun->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        korrin_test::Thing& turret = thing(at);
        hull.addChild(&turret);
        ai::AIObject* position = make(turret, kSide, gun);
        auto* armament = dynamic_cast<ai::AIObjectArmament*>(position->getPlugIn(ai::AOKArmament));
        for (size_t i = 0; i < weapons.size(); ++i) armament->setWeapon(int(i), weapons[i]);
        made->init();
        return made->getInformation(kSide);
    }
    unsigned int enemy(const Pos3& at) {
        auto t = std::make_shared<ai::AITemplate>("Enemy");
        t->types = 1 << ai::ITGround;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        return make(thing(at), kEnemy, t)->getInformation(kSide);
    }
    static ai::BAPIWFire* root(ai::BotScript* plan) { return dynamic_cast<ai::BAPIWFire*>(plan); }
    // A driver at the place, its gun seeing (or having lost sight of) the target.
    Gunner& crew(const Pos3& at, unsigned int target, bool lost = false, bool turnable = true) {
        Gunner& b = bot(vehicle(at, armoury.list({&kGun}), turnable));
        b.sees(target, lost);
        driver->init(&b, target, -1, false, false);
        return b;
    }
};

TEST_F(DriverPlans, TheSituationChoosesApproachFirePositionOrBackOff) {
    const unsigned int target = enemy(Pos3(0, 0, 0));
    const struct {
        const char* what;
        float x;
        bool lost, indirect;
        int state;
        bool tooClose;
        const char* body;  // the body's first line
    } cases[] = {
        {"seen beyond the minimum range", 40, false, false, 1, false, "Parallel"},
        {"seen at exactly the minimum range + 0.5", 10.5f, false, false, 1, false, "Parallel"},
        {"seen too close", 5, false, false, 1, true, "MoveTo("},
        {"an arcing line, too close", 5, true, true, 2, true, "MoveTo("},
        {"out of sight without a line, too close", 5, true, false, 0, true, "MoveToObject("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        environment.indirect = c.indirect;
        Gunner& b = crew(Pos3(c.x, 0, 0), target, c.lost);
        ai::BotScript* made = plan(b);
        ASSERT_NE(root(made), nullptr);
        EXPECT_EQ(root(made)->getFireState(), c.state);
        EXPECT_EQ(root(made)->isMovingAway(), c.tooClose);
        EXPECT_EQ(root(made)->getCreatorId(), 7);
        EXPECT_EQ(listBody(made).rfind(c.body, 0), 0u) << listBody(made);
    }
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

TEST_F(DriverPlans, TheGuardsStopBeforeAnythingOfTheTargetIsRead) {
    const unsigned int target = enemy(Pos3(0, 0, 0));
    Gunner& b = bot(vehicle(Pos3(40, 0, 0), armoury.list({&kGun})));
    // Never initiated: the held plan destroyed, none set.
    auto* held = new ai::BAPAResetControls(true, true, true, 7);
    held->setOwner(driver.get());
    b.setPlan(held);
    const int destroyed = ai::BAPStatement::destroys;
    EXPECT_EQ(driver->createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(ai::BAPStatement::destroys, destroyed + 1);
    // The stand-in vehicle has no physics node, which its template's first object reports.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: IPhysicsNode not available for object of template: \nSTREAM_DEBUG: Not initiated");

    const Arm weak{0, 10, 80, 30};
    const struct {
        const char* what;
        unsigned int target, equipment;
        const char* output;
    } cases[] = {
        {"a vanished target", 0x00050009u, b.getCurrentEquipment(), "\nSTREAM_DEBUG: No target"},
        {"no weapon strong against it", target, vehicle(Pos3(40, 0, 0), armoury.list({&weak})),
         "\nSTREAM_DEBUG: No adequate weapon!"},
        {"a gun position without weapons", target, vehicle(Pos3(40, 0, 0), {}), "\nSTREAM_DEBUG: No adequate weapon!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = capture.output().size();
        b.setCurrentEquipment(c.equipment);
        driver->init(&b, c.target, -1, false, false);
        EXPECT_EQ(driver->createPlan(&b), nullptr);
        EXPECT_EQ(capture.output().substr(mark), c.output);
    }
    // The large-bore flag is kept per bot, false through the behaviours' init.
    EXPECT_FALSE(driver->isLargeBore(&b));
    driver->init(&b, target, -1, false, false, true);
    EXPECT_TRUE(driver->isLargeBore(&b));
    driver->init(&b, target, -1, false, false);
    EXPECT_FALSE(driver->isLargeBore(&b));
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

TEST_F(DriverPlans, APlanIsKeptWhileTargetStateAndTooCloseStayEvenWithAnotherWeapon) {
    const unsigned int target = enemy(Pos3(0, 0, 0));
    const Arm second{20, 10, 80, 30, false, false, false, false, io::PINone, io::PIFire};
    Gunner& b = bot(vehicle(Pos3(40, 0, 0), armoury.list({&kGun, &second})));
    b.sees(target);
    driver->init(&b, target, -1, false, false);
    ai::BotScript* first = plan(b);
    ASSERT_NE(root(first), nullptr);
    EXPECT_EQ(root(first)->getPrimaryChoosenWeaponId(), 1);
    // The first weapon preferred (10 x 3 beats 20): another choice, the same plan.
    driver->init(&b, target, 0, false, false);
    EXPECT_EQ(plan(b), first);
    // Out of sight without a line: a new plan, the old one destroyed.
    b.getSpottedObjectFromHandle(target)->lost = true;
    ai::BotScript* second2 = plan(b);
    EXPECT_NE(second2, first);
    EXPECT_EQ(root(second2)->getFireState(), 0);
}

TEST_F(DriverPlans, TheFirePositionHoldsTurnsOrDrivesCloser) {
    const unsigned int target = enemy(Pos3(0, 0, 0));
    Gunner& turnable = crew(Pos3(40, 0, 0), target);
    // Stop distance min(0.95 x 80, 0.75 x 40) = 30; 0.9 x 80 = 72; the turn on the steering input's
    // number, not its bit; the drive on throttle and steering (c).
    EXPECT_EQ(listBody(plan(turnable)),
              "Parallel\n"
              "  KeepAimingOnce\n"
              "  If Within(10.5)\n"
              "    none\n"
              "    If Or(Not(Within(72)),Not(PitchAimable))\n"
              "      MoveToObject(30,12) False Moved(10) c\n"
              "      If YawAimable\n"
              "        While And(Not(Within(10.5)),Not(Or(Health,Not(Occupied)))) [after 1, id 0]\n"
              "          Reset(111)\n"
              "        TurnTo(0.0872665) False 2\n");
    // Of the four variables, the aim valid flag (false) and the direction (0, 1, 0) reach statements.
    std::string kinds;
    for (ai::BotScriptVariable* v : turnable.getScriptContext()->getVariables()) {
        if (dynamic_cast<ai::BAPVariable<ai::Weapon*>*>(v)) kinds += "W";
        if (dynamic_cast<ai::BAPVariable<unsigned int>*>(v)) kinds += "T";
        if (auto* f = dynamic_cast<ai::BAPVariable<bool>*>(v)) kinds += f->value ? "b1" : "b0";
        if (auto* d = dynamic_cast<ai::BAPVariable<Vec3>*>(v))
            kinds += "v" + std::to_string(int(d->value.x)) + std::to_string(int(d->value.y)) +
                     std::to_string(int(d->value.z));
    }
    EXPECT_EQ(kinds, "WTb0v010");

    // A vehicle that does not turn: no turn, and the full aiming test.
    Gunner& fixed = crew(Pos3(40, 0, 0), target, false, false);
    EXPECT_EQ(listBody(plan(fixed)),
              "Parallel\n"
              "  KeepAimingOnce\n"
              "  If Within(10.5)\n"
              "    none\n"
              "    If Or(Not(Within(72)),Not(Aimable))\n"
              "      MoveToObject(30,12) False Moved(10) c\n"
              "      While And(Not(Within(10.5)),Not(Or(Health,Not(Occupied)))) [after 1, id 0]\n"
              "        Reset(111)\n");
}

TEST_F(DriverPlans, TheHoldLoopChecksAfterEachPassOnlyForAGeneratorWithAnId) {
    driver = std::make_unique<ai::BBPFire2dDriver>(0);
    const unsigned int target = enemy(Pos3(0, 0, 0));
    Gunner& b = crew(Pos3(40, 0, 0), target, false, false);
    const std::string listing = listBody(plan(b));
    EXPECT_NE(listing.find("While And(Not(Within(10.5)),Not(Or(Health,Not(Occupied)))) [after 0, id 0]"),
              std::string::npos)
        << listing;
}

TEST_F(DriverPlans, TheApproachStopsAtThreeQuartersOfTheDistanceWithinTheReach) {
    const unsigned int target = enemy(Pos3(0, 0, 0));
    Gunner& b = crew(Pos3(100, 0, 0), target, true);
    EXPECT_EQ(listBody(plan(b)), "MoveToObject(75,12) False Moved(10) c\n");
}

TEST_F(DriverPlans, TheBackOffGoesToTheFirstReachablePointOnTheCircle) {
    const struct {
        const char* what;
        Pos3 vehicle, target;
        std::set<std::pair<int, int>> blocked;
        int traces;
        const char* move;
    } cases[] = {
        {"a clear map", Pos3(5, 0, 0), Pos3(0, 0, 0), {}, 1, "MoveTo(25/0/0,0) Not(Within(11))\n"},
        // Blocked cells from 19 to 20 along x and -1 to 0 along z: the probe at 0 degrees stops
        // there, the one at +15 reaches its point.
        {"a square of side 2 at (20, 0)",
         Pos3(5, 0, 0),
         Pos3(0, 0, 0),
         {{19, -1}, {19, 0}, {20, -1}, {20, 0}},
         2,
         "MoveTo(24.1481/0/6.47048,0) Not(Within(11))\n"},
        {"on the target's ground point", Pos3(0, 0, 0), Pos3(0, 2, 0), {}, 1, "MoveTo(25/0/0,0) Not(Within(11))\n"},
        // The vehicle's own cell blocked: every trace fails, and it stays where it is, at height 0.
        {"every trace failing", Pos3(5, 3, 0), Pos3(0, 0, 0), {{5, 0}}, 13, "MoveTo(5/0/0,0) Not(Within(11))\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        paths.blocked = c.blocked;
        const unsigned int target = enemy(c.target);
        Gunner& b = crew(c.vehicle, target);
        paths.traces = 0;
        ai::BotScript* made = plan(b);
        ASSERT_NE(root(made), nullptr);
        EXPECT_TRUE(root(made)->isMovingAway());
        EXPECT_EQ(listBody(made), c.move);
        EXPECT_EQ(paths.traces, c.traces);
    }
}

}  // namespace driver_plan_test
