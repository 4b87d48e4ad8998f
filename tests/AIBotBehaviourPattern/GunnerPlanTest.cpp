// The ground-vehicle gunner's firing plans: the fire state a target is sorted into, the drive
// towards a target out of reach, the marking of a target a fixed gun cannot engage, the plan kept
// while nothing changed, and the engagement's tree (select, load, bursts with reload, cool-down,
// aim and a trigger held back until the aim is good enough). Weapons are real AI weapons over real
// firearms; bots, AI objects and records are real, on stand-in world objects; the path finding and
// the environment answer as the test sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"
#include "../AI/Armoury.h"
#include "GroundFireWorld.h"
#include "../AI/PlanListing.h"
#include "../AI/BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "WorldObjTemplQV/FireArms.h"

namespace gunner_plan_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using korrin_test::Arm;
using korrin_test::Armoury;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

using ground_fire_world::kEnemy;
using ground_fire_world::kSide;

using fire_plan_listing::listBody;
using ground_fire_world::Environment;
using ground_fire_world::Gunner;
using ground_fire_world::Paths;

// ---- the world -------------------------------------------------------------------------------------

// What the gunner's seat is.
struct Seat {
    // When false, the template gets no mobile plug-in, which makes a fixed gun: a target it cannot
    // fire at is blocked instead of driven at.
    bool mobile = true;
    // When false, the seat has no control information, and createPlan() gives up without a
    // message.
    bool control = true;
    // When false, the seat has no armament plug-in and the weapons handed to seat() are not
    // mounted.
    bool armed = true;
    // Set to PIYaw, this equals the driveTurnControl that seat() fills in, so aiming and driving
    // compete for one input and the engagement is built as a Serial instead of a Parallel.
    int aimHorizontal = io::PIMouseLookX;  // PIYaw shares the drive's turn
};

// Builds on the fixture for generators, which owns the world, the bots and the generator. A test
// makes an enemy and a seat, puts a bot in the seat, gives it a sighting if wanted, calls init()
// and then asks for a plan. The state of the world is shared by all cases of a table, so each case
// makes its own target and bot or resets what it changes.
struct GunnerPlans : ground_fire_world::CrewPlans<ai::BBPFire2d> {
    // Base members are built before this one, so the generator already exists when the reference
    // is bound.
    ai::BBPFire2d& gunner = *generator;

    // The seat at the origin with its weapons.
    unsigned int seat(const std::vector<ai::Weapon*>& weapons, const Seat& s = {}) {
        // The template describes the seat, and each plug-in added to it stands for one ability.
        // All of them have to be in place before make() creates the object from the template,
        // since the armament is fetched from the finished object below.
        auto t = std::make_shared<ai::AITemplate>("Gun");
        t->types = 1 << ai::ITGround;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (s.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = 12.0f;
            t->addPlugIn(mobile);
        }
        if (s.armed) t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        if (s.control) {
            auto control = std::make_shared<ai::AITemplateControlInfo>();
            control->driveThrottleControl = io::PIThrottle;
            // The turn of the drive is fixed to the yaw here, so a test changes only aimHorizontal
            // to make the two controls collide.
            control->driveTurnControl = io::PIYaw;
            control->aimHorizontalControl = s.aimHorizontal;
            control->aimVerticalControl = io::PIMouseLookY;
            control->lookHorizontalControl = io::PICameraX;
            control->lookVerticalControl = io::PICameraY;
            t->addPlugIn(control);
        }
        ai::AIObject* made = make(thing(Pos3(0, 0, 0), 1.0f), kSide, t);
        if (s.armed) {
            auto* armament = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament));
            // The position in the list becomes the weapon's id. A list of {nullptr, &gun}
            // therefore leaves id 0 empty and mounts the gun as id 1.
            for (size_t i = 0; i < weapons.size(); ++i) armament->setWeapon(int(i), weapons[i]);
        }
        // The result is a handle to the information side 1 has of the seat, the form in which a
        // bot takes its equipment.
        return made->getInformation(kSide);
    }
    // An enemy on the x axis, `distance` away, of half-size `radius`; an aircraft when `air`.
    unsigned int enemy(float distance, float radius = 1.0f, bool air = false) {
        // The object belongs to side 2, but the handle returned is that of side 1's information
        // about it, because the gunner knows its target through its own side's knowledge.
        auto t = std::make_shared<ai::AITemplate>("Enemy");
        t->types = 1 << (air ? ai::ITAir : ai::ITGround);
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        return make(thing(Pos3(distance, 0, 0), radius), kEnemy, t)->getInformation(kSide);
    }
    // Gives -1 both for no plan and for a plan whose root is not a fire wrapper, as the cast
    // yields null in either case. State 1 is direct fire, 2 is arcing fire and 0 is the approach.
    int stateOf(ai::BotScript* plan) {
        auto* root = dynamic_cast<ai::BAPIWFire*>(plan);
        return root != nullptr ? root->getFireState() : -1;
    }
};

// A gun in reach, fired single shots by PIFire and selected by PIMenuSelect3.
const Arm kCannon{10, 0, 200, 30, false, false, false, false, io::PIMenuSelect3, io::PIFire};

// The reach is 200, so the limit for firing is 0.95 x 200 = 190: 189 is inside and 191 outside.
// Beyond the limit the environment is not asked, even in the case where it would answer yes.
// Inside the limit, a target in sight needs no question either, and one that is lost or was never
// seen costs exactly one.
TEST_F(GunnerPlans, TheFireStateFollowsReachSightAndAnArcingLineOfFire) {
    enum Sight { None, Seen, Lost };
    const struct {
        const char* what;
        float distance;
        Sight sight;
        bool indirect, mobile;
        int state;  // -1: no plan
        int asked;  // arcing lines of fire asked for
    } cases[] = {
        {"seen within 0.95 of the reach", 189, Seen, false, true, 1, 0},
        {"seen beyond 0.95 of the reach", 191, Seen, true, true, 0, 0},
        {"lost from sight, an arcing line", 150, Lost, true, true, 2, 1},
        {"never seen, an arcing line", 150, None, true, true, 2, 1},
        {"lost from sight, no line", 150, Lost, false, true, 0, 1},
        {"a fixed gun, out of reach", 191, Seen, false, false, -1, 0},
        {"a fixed gun, no line", 150, Lost, false, false, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seat s;
        s.mobile = c.mobile;
        // A fresh target and a fresh bot for each case keep the sightings, the block marks and the
        // held plan of one case out of the next.
        const unsigned int target = enemy(c.distance);
        Gunner& b = bot(seat(armoury.list({&kCannon}), s));
        // The offset of 2 upwards tells the point seen on the target from the target's own origin:
        // the height asked for below is 2 with a record and 0 without one. With no sighting there
        // is no record at all, which is not the same as a lost one.
        if (c.sight != None) b.sees(target, c.sight == Lost).localOffset = Vec3(0, 2, 0);
        environment.indirect = c.indirect;
        // The environment is shared by the cases, so its counter starts again from zero to count
        // the questions of this case alone.
        environment.asked = 0;
        gunner.init(&b, target, -1, false, false);
        ai::BotScript* made = plan(b);
        EXPECT_EQ(stateOf(made), c.state);
        EXPECT_EQ(environment.asked, c.asked);
        // What the environment was asked is checked only if it was asked in this case, as
        // otherwise the stored positions would be those of an earlier one.
        if (c.asked > 0) {
            // From the weapon, at the point seen on the target (or the target itself), past both objects.
            EXPECT_EQ(environment.asked_from.x, 0.0f);
            EXPECT_EQ(environment.asked_to.x, c.distance);
            EXPECT_EQ(environment.asked_to.y, c.sight != None ? 2.0f : 0.0f);
            EXPECT_EQ(environment.ignored.size(), 2u);
        }
        if (c.state < 0) {
            // Not engageable: the record blocked, with its block counter at -100.
            ASSERT_NE(b.getSpottedObjectFromHandle(target), nullptr);
            EXPECT_TRUE(b.getSpottedObjectFromHandle(target)->engagementBlocked);
            EXPECT_EQ(b.getSpottedObjectFromHandle(target)->blockCounter, -100);
            EXPECT_EQ(b.getPlan(), nullptr);
        }
        // The active weapon is the chosen one.
        auto* armament = static_cast<ai::IPIArmament*>(
            ai::informationManager->getInformation(b.getCurrentEquipment())->getPlugIn(ai::IPTArmament));
        // This holds for the cases without a plan too: the weapon is chosen and made active before
        // the target turns out to be out of its reach or line of fire.
        EXPECT_EQ(armament->getActiveWeapon(), 0);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(GunnerPlans, AFixedGunMakesTheRecordOfATargetItNeverSawAtItsOriginAndKeepsTheTwoVariables) {
    Seat fixed;
    fixed.mobile = false;
    // At 300 the target is past the limit of 190, and a seat that cannot move has no way to get
    // closer.
    const unsigned int target = enemy(300);
    Gunner& b = bot(seat(armoury.list({&kCannon}), fixed));
    gunner.init(&b, target, -1, false, false);
    EXPECT_EQ(gunner.createPlan(&b), nullptr);
    std::ostringstream expected;
    expected << target << "@0/0/0#ffffffff;";
    EXPECT_EQ(b.told, expected.str());
    ASSERT_NE(b.getSpottedObjectFromHandle(target), nullptr);
    EXPECT_TRUE(b.getSpottedObjectFromHandle(target)->engagementBlocked);
    EXPECT_EQ(b.getSpottedObjectFromHandle(target)->blockCounter, -100);
    // The script context is filled before the generator decides against a plan, so the weapon and
    // the target stay in it, in that order, although createPlan() returned null.
    const auto& variables = b.getScriptContext()->getVariables();
    ASSERT_EQ(variables.size(), 2u);
    auto* vWeapon = dynamic_cast<ai::BAPVariable<ai::Weapon*>*>(variables.front());
    auto* vTarget = dynamic_cast<ai::BAPVariable<unsigned int>*>(variables.back());
    ASSERT_NE(vWeapon, nullptr);
    ASSERT_NE(vTarget, nullptr);
    EXPECT_NE(vWeapon->value, nullptr);
    EXPECT_EQ(vTarget->value, target);
}

// The drive stops at the smaller of 0.75 of the distance and 0.95 of the reach. At 100 that is
// min(75, 190) = 75, and at 400 it is min(300, 190) = 190. If the target's own cell is blocked,
// the plan drives to a fixed place instead, searched from the target back towards the gun.
TEST_F(GunnerPlans, TheApproachDrivesToWithinReachWhileWatchingOrToTheFirstPlaceTheVehicleMayStand) {
    const Arm gun{10, 0, 200, 30, false, false, false, false, io::PIMenuSelect3, io::PIFire};
    const Arm near{10, 10, 110, 30, false, false, false, false, io::PIMenuSelect3, io::PIFire};
    const struct {
        const char* what;
        const Arm* arm;
        float distance;
        // A value of 1000 blocks nothing, because the loop below ends at 125. A value of -1 blocks
        // the gun's own cell at 0 as well, so no open cell is left between gun and target.
        int blockedFrom;  // cells from this x up to the target's blocked (none above it)
        const char* listing;
    } cases[] = {
        {"0.75 of the distance", &gun, 100, 1000,
         "Parallel\n  MoveToObject(75,12) False Moved(10) 9\n  LookAt(0.0349066) False c0\n"},
        {"0.95 of the reach", &gun, 400, 1000,
         "Parallel\n  MoveToObject(190,12) False Moved(10) 9\n  LookAt(0.0349066) False c0\n"},
        // Cells 120 to 125 along x are blocked: the first open one towards the gun is 119.
        {"the target's place blocked", &near, 125, 120,
         "Parallel\n  MoveTo(119/0/0,20) False\n  LookAt(0.0349066) False c0\n"},
        // No open cell on the whole line: the target's own ground point, never an undefined one.
        {"the whole line blocked", &near, 125, -1,
         "Parallel\n  MoveTo(125/0/0,20) False\n  LookAt(0.0349066) False c0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocked cells belong to the fixture and would otherwise carry over from the case
        // before.
        paths.blocked.clear();
        for (int x = c.blockedFrom; x <= 125; ++x) paths.blocked.insert({x, 0});
        const unsigned int target = enemy(c.distance);
        Gunner& b = bot(seat(armoury.list({c.arm})));
        // The record is marked lost and the environment answers no arcing line by default, so even
        // the target at 100, well inside the reach, leads to the approach and not to fire.
        b.sees(target, true);
        gunner.init(&b, target, -1, false, false);
        ai::BotScript* made = plan(b);
        EXPECT_EQ(stateOf(made), 0);
        EXPECT_EQ(listBody(made), c.listing);
    }
}

// The key to keeping a plan is the pair of target and fire state. The test first repeats the same
// request, then changes the state alone, and last the target alone.
TEST_F(GunnerPlans, APlanIsKeptWhileTargetAndFireStateStayAndRebuiltWhenTheStateChanges) {
    const unsigned int target = enemy(150);
    Gunner& b = bot(seat(armoury.list({&kCannon})));
    ai::Bot::SpottedObject& record = b.sees(target);
    gunner.init(&b, target, -1, false, false);
    ai::BotScript* first = plan(b);
    ASSERT_EQ(stateOf(first), 1);
    // The counter of statements made is shared by all plans, so it is read just before the second
    // request and compared with its value after it.
    const int madeBefore = ai::BAPStatement::news;
    EXPECT_EQ(plan(b), first) << "the same situation keeps the plan";
    EXPECT_EQ(ai::BAPStatement::news, madeBefore) << "and makes nothing";

    const int destroyedBefore = ai::BAPStatement::destroys;
    // The record is the bot's own, held by reference, so the change is what the next request sees.
    // At 150 the target is still in reach, but without sight or an arcing line the state falls
    // from 1 to 0.
    record.lost = true;  // out of sight, no arcing line: drive at it
    ai::BotScript* second = plan(b);
    EXPECT_NE(second, first);
    EXPECT_EQ(stateOf(second), 0);
    EXPECT_GT(ai::BAPStatement::destroys, destroyedBefore) << "the old plan destroyed";
    // An approach needs only the weapon and the target. The counts and limits that the engagement
    // had added to the context must be gone with its plan.
    EXPECT_EQ(b.getScriptContext()->getVariables().size(), 2u) << "the context made anew";

    // Another target: a new plan even in the same state.
    const unsigned int other = enemy(150);
    b.sees(other, true);
    // The new target is lost from sight as well, so the state is 0 before and after, and the
    // change of target is the only reason for a new plan.
    gunner.init(&b, other, -1, false, false);
    ai::BotScript* third = plan(b);
    EXPECT_NE(third, second);
    EXPECT_EQ(stateOf(third), 0);
}

TEST_F(GunnerPlans, TheGuardsStopAtTheirStepsAndLeaveTheHeldPlan) {
    const unsigned int target = enemy(150);
    const Arm weak{0, 0, 200, 30, false, false, false, false, io::PIMenuSelect3, io::PIFire};
    Gunner& b = bot(seat(armoury.list({&kCannon})));

    // This has to come before the first init(), since it checks the answer of a generator that has
    // not been given a target yet.
    EXPECT_EQ(gunner.createPlan(&b), nullptr);
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Not initiated");

    b.sees(target);
    gunner.init(&b, target, -1, false, false);
    // This plan is there to be left alone: the guards below must return before the step that
    // destroys an old plan.
    ai::BotScript* held = plan(b);
    ASSERT_NE(held, nullptr);
    struct Case {
        const char* what;
        unsigned int target;
        unsigned int equipment;
        const char* output;
    };
    // Each case breaks one precondition and leaves the others intact. The message, or its absence,
    // shows which guard stopped the request.
    const Case cases[] = {
        {"a target gone", 0x00050009u, b.getCurrentEquipment(), "\nSTREAM_DEBUG: No target"},
        {"no weapon strong against it", target, seat(armoury.list({&weak})), "\nSTREAM_DEBUG: No adequate weapon!"},
        {"no control information", target, seat(armoury.list({&kCannon}), Seat{true, false, true}), ""},
        {"no armament", target, seat({}, Seat{true, true, false}), ""},
    };
    const unsigned int own = b.getCurrentEquipment();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture gathers the output of the whole test, so the length so far is noted and only
        // the text added by this case is compared.
        const size_t mark = capture.output().size();
        b.setCurrentEquipment(c.equipment);
        gunner.init(&b, c.target, -1, false, false);
        // The generator is called directly here, so a null result says that no new plan was made,
        // not that the bot has lost the one it holds.
        EXPECT_EQ(gunner.createPlan(&b), nullptr);
        EXPECT_EQ(capture.output().substr(mark), c.output);
        EXPECT_EQ(b.getPlan(), held) << "the held plan stays";
    }
    // The held plan was made for this seat, so the bot gets it back before the test ends.
    b.setCurrentEquipment(own);
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the engagement --------------------------------------------------------------------------------

TEST_F(GunnerPlans, TheEngagementSelectsLoadsAndFiresBurstsWithReloadCoolDownAndAimedTrigger) {
    // The tree loads first if the magazine is empty, then loops until the health condition or an
    // empty magazine ends it. Each round reloads if needed, cools a hot weapon, notes the magazine
    // count and aims while the trigger is pressed, until the count has changed. The last number of
    // a trigger is its input as a bit in hexadecimal: input 8 gives 100, 16 gives 10000 and 24
    // gives 1000000.
    const unsigned int target = enemy(50, 5.0f);  // a box of 10 on each side
    const Arm gun{10, 0, 100, 30, false, false, false, false, io::PIMenuSelect3, io::PIFire};
    // The gun sits at id 1, so the choice and the ChangeWeapon step cannot pass by accident with a
    // default of 0.
    Gunner& b = bot(seat(armoury.list({nullptr, &gun})));
    b.sees(target);
    gunner.init(&b, target, -1, false, false);
    ai::BotScript* made = plan(b);
    ASSERT_EQ(stateOf(made), 1);
    EXPECT_EQ(dynamic_cast<ai::BAPIWFire*>(made)->getPrimaryChoosenWeaponId(), 1);
    // 1.5 x 10 at half the reach: 15 x 2.55.
    EXPECT_EQ(listBody(made),
              "Parallel\n"
              "  Reset(100)\n"
              "  Serial\n"
              "    ChangeWeapon(1) 10000\n"
              "    If MagEmpty(0)\n"
              "      Trigger(24) True False 1000000\n"
              "      none\n"
              "    While Not(Or(Health,MagEmpty(0)))\n"
              "      Serial\n"
              "        While MagEmpty(0)\n"
              "          Trigger(24) True False 1000000\n"
              "        If Heat(0.8)\n"
              "          Serial\n"
              "            LookAt(0.1) Heat(0.7) c0\n"
              "            Reset(001)\n"
              "          none\n"
              "        CopyMagOnce\n"
              "        ParallelAny\n"
              "          AimAt(sighted) False 30\n"
              "          CopyHeatAlways\n"
              "          While Not(Or(MagChanged,HalfBelowHeat))\n"
              "            Trigger(8) Precision(38.25,closest) False 100\n"
              "        NotifyBurst(+1)\n");
    // The context: vWeapon, vTarget, the three magazine counts, vMag, vHeat, vHalf, vOne.
    std::string kinds;
    // Writes the variables in the order of the context, one letter for the type and then the
    // value. Floats are shown in tenths, so f5 is 0.5. The target is an unsigned int and the
    // counts are ints, which are different variable types, so no variable matches two of the
    // casts.
    for (ai::BotScriptVariable* v : b.getScriptContext()->getVariables()) {
        if (dynamic_cast<ai::BAPVariable<ai::Weapon*>*>(v)) kinds += "W";
        if (auto* i = dynamic_cast<ai::BAPVariable<int>*>(v)) kinds += "i" + std::to_string(i->value);
        if (auto* f = dynamic_cast<ai::BAPVariable<float>*>(v)) kinds += "f" + std::to_string(int(f->value * 10));
        if (dynamic_cast<ai::BAPVariable<unsigned int>*>(v)) kinds += "T";
    }
    EXPECT_EQ(kinds, "WTi0i0i0i0f0f5i1");
    EXPECT_EQ(capture.expressions(), "");
}

// Each row changes one property of the weapon or the seat and looks only for the part of the tree
// it affects. Line breaks and indentation in the searched texts matter, since they fix where a
// node hangs and not merely that it exists.
TEST_F(GunnerPlans, TheEngagementsShapeFollowsTheWeaponAndTheSeat) {
    using io::PIFire;
    using io::PIMenuSelect3;
    const struct {
        const char* what;
        Arm arm;
        int aimHorizontal;
        bool largeBore;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"needs no selecting",
         {10, 0, 200, 30, false, false, false, false, io::PINone, PIFire},
         io::PIMouseLookX,
         false,
         {"  Serial\n    If MagEmpty"},
         {"ChangeWeapon"}},
        {"never set: no selecting",
         {10, 0, 200, 30, false, false, false, false, -1, PIFire},
         io::PIMouseLookX,
         false,
         {"If MagEmpty"},
         {"ChangeWeapon"}},
        {"reloads by itself",
         {10, 0, 200, 30, false, false, false, false, PIMenuSelect3, PIFire, true},
         io::PIMouseLookX,
         false,
         {"    If MagEmpty(0)\n      Trigger(24)"},
         {"While MagEmpty"}},
        {"has a heat model",
         {10, 0, 200, 30, false, false, false, false, PIMenuSelect3, PIFire, false, 0.1f},
         io::PIMouseLookX,
         false,
         {"CopyMagOnce"},
         {"If Heat", "LookAt"}},
        {"aim and drive share the yaw",
         kCannon,
         io::PIYaw,
         false,
         {"Serial\n  Reset(100)\n  Serial\n"},
         {"Parallel\n  Reset"}},
        {"bursts",
         {10, 0, 200, 30, false, false, false, true, PIMenuSelect3, PIFire},
         io::PIMouseLookX,
         false,
         {"          TriggerHeld(8) Precision(", ",at once) null Or(MagChanged,HalfBelowHeat) 100\n"},
         {"While Not(Or(MagChanged"}},
        {"large bore aims blind", kCannon, io::PIMouseLookX, true, {"AimAt(blind)"}, {"AimAt(sighted)"}},
        // The trigger's mask is the fire input's bit modulo 32, widened with its sign.
        {"fire input 31",
         {10, 0, 200, 30, false, false, false, false, PIMenuSelect3, 31},
         io::PIMouseLookX,
         false,
         {"Trigger(31) Precision(", " False ffffffff80000000\n"},
         {}},
        {"fire input 40",
         {10, 0, 200, 30, false, false, false, false, PIMenuSelect3, 40},
         io::PIMouseLookX,
         false,
         {"Trigger(40) Precision(", " False 100\n"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // At 100 with a reach of 200 and the target in sight, every row ends in direct fire, so a
        // difference in the listing comes from the row's own setting.
        const unsigned int target = enemy(100);
        Seat s;
        s.aimHorizontal = c.aimHorizontal;
        Gunner& b = bot(seat(armoury.list({&c.arm}), s));
        b.sees(target);
        gunner.init(&b, target, -1, false, false, c.largeBore);
        ai::BotScript* made = plan(b);
        ASSERT_EQ(stateOf(made), 1);
        // In the rows for the fire inputs, 40 modulo 32 is 8 and gives the same mask 100 as
        // PIFire. Input 31 sets the top bit of 32, and widening it with its sign fills the upper
        // half with ones.
        const std::string listing = listBody(made);
        for (const std::string& p : c.present) EXPECT_NE(listing.find(p), std::string::npos) << p << "\n" << listing;
        for (const std::string& a : c.absent) EXPECT_EQ(listing.find(a), std::string::npos) << a << "\n" << listing;
    }
    EXPECT_EQ(capture.expressions(), "");
}

// The weapon is strong enough and in reach, so it is chosen, and only then does its fire input of
// 53 rule it out. The activation input of 16 is valid, which shows that one bad input is enough.
TEST_F(GunnerPlans, AFireInputBeyondThePlayerInputsIsReportedOnceAndGivesNoPlan) {
    const Arm broken{10, 0, 200, 30, false, false, false, false, io::PIMenuSelect3, 53};
    const unsigned int target = enemy(100);
    Gunner& b = bot(seat(armoury.list({&broken})));
    b.sees(target);
    gunner.init(&b, target, -1, false, false);
    EXPECT_EQ(gunner.createPlan(&b), nullptr);
    EXPECT_EQ(gunner.createPlan(&b), nullptr);
    // The whole output is compared after two requests, so a second warning would make this fail.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Weapon '' has fire input 53 and activation input 16, not both player "
              "inputs: it is not fired");
}

// The result is a base size times a factor that runs in a straight line from 0.1 at the minimum
// range to 5 at the maximum. Halfway it is 0.1 + 4.9 x 0.5 = 2.55. For this box the base is 15 for
// a ground target, 25 for a large bore and 8 for an aircraft, which takes precedence over the
// bore: 15 x 2.55 = 38.25. The line goes on below the minimum range, where the result can turn
// negative.
TEST(GunnerPrecision, TheMissAcceptedScalesWithDistanceTargetKindAndBore) {
    const vosk::zarn::LocalBoundingBox box(Vec3(-5, -2, -1.5f), Vec3(5, 2, 1.5f));  // 10 x 4 x 3
    // With sides of 0.1 the size would ask for a near perfect aim, so a base of 5 takes over.
    const vosk::zarn::LocalBoundingBox tiny(Vec3(0, 0, 0), Vec3(0.1f, 0.1f, 0.1f));
    const struct {
        const char* what;
        vosk::zarn::LocalBoundingBox box;
        float distance, minR, maxR;
        bool air, largeBore;
        float precision;
    } cases[] = {
        {"ground target at half the reach", box, 50, 0, 100, false, false, 38.25f},
        {"large bore", box, 50, 0, 100, false, true, 63.75f},
        {"aircraft", box, 50, 0, 100, true, false, 20.4f},
        {"aircraft over large bore", box, 50, 0, 100, true, true, 20.4f},
        {"the floor of a small target", tiny, 50, 0, 100, false, false, 5.0f * 2.55f},
        {"at the minimum range", box, 10, 10, 110, false, false, 1.5f},
        {"nearer than the minimum range: below 0.1", box, 0, 10, 110, false, false,
         15.0f * (1.1f * 0.1f - 0.1f * 5.0f)},
        {"at the maximum range", box, 110, 10, 110, false, false, 75.0f},
        {"a range of no width counts as the minimum", box, 50, 100, 100, false, false, 1.5f},
        {"a range upside down too", box, 50, 100, 20, false, false, 1.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ai::BBPFire2d::precision(c.distance, c.minR, c.maxR, c.box, c.air, c.largeBore), c.precision, 1e-4f)
            << c.what;
}

// ---- a stand-in gunner firing ----------------------------------------------------------------------

// Aims without error: the shot lands where the target is.
class PerfectAim final : public ai::BAPEntry {
public:
    // Publishes a solution at each step whose hit point is the target's position, so the trigger's
    // precision condition is met from the start. It fails if the statement is not an aim or its
    // target is unknown.
    bool execute(ai::BotScript* statement, ai::Bot* bot, bool& success, bool& finished) override {
        auto* aim = dynamic_cast<ai::BAPAAimAtObject*>(statement);
        ai::Information* target = aim != nullptr ? ai::informationManager->getInformation(aim->getTarget()) : nullptr;
        success = target != nullptr;
        // The order of the test matters: success implies that the cast worked, so the aim is only
        // followed when it is not null.
        finished = !success || (aim->getBreakCondition() != nullptr && aim->getBreakCondition()->evaluate(bot));
        if (success)
            aim->setSolution(true, Vec3(1, 0, 0), target->getPosition(), 0.1f, target->getPosition(),
                             vosk::zarn::Mat4::getIdentity());
        return success;
    }
    ai::BAPStatementType getTargetId() const override { return ai::BAPSTAimAt; }
};

// Looks until the look's break condition holds.
class Glance final : public ai::BAPEntry {
public:
    // Does not turn the view at all. A look without a break condition goes on until something else
    // ends it.
    bool execute(ai::BotScript* statement, ai::Bot* bot, bool& success, bool& finished) override {
        auto* look = dynamic_cast<ai::BAPALook*>(statement);
        success = look != nullptr;
        finished = !success || (look->getBreakCondition() != nullptr && look->getBreakCondition()->evaluate(bot));
        return success;
    }
    ai::BAPStatementType getTargetId() const override { return ai::BAPSTLookAt; }
};

// A target with an armour of 100 hit points.
class Armoured final : public standin::ObjectStandIn {
public:
    // The object lives on the test's stack, so its lifetime does not depend on references and
    // counting is left out.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    // Gives out the armour and nothing else, and null until the test has set one. This is the way
    // by which a health condition can find the target's hit points.
    vosk::zarn::IBase* queryComponent(uint32_t component, uint32_t) const override {
        return component == vosk::zarn::world::IID_IArmor ? armour : nullptr;
    }
    // Not owned by this class: the test creates the armour and releases it at the end.
    vosk::zarn::world::Armor* armour = nullptr;
};

// A gunner at a fixed gun, the plan run through the interpreter with the real trigger entry and the
// stand-ins above; the gun fires a round for each press of its fire input and the reload input
// puts the next magazine in.
TEST_F(GunnerPlans, AGunnerAtAFixedGunFiresSingleShotsUntilTheMagazineIsEmptyReloadsAndFiresOn) {
    // The armour's memory has to be set up before the first Armor is created, and it is closed
    // again only after the last one is released.
    vosk::zarn::world::Armor::initMemory();
    ai::BAPInterpreter interpreter(ai::kBAPStatementTypeCount);
    ai::EntryTrigger trigger;
    PerfectAim aim;
    Glance look;
    for (ai::BAPEntry* entry :
         {static_cast<ai::BAPEntry*>(&trigger), static_cast<ai::BAPEntry*>(&aim), static_cast<ai::BAPEntry*>(&look)})
        interpreter.addEntry(ai::BLLFull, entry);
    for (int type = 0; type < ai::kBAPStatementTypeCount; ++type)
        interpreter.activateEntry(static_cast<ai::BAPStatementType>(type), ai::BLLFull);

    // Made here instead of through enemy(), whose world objects are of another type, without this
    // armour.
    Armoured body;
    body.setAbsolutePosition(Pos3(60, 0, 0));
    body.armour = new vosk::zarn::world::Armor();
    body.armour->setMaxHitPoints(100.0f);
    body.armour->setHitPoints(100.0f);
    auto t = std::make_shared<ai::AITemplate>("Enemy");
    t->types = 1 << ai::ITGround;
    t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
    const unsigned int target = make(body, kEnemy, t)->getInformation(kSide);

    // A magazine of three rounds keeps the run short, and PINone as selecting input leaves the
    // weapon change out of the plan, so fire and reload are the only inputs to watch.
    const Arm gun{10, 0, 200, 3, false, false, false, false, io::PINone, io::PIFire};
    Seat fixed;
    fixed.mobile = false;
    ai::Weapon* weapon = armoury.list({&gun})[0];
    // Added by hand because bot() passes no interpreter, which this bot needs for its plan to be
    // run.
    bots.push_back(std::make_unique<Gunner>(0u, &interpreter));
    Gunner& b = *bots.back();
    b.setCurrentEquipment(seat({weapon}, fixed));
    b.sees(target);
    gunner.init(&b, target, -1, false, false);
    auto* firearm = dynamic_cast<vosk::zarn::world::FireArms*>(weapon->getObject());
    ASSERT_NE(firearm, nullptr);
    // The entry at index 0 is the magazine in the gun. The others are spares.
    firearm->mags() = {3, 3, 3};  // three magazines of three rounds

    std::string events;
    bool fireWas = false, reloadWas = false;
    int pressedSteps = 0;
    // One pass is one step of the interpreter. The loop ends once eleven events are recorded, and
    // the limit of 400 steps keeps a plan that stops firing from running forever.
    for (int step = 0; step < 400 && events.size() < 11; ++step) {
        ai::BotScript* running = plan(b);  // the behaviour asks again; the same situation keeps the plan
        ASSERT_NE(running, nullptr);
        bool success = false, finished = false;
        interpreter.execute(running, &b, success, finished);
        ASSERT_TRUE(success) << step;
        const bool fire = b.getPlayerInput()->isPressed(io::PIFire);
        const bool reload = b.getPlayerInput()->isPressed(io::PIReload);
        // Counts steps with the input down, while the events count changes from up to down. If
        // both come to nine, no press lasted longer than one step.
        pressedSteps += fire ? 1 : 0;
        if (fire && !fireWas) {
            events += 'F';
            // The world's answer to the press. The plan sees the count differ from the one it
            // noted, which ends the burst and leads to the next round of its loop.
            --firearm->mags()[0];
        }
        if (reload && !reloadWas) {
            events += 'R';
            std::vector<int>& mags = firearm->mags();  // the next magazine in
            // Dropping the empty front magazine and adding an empty one at the back keeps the
            // number of entries at three: {0, 3, 3} becomes {3, 3, 0}, and after three more shots
            // {0, 3, 0} becomes {3, 0, 0}.
            mags.erase(mags.begin());
            mags.push_back(0);
        }
        fireWas = fire;
        reloadWas = reload;
    }
    EXPECT_EQ(events, "FFFRFFFRFFF");
    EXPECT_EQ(pressedSteps, 9) << "each shot one press of one step";
    // The loop stops at the eleventh event, which is the ninth shot, before the plan reaches the
    // step that would count it.
    EXPECT_EQ(b.getSpottedObjectFromHandle(target)->shotCount, 8) << "a burst counted after each shot but the last";
    EXPECT_EQ(capture.expressions(), "");
    // The plan is taken back here, while the interpreter, the target and its armour still exist.
    // The fixture does the same only after these locals are gone, and clearing the bot's plan
    // keeps it from destroying this one twice.
    b.getPlan()->destroyByOwner(&gunner);
    b.setPlan(nullptr);
    body.armour->release();
    vosk::zarn::world::Armor::closeMemory();
}

}  // namespace gunner_plan_test
