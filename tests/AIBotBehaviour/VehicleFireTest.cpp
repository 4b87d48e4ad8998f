// The fire behaviours of aircraft, large-bore guns and the drivers of gun vehicles: whom they
// want to shoot and how much. Real AI objects, records, weapons over real firearms and real fire
// plan generators; the world objects are stand-ins a test places, turns and occupies, and the
// environment answers the side's known enemies and the line of fire the test gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../AI/UnitStrengths.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision3d.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConInsideBattleZone.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInFront.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/BBFire3d.h"
#include "AIBotBehaviour/BBFireArtilleryDriver.h"
#include "AIBotBehaviour/BBFireLargeBore.h"
#include "AIBotBehaviour/BBFireVehicle.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "../AI/Armoury.h"
#include "../AI/FireStandIns.h"
#include "Engine/Io/AssertCapture.h"
#include "QVMaterialSystem/Module/Armor.h"

namespace vehicle_fire_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;
// The clock stands still at this moment, so a test sets the age of a record by subtracting from
// it: a time of kNow - 19.9, which is 80.1, stays 19.9 seconds old however many calls the test
// makes.
constexpr float kNow = 100.0f;
// A full rifle of 30 rounds with strength 10 scores 10 / (1 + 10 / 30).
constexpr float kScore = 7.5f;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return kNow; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// The side's known enemies and whether the world blocks a line of fire.
class Field final : public ai::IAIEnvironment {
public:
    // Appends to the caller's list instead of replacing it, and notes the range asked for. The
    // tests read that note to tell whether the side's knowledge was consulted at all and with what
    // range, which is why `ranges` has to be mutable in this const method. The range does not
    // filter anything: the listed enemies are returned at whatever distance they stand.
    void getEnemyObjects(std::vector<unsigned int>& handles, ai::Bot*, float range) const override {
        ranges.push_back(range);
        handles.insert(handles.end(), known.begin(), known.end());
    }
    // One flag answers for every line, whatever its end points. A test therefore cannot block one
    // target and leave another visible within the same calculation.
    bool collideLineWithWorld(const Pos3&, const Pos3&, const std::vector<ai::IAIObject*>&, bool, float,
                              bool) override {
        return blocked;
    }
    // Nothing empties this list between the cases of one test. A test that loops over cases with
    // known enemies has to clear it itself, or the enemies of earlier cases stay candidates in the
    // later ones.
    std::vector<unsigned int> known;
    mutable std::vector<float> ranges;
    bool blocked = false;
};

using Unit = korrin_test::ArmouredUnit;

// A main bot of side 1 with the spotted enemies and harmless threshold the test gives.
class Gunner final : public korrin_test::SpottingBot {
public:
    explicit Gunner(unsigned id) : SpottingBot(id, kSide) {}
    // Having a plan is enough here; its validity is not asked.
    bool hasPlan() override { return getPlan() != nullptr; }
    // Each call becomes three characters for move, look and trigger, with a dash for a control
    // left alone. A call with false, true, true is kept as "-lt", so a test can compare both the
    // number of releases and what each one covered.
    void resetAllControls(bool move, bool look, bool trigger) override {
        resets.push_back(std::string(move ? "m" : "-") + (look ? "l" : "-") + (trigger ? "t" : "-"));
    }
    std::vector<std::string> resets;
};

// What an object of the test is.
struct Kind {
    // The defaults describe an occupied, mobile ground unit with an armament part and no strength.
    // Tests override single fields with designated initialisers, which C++ accepts only in
    // declaration order, so moving a field here can stop the tests from compiling.
    int type = ai::ITGround;
    int battle = 0;  // against infantry, the strength type of every object here
    float temperature = 1.0f;
    bool mobile = true;
    bool antiAircraft = false;
    bool occupied = true;
    bool unit = true;
    float yawLimit = 4.0f;   // beyond pi: unlimited
    bool secondary = false;  // a part of the object made before it
    bool armament = true;
    bool counted = false;  // its refreshes counted
};

// Fixture that builds the world of one test: `thing` makes an object, `bot` puts a Gunner into it,
// and the two enemy helpers decide who knows of a target. The derived fixtures add the behaviour
// or generator to be exercised. Their members are initialised after this constructor has finished,
// so those behaviours are made when the settings already hold their sizes and the armour memory is
// ready.
struct VehicleFiring : ::testing::Test {
    VehicleFiring() {
        // The armour memory has to exist before the first `thing`, which allocates an armour, and
        // a derived fixture may already call `thing` in a member initialiser, as Fire3d does for
        // its plane.
        vosk::zarn::world::Armor::initMemory();
        ai::informationManager = &table;
        // Bots are numbered from 0 in the order they are made, and the behaviours and generators
        // of these fixtures use the numbers 6 to 9, below the 11 set on the next line. A test with
        // more bots or a higher behaviour number needs these limits raised.
        settings.setMaxNBots(16);
        settings.setNBehaviours(11);
    }
    // The AI objects go before the world units they were made for, and the armour memory closes
    // after the units that carry armours. The members are still alive during this body, so the
    // armoury outlives closeMemory and the bots are destroyed only afterwards.
    ~VehicleFiring() override {
        for (ai::AIObject* o : objects) o->release();
        for (Unit* u : units) u->release();
        ai::informationManager = nullptr;
        vosk::zarn::world::Armor::closeMemory();
    }
    // The destructor releases the raw pointers in `objects` and `units`; a copy of the fixture
    // would release the same ones a second time.
    VehicleFiring(const VehicleFiring&) = delete;
    VehicleFiring& operator=(const VehicleFiring&) = delete;

    // Makes one object: a template with the parts the kind asks for, a world unit, and the AI
    // object that ties the two together. The fixture keeps and later releases both. The returned
    // reference stays valid as more objects are made, because the vector holds pointers and the
    // unit itself does not move.
    Unit& thing(int side, const Pos3& at, const Kind& kind, const std::vector<const Arm*>& arms = {}) {
        auto t = std::make_shared<ai::AITemplate>(kind.secondary ? "Part" : "Thing");
        // The name differs for parts only; the type goes into the template as a bit, so that type
        // n sets bit n and type 3, for example, gives 8.
        t->types = int(1u << kind.type);
        t->basicTemp = kind.temperature;
        t->secondary = kind.secondary;
        auto physical = std::make_shared<ai::AITemplatePhysical>();
        physical->strengthType = ai::CSTInfantry;
        t->addPlugIn(physical);
        if (kind.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = 10.0f;
            t->addPlugIn(mobile);
        }
        if (kind.unit) {
            auto unit = std::make_shared<ai::AITemplateUnit>();
            unit->setBattleStrength(ai::CSTInfantry, kind.battle);
            t->addPlugIn(unit);
        }
        if (kind.armament) {
            auto armament = std::make_shared<ai::AITemplateArmament>();
            armament->isAntiAircraft = kind.antiAircraft;
            t->addPlugIn(armament);
        }
        if (kind.counted) t->addPlugIn(std::make_shared<korrin_test::RefreshCounterTemplate>(refreshes));
        auto control = std::make_shared<ai::AITemplateControlInfo>();
        // The limits lie symmetrically about the rest pose: a yawLimit of 0.5 allows -0.5 to 0.5,
        // while the default of 4 exceeds a half turn in both directions and so excludes no
        // direction.
        control->cameraRelativeMinRotation.x = -kind.yawLimit;
        control->cameraRelativeMaxRotation.x = kind.yawLimit;
        t->addPlugIn(control);
        auto* u = new Unit();
        u->setPosition(at.x, at.y, at.z);
        u->occupied = kind.occupied;
        u->armour = new vosk::zarn::world::Armor(damageLevels);
        u->armour->setMaxHitPoints(100.0f);
        u->armour->setHitPoints(100.0f);
        units.push_back(u);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, u));
        // `handle` and `record` reach the AI object through this pointer, so it must be set before
        // either is called for the unit.
        u->mAIObjectComp = made;
        objects.push_back(made);
        if (kind.unit) korrin_test::giveUnitStrengths(made, {kind.battle});
        // Links a part and its vehicle in both directions. The vehicle is whichever non-secondary
        // object was made last, regardless of side, so a part has to be made after its own vehicle
        // and before the next one. Several parts in a row share one vehicle. With no vehicle
        // remembered the part stays unattached, which one test brings about on purpose by clearing
        // `lastPrimary`.
        if (kind.secondary && lastPrimary != nullptr) {
            made->setPrimaryObject(lastPrimary);
            lastPrimary->registrateSecondaryPosition(made);
        } else if (!kind.secondary) {
            lastPrimary = made;
        }
        // The position in `arms` becomes the weapon's id, so the first arm is weapon 0, the id the
        // plan tests expect as the primary choice. An object without an armament part has no place
        // for weapons, and any arms given for it are ignored.
        if (auto* armament = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament))) {
            const std::vector<ai::Weapon*> weapons = armoury.list(arms);
            for (size_t i = 0; i < weapons.size(); ++i) armament->setWeapon(int(i), weapons[i]);
        }
        return *u;
    }
    // The record is the one side 1 holds, for enemies as well as for its own units. Handles from
    // here can therefore be compared directly with the targets the behaviours choose for the bots
    // of side 1.
    static unsigned int handle(Unit& u) { return u.mAIObjectComp->getInformation(kSide); }
    ai::Information* record(Unit& u) { return table.getInformation(handle(u)); }
    // A bot of side 1 operating the object.
    Gunner& bot(Unit& equipment) {
        // The size is read before the bot is added, so the first bot has id 0 and the ids match
        // the positions in the vector. Behaviours keep their chosen object by this id, which is
        // why the tests make a new bot for a new case: it starts without a target from the case
        // before.
        bots.push_back(std::make_unique<Gunner>(unsigned(bots.size())));
        bots.back()->setCurrentEquipment(handle(equipment));
        return *bots.back();
    }
    // An enemy the bot has spotted there.
    unsigned int spottedEnemy(Gunner& b, const Pos3& at, const Kind& kind = Kind{}) {
        // The enemy goes into this bot's sightings alone and not into the side's list. A test that
        // wants it in both adds the returned handle to `field.known` itself.
        const unsigned int h = handle(thing(kEnemy, at, kind));
        b.see(h, at);
        return h;
    }
    // An enemy only the side knows of.
    unsigned int knownEnemy(const Pos3& at, const Kind& kind = Kind{}) {
        const unsigned int h = handle(thing(kEnemy, at, kind));
        field.known.push_back(h);
        return h;
    }

    // Strength 10, minimum range 0, maximum range 100 and 30 rounds, which gives the score of 7.5
    // used throughout. With a range of 100 the distances in the tests read as multiples of it: 150
    // is one and a half ranges, 300 is three.
    static constexpr Arm gun{10, 0.0f, 100.0f, 30};
    korrin_test::AssertCapture capture;
    korrin_test::Armoury armoury;  // first: the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap damageLevels;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Field field;
    ai::AIObject* lastPrimary = nullptr;
    int refreshes = 0;
    std::vector<ai::AIObject*> objects;
    std::vector<Unit*> units;
    // Declared last and so destroyed first, while the environment, the clock, the table and the
    // settings still exist.
    std::vector<std::unique_ptr<Gunner>> bots;
};

// The urgency of a best rating r: the declining slope of 2r times radio and weight.
float urgencyOf(float r, float weight) { return ai::DecleiningSlopeCurve::calculate(2.0f * r) * weight; }

// ---- the rules the vehicle behaviours share ----------------------------------------------------

TEST_F(VehicleFiring, FacingRunsFromAQuarterBehindToOneAhead) {
    // The expected values fit half of one plus the cosine of the angle to the nose, with a floor
    // of 0.25. At a right angle that is 0.5; at 135 degrees it would be 0.5 x (1 - 0.707) = 0.146,
    // which the floor lifts to 0.25, the same as directly behind.
    Unit& plane = thing(kSide, Pos3(0, 0, 0), Kind{.type = ai::ITAir});
    const struct {
        float yaw;
        Vec3 direction;
        float facing;
    } cases[] = {
        {0.0f, Vec3(0, 0, 1), 1.0f},
        {0.0f, Vec3(0, 0, -1), 0.25f},
        {0.0f, Vec3(1, 0, 0), 0.5f},
        {0.0f, Vec3(0.70710677f, 0, -0.70710677f), 0.25f},  // 1 - 0.707 < 0.5: the floor
        {1.5707964f, Vec3(1, 0, 0), 1.0f},                  // turned east, it points there
    };
    for (const auto& c : cases) {
        plane.turn(c.yaw);
        EXPECT_NEAR(ai::fire::facing(*record(plane), c.direction), c.facing, 1e-6f)
            << c.yaw << " " << c.direction.x << " " << c.direction.z;
    }
}

TEST_F(VehicleFiring, TheAirRulesHoldForGroundRatersOnly) {
    Unit& jeep = thing(kSide, Pos3(0, 0, 0), Kind{});
    Unit& flak = thing(kSide, Pos3(0, 0, 0), Kind{.antiAircraft = true});
    Unit& plane = thing(kSide, Pos3(0, 0, 0), Kind{.type = ai::ITAir});
    Unit& bomber = thing(kEnemy, Pos3(0, 0, 0), Kind{.type = ai::ITAir});
    Unit& gun = thing(kEnemy, Pos3(0, 0, 0), Kind{.mobile = false});
    // Both lookups cast without checking for null, so they may only be asked about raters, which
    // here have an armament and can move. The gun that cannot move appears as a target only.
    const auto armament = [&](Unit& u) { return static_cast<ai::IPIArmament*>(record(u)->getPlugIn(ai::IPTArmament)); };
    const auto mobile = [&](Unit& u) { return static_cast<ai::IPIMobile*>(record(u)->getPlugIn(ai::IPTMobile)); };
    // The range passed for every case is 100, so the limit against aircraft lies at 50 for the
    // jeep and at 90 for the flak. The distances 49, 51 and 89 sit just beside those limits. At
    // 120 the flak still gets 0.25 and not 0, since past its limit the aircraft counts like other
    // mobile targets.
    const struct {
        const char* what;
        Unit& rater;
        Unit& target;
        float d;
        float expected;
    } cases[] = {
        {"an aircraft beyond half the range", jeep, bomber, 51.0f, 0.0f},
        {"an aircraft within half the range and in range", jeep, bomber, 49.0f, 1.0f},
        {"against anti-aircraft within 0.9 of the range", flak, bomber, 89.0f, 1.0f},
        {"against anti-aircraft beyond it: a mobile target out of range", flak, bomber, 120.0f, 0.25f},
        {"an aircraft rating an aircraft: no air rules", plane, bomber, 60.0f, 1.0f},
        {"a target that cannot move", jeep, gun, 500.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ai::fire::rangeFactor(*record(c.rater), *armament(c.rater), mobile(c.rater), *record(c.target),
                                              c.d, 100.0f, Vec3(0, 0, 1)),
                        c.expected)
            << c.what;
}

// ---- aircraft ----------------------------------------------------------------------------------

struct Fire3d : VehicleFiring {
    // The members are initialised in the order they are declared, and the behaviour takes the
    // generator's pointer, so the generator has to stay first. The fixture does not delete it; the
    // pointer is kept only so that tests can look at what the behaviour prepared.
    ai::BBPFire3d* generator = new ai::BBPFire3d(6);
    ai::BBFire3d fire{6, 0, generator, {}, nullptr, nullptr};
    Unit& plane = thing(kSide, Pos3(0, 0, 0), Kind{.type = ai::ITAir}, {&gun});
};

// A spotted enemy that cannot move, straight ahead or behind: distance x facing x score x its
// temperature (no strengths: harmless, a third).
TEST_F(Fire3d, TheSpottedAreRatedByFacingAndByDistanceForTheirKind) {
    // The factors run in opposite directions. Against ground the factor grows with distance up to
    // three ranges: 150 / 300 = 0.5, and both 300 and 400 give 1. Against aircraft it falls to
    // nothing at one and a half ranges: 1 - 75 / 150 = 0.5, doubled to 1 for an anti-aircraft
    // armament, and 0 at 150.
    const struct {
        const char* what;
        Pos3 at;
        int type;
        bool antiAircraft;
        float distance, facing;
    } cases[] = {
        {"ground, three ranges ahead", Pos3(0, 0, 300), ai::ITGround, false, 1.0f, 1.0f},
        {"ground, four ranges ahead", Pos3(0, 0, 400), ai::ITGround, false, 1.0f, 1.0f},
        {"ground, one and a half ranges ahead", Pos3(0, 0, 150), ai::ITGround, false, 0.5f, 1.0f},
        {"ground, three ranges behind", Pos3(0, 0, -300), ai::ITGround, false, 1.0f, 0.25f},
        {"air, three quarters of the range", Pos3(0, 0, 75), ai::ITAir, false, 0.5f, 1.0f},
        {"air, doubled against anti-aircraft", Pos3(0, 0, 75), ai::ITAir, true, 1.0f, 1.0f},
        {"air, one and a half ranges", Pos3(0, 0, 150), ai::ITAir, false, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The anti-aircraft property belongs to the shooter, so each case needs an aircraft of its
        // own; the fixture's plane cannot be used for both.
        Unit& own = thing(kSide, Pos3(0, 0, 0), Kind{.type = ai::ITAir, .antiAircraft = c.antiAircraft}, {&gun});
        Gunner& b = bot(own);
        const unsigned int h = spottedEnemy(b, c.at, Kind{.type = c.type, .temperature = 0.01f, .mobile = false});
        // For the first case this is 1 x 1 x 7.5 x 0.01 x 0.33 = 0.02475, so the curve is read at
        // 0.0495 and the result is multiplied by the weight 0.8. The air target at one and a half
        // ranges gives 0, and then no target may be kept and the generator must not be prepared.
        const float r = c.distance * c.facing * kScore * 0.01f * 0.33f;
        EXPECT_FLOAT_EQ(fire.calculateUrgency(&b, true, 0.8f), urgencyOf(r, 0.8f));
        EXPECT_EQ(fire.getObject(int(b.getBotId())), r > 0.0f ? h : ai::kNoInformation);
        EXPECT_EQ(generator->isInitiated(&b), r > 0.0f);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Fire3d, AFailedAimLessThanTwentySecondsBackSkipsTheTarget) {
    // The two ages lie just on either side of the limit of 20 seconds. The feedback is looked up
    // by the target's handle, and each case spots a new enemy, so the failure noted in the first
    // case does not reach the second.
    const struct {
        float since;
        bool rated;
    } cases[] = {{19.9f, false}, {20.1f, true}};
    for (const auto& c : cases) {
        Gunner& b = bot(plane);
        const unsigned int h = spottedEnemy(b, Pos3(0, 0, 50), Kind{.temperature = 0.01f});
        fire.getBBPFeedback(h)->time = kNow - c.since;
        fire.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.rated ? h : ai::kNoInformation) << c.since;
    }
}

// Nothing rated among the sightings: the side's knowledge gives the fallbacks. Structures and
// empty vehicles 89 ahead are worth facing x 89 / 300 x temperature x score.
TEST_F(Fire3d, WithoutARatedSightingItFallsBackOnHarmlessUnitsThenOnStructures) {
    // Worth is the rating per degree of temperature at 89 ahead: 89 / 300 x 7.5 = 2.225. Dividing
    // a wanted rating by it gives the temperature that produces it, so 0.3 needs about 0.135 and
    // 0.2 about 0.09.
    const float worth = 89.0f / 300.0f * kScore;
    const struct {
        const char* what;
        bool harmless;
        bool structures;
        // The number is an index into `made`, which is filled in the same order. A negative
        // urgency in the table means that the value is computed further down from the harmless
        // rating instead of being given here.
        int target;  // 0 harmless, 1 structure, 2 empty vehicle, -1 none
        bool flags;
        float urgency;
    } cases[] = {
        {"a structure 0.3 and an empty vehicle 0.2", false, true, 1, true, 0.5f},
        {"a harmless unit beats them", true, true, 0, false, -1.0f},
        {"nothing", false, false, -1, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.known.clear();
        Gunner& b = bot(plane);
        unsigned int made[3] = {ai::kNoInformation, ai::kNoInformation, ai::kNoInformation};
        float harmlessRating = 0.0f;
        if (c.harmless) {
            made[0] = knownEnemy(Pos3(0, 0, 60), Kind{.temperature = 0.02f});
            // A unit sum of 1 for its one part, 60 / 300 ahead: distance x facing x score.
            harmlessRating = 60.0f / 300.0f * kScore;
        }
        if (c.structures) {
            made[1] =
                knownEnemy(Pos3(0, 0, 89), Kind{.type = ai::ITStructure, .temperature = 0.3f / worth, .unit = false});
            made[2] = knownEnemy(Pos3(0, 0, 89), Kind{.temperature = 0.2f / worth, .occupied = false});
        }
        // The weight of 0.6 is there to show that it has no influence: neither expected value
        // below contains it.
        const float u = fire.calculateUrgency(&b, true, 0.6f);
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.target >= 0 ? made[c.target] : ai::kNoInformation);
        if (c.urgency >= 0.0f) {
            EXPECT_NEAR(u, c.urgency, 1e-5f) << "no weight";
        }
        if (c.harmless) {
            // The harmless unit is worth 60 / 300 x 7.5 = 1.5. The added 0.5 equals the urgency
            // that the structures reach alone in the first case, so they still count although they
            // are not chosen. The curve is read at 2 x (1.5 + 0.5) = 4, and its value is
            // multiplied by 1.5 only.
            const float slope = 2.0f * (harmlessRating + 0.5f);
            EXPECT_FLOAT_EQ(u, ai::DecleiningSlopeCurve::calculate(slope) * harmlessRating);
        }
        EXPECT_EQ(generator->isInitiated(&b), c.target >= 0);
        if (c.target >= 0) {
            // Both flags are set for a structure and clear for a harmless unit with a crew, so the
            // generator can tell the two kinds of fallback apart.
            EXPECT_EQ(generator->isTargetUnoccupied(), c.flags);
            EXPECT_EQ(generator->getSecondFlag(), c.flags);
        }
        // Each case has a bot of its own, so the value the bot was given can be compared directly
        // with this one urgency, or with 0 when there was nothing to choose.
        EXPECT_FLOAT_EQ(b.added, c.target >= 0 ? u : 0.0f);
    }
    EXPECT_FLOAT_EQ(field.ranges.back(), -1.0f) << "the default range of the aircraft's knowledge";
}

TEST_F(Fire3d, ASpottedEnemyIsNeverRatedFromTheSidesKnowledge) {
    Gunner& b = bot(plane);
    // A spotted empty vehicle: the sighting is skipped (nobody in it), and the same vehicle in the
    // side's knowledge is no structure candidate.
    const unsigned int h = spottedEnemy(b, Pos3(0, 0, 50), Kind{.temperature = 0.02f, .occupied = false});
    // The same handle is now in both lists. It stays there for the second calculation as well, so
    // the other vehicle is chosen next to it and not because the spotted one has gone.
    field.known.push_back(h);
    EXPECT_EQ(fire.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_EQ(fire.getObject(int(b.getBotId())), ai::kNoInformation);
    // Another one it has not spotted is.
    const unsigned int other = knownEnemy(Pos3(0, 0, 50), Kind{.temperature = 0.02f, .occupied = false});
    EXPECT_GT(fire.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_EQ(fire.getObject(int(b.getBotId())), other);
}

TEST_F(Fire3d, APartOfAnEnemyIsRatedThroughItsVehicleAndAPartWithoutOneIsReported) {
    Gunner& b = bot(plane);
    // This aircraft has to be made just before the turret, which attaches to the object made last.
    // It is not spotted itself: the bot sees only the turret.
    thing(kEnemy, Pos3(0, 0, 75), Kind{.type = ai::ITAir, .temperature = 0.01f});
    Unit& turret = thing(kEnemy, Pos3(0, 0, 75), Kind{.type = ai::ITGround, .temperature = 0.01f, .secondary = true});
    b.see(handle(turret), Pos3(0, 0, 75));
    // Rated as an aircraft, by its vehicle: (1 - 75 / 150) x score x its temperature, a third.
    const float r = 0.5f * kScore * 0.01f * 0.33f;
    // The turret alone would be a ground target and score 75 / 300 = 0.25 for distance, whereas
    // through its aircraft it scores 0.5, so the value shows which of the two was rated. The
    // target that is kept is still the turret the bot saw, not the vehicle.
    EXPECT_FLOAT_EQ(fire.calculateUrgency(&b, true, 1.0f), urgencyOf(r, 1.0f));
    EXPECT_EQ(fire.getObject(int(b.getBotId())), handle(turret));
    EXPECT_EQ(capture.expressions(), "");
    // A part of no vehicle: reported, and not rated.
    Gunner& other = bot(plane);
    // Without a remembered vehicle `thing` leaves the next part unattached. The capture was empty
    // just before, so the expression checked at the end is the one report this part causes.
    lastPrimary = nullptr;
    Unit& loose = thing(kEnemy, Pos3(0, 0, 75), Kind{.type = ai::ITGround, .temperature = 0.01f, .secondary = true});
    other.see(handle(loose), Pos3(0, 0, 75));
    EXPECT_EQ(fire.calculateUrgency(&other, true, 1.0f), 0.0f);
    EXPECT_EQ(capture.expressions(), "objPrimInfo|;");
}

// ---- large-bore guns ---------------------------------------------------------------------------

struct LargeBore : VehicleFiring {
    ai::BBPFire2d* generator = new ai::BBPFire2d(7);
    ai::BBFireLargeBore fire{7, 0, generator, {}, nullptr, nullptr, false};
};

TEST_F(LargeBore, ASightingInsideTheMinimumRangeScoresNothing) {
    // The same arm as the usual gun except for a minimum range of 30, so 29 and 31 lie on either
    // side of it and well inside the maximum of 100.
    const Arm mortar{10, 30.0f, 100.0f, 30};
    const struct {
        float at;
        bool rated;
    } cases[] = {{29.0f, false}, {31.0f, true}};
    for (const auto& c : cases) {
        Gunner& b = bot(thing(kSide, Pos3(0, 0, 0), Kind{}, {&mortar}));
        const unsigned int h = spottedEnemy(b, Pos3(0, 0, c.at), Kind{.temperature = 0.01f});
        fire.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.rated ? h : ai::kNoInformation) << c.at;
    }
}

// A harmless sighting 20 away with the temperature that rates it 0.25: the declining slope of
// 0.5 times 0.25, whatever the weight; with anti-aircraft weapons the known enemies are not
// looked at.
TEST_F(LargeBore, AFallbackIsUrgentByItsRatingAloneAndAntiAircraftLooksAtSightingsOnly) {
    // The rating is the temperature times 0.7 x 7.5 x 0.33 = 1.7325, so a temperature of about
    // 0.144 makes it 0.25. The expected urgency is then 0.894737 x 0.25, about 0.224, for both
    // weights.
    const float temperature = 0.25f / ((1.0f - 0.3f) * kScore * 0.33f);
    for (bool antiAircraft : {false, true}) {
        SCOPED_TRACE(antiAircraft);
        // Emptied for each case, because afterwards an empty list is the proof that the side's
        // knowledge was not asked.
        field.ranges.clear();
        Gunner& b = bot(thing(kSide, Pos3(0, 0, 0), Kind{.antiAircraft = antiAircraft}, {&gun}));
        const unsigned int h = spottedEnemy(b, Pos3(0, 0, 20), Kind{.temperature = temperature});
        for (float weight : {0.3f, 0.9f}) {
            EXPECT_NEAR(fire.calculateUrgency(&b, true, weight), 0.894737f * 0.25f, 1e-5f) << weight;
            EXPECT_EQ(fire.getObject(int(b.getBotId())), h);
            EXPECT_FALSE(generator->isLargeBore(&b)) << "from the bot's own sightings";
        }
        EXPECT_EQ(field.ranges.empty(), antiAircraft);
        if (!antiAircraft) {
            EXPECT_FLOAT_EQ(field.ranges.back(), 850.0f);
        }
    }
}

TEST_F(LargeBore, AKnownDangerousEnemyBeatsEveryFallback) {
    Gunner& b = bot(thing(kSide, Pos3(0, 0, 0), Kind{}, {&gun}));
    // The threshold separates the enemies below: the two with strength 0 count as harmless, the
    // one with strength 3 does not. Both harmless ones get a temperature of 50 against 0.001, so
    // they would win if the kinds were compared by rating alone.
    b.harmless = 2;
    spottedEnemy(b, Pos3(0, 0, 20), Kind{.temperature = 50.0f});  // a big fallback
    knownEnemy(Pos3(0, 0, 40), Kind{.temperature = 50.0f});       // harmless: a fallback too
    const unsigned int main = knownEnemy(Pos3(0, 0, 60), Kind{.battle = 3, .temperature = 0.001f});
    // (temperature + threat 3) x (1 - 60 / 150) x score x 0.75, then radio and weight.
    const float r = (0.001f + 3.0f) * (1.0f - 0.4f) * kScore * 0.75f;
    // In numbers the rating is 3.001 x 0.6 x 7.5 x 0.75, about 10.13. Unlike for a fallback, the
    // weight of 0.5 counts here.
    EXPECT_FLOAT_EQ(fire.calculateUrgency(&b, true, 0.5f), urgencyOf(r, 0.5f));
    EXPECT_EQ(fire.getObject(int(b.getBotId())), main);
    EXPECT_TRUE(generator->isLargeBore(&b)) << "from the side's knowledge";
    EXPECT_TRUE(fire.hasChangedTarget(&b));
    // The harmless known one alone: a fallback from the side's knowledge.
    field.known.erase(field.known.end() - 1);
    b.spotted.clear();
    fire.calculateUrgency(&b, true, 0.5f);
    EXPECT_EQ(fire.getObject(int(b.getBotId())), field.known.back());
    EXPECT_TRUE(generator->isLargeBore(&b));
}

// A gun that cannot move turns within 0.5 of its rest pose: what lies behind it is not rated,
// whether the bot spotted it (from the weapon) or the side knows it (from the camera base).
TEST_F(LargeBore, AFixedGunSkipsWhatItCannotTurnTo) {
    // The place behind lies about 166 degrees, or 2.9 radians, from the rest direction, far
    // outside the 0.5 the gun may turn. The place ahead needs no turning at all. Each place is
    // tried through both sources, because they are measured from different points of the gun.
    const struct {
        const char* what;
        Pos3 at;
        bool spotted;
        bool rated;
    } cases[] = {
        {"spotted ahead", Pos3(0, 0, 40), true, true},
        {"spotted behind to one side", Pos3(10, 0, -40), true, false},
        {"known ahead", Pos3(0, 0, 40), false, true},
        {"known behind to one side", Pos3(10, 0, -40), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.known.clear();
        Gunner& b = bot(thing(kSide, Pos3(0, 0, 0), Kind{.mobile = false, .yawLimit = 0.5f}, {&gun}));
        const Kind enemyKind{.battle = 3, .temperature = 0.01f};
        const unsigned int h = c.spotted ? spottedEnemy(b, c.at, enemyKind) : knownEnemy(c.at, enemyKind);
        fire.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.rated ? h : ai::kNoInformation);
    }
    // The line of fire blocked: a sighting of the fixed gun is not rated.
    field.known.clear();
    // This gun keeps the default yaw limit and its target stands straight ahead, so turning cannot
    // be what excludes it. The side's list is empty too, so no fallback can replace the sighting
    // and the urgency has to be 0.
    field.blocked = true;
    Gunner& b = bot(thing(kSide, Pos3(0, 0, 0), Kind{.mobile = false}, {&gun}));
    spottedEnemy(b, Pos3(0, 0, 40), Kind{.battle = 3});
    EXPECT_EQ(fire.calculateUrgency(&b, true, 1.0f), 0.0f);
}

// ---- the driver of a gun vehicle ---------------------------------------------------------------

struct Driver : VehicleFiring {
    ai::BBPFire2dDriver* generator = new ai::BBPFire2dDriver(8);
    ai::BBFireArtilleryDriver driver{8, 0, generator, {}, nullptr, nullptr};
};

TEST_F(Driver, ItRatesThroughTheGunWhileTheGunIsManned) {
    // The generator refers back to the behaviour that computes its urgency, and the link exists as
    // soon as the behaviour has been constructed.
    EXPECT_EQ(generator->getUrgencyGenerator(), &driver);
    // The jeep has no armament of its own, so any urgency must come from the gun part made next.
    // That part attaches to the jeep because no other vehicle is made in between.
    Unit& jeep = thing(kSide, Pos3(0, 0, 0), Kind{.armament = false});
    Unit& gunPart = thing(kSide, Pos3(0, 1, 0), Kind{.occupied = false, .secondary = true}, {&gun});
    Gunner& b = bot(jeep);
    knownEnemy(Pos3(0, 0, 30), Kind{.battle = 3});
    for (float weight : {0.5f, 1.0f}) {
        // Each round starts with an empty gun again, so the 0 is also checked after a round that
        // found a target, when an earlier result could otherwise show through.
        gunPart.occupied = false;
        b.added = 0.0f;
        EXPECT_EQ(driver.calculateUrgency(&b, true, weight), 0.0f);
        EXPECT_FALSE(driver.hasChangedTarget(&b));
        gunPart.occupied = true;
        const float u = driver.calculateUrgency(&b, true, weight);
        EXPECT_GT(u, 0.0f);
        EXPECT_EQ(driver.getUrgency(&b), u);
        ai::BBFireLargeBore& member = *driver.getLargeBore();
        auto* mobile = static_cast<ai::IPIMobile*>(record(jeep)->getPlugIn(ai::IPTMobile));
        EXPECT_EQ(driver.hasChangedTarget(&b), member.hasChangedTarget(&b));
        // Asks the inner behaviour directly with the gun's record as the shooter and the jeep's
        // mobile part as what moves it. Getting the same number shows that the driver passes on
        // exactly this pair and changes nothing in the result.
        EXPECT_EQ(member.calculateUrgency(&b, true, weight, record(gunPart), mobile), u) << "the member's own result";
        EXPECT_EQ(driver.getObject(int(b.getBotId())), ai::kNoInformation) << "the target is the member's";
        EXPECT_EQ(member.getObject(int(b.getBotId())), field.known.back());
        EXPECT_TRUE(generator->isInitiated(&b));
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Driver, AVehicleWithoutAMannableGunPartIsReported) {
    const struct {
        const char* what;
        bool equipment, part, partUnit;
        const char* expression;
        const char* message;
    } cases[] = {
        {"no equipment", false, false, false, "info != __null", "No info, shouldn't be calculating urgencies."},
        {"no gun part", true, false, false, "secondary != __null",
         "No secondary object,  should not have BBFireArtilleryDriver."},
        {"a gun part without a unit", true, true, false, "secondaryUnit != __null",
         "No secondary object has no unit,  should not have BBFireArtilleryDriver."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new jeep for each case has no parts yet, so "no gun part" holds even after an earlier
        // case made one. The part is made straight after it in order to attach to it.
        Unit& jeep = thing(kSide, Pos3(0, 0, 0), Kind{});
        if (c.part) thing(kSide, Pos3(0, 0, 0), Kind{.unit = c.partUnit, .secondary = true});
        Gunner& b = bot(jeep);
        if (!c.equipment) b.setCurrentEquipment(ai::kNoInformation);
        // Reports pile up over the cases, so the count before the call is what shows that each
        // fault is reported exactly once. The assertion on the size also guards the use of the
        // last element that follows.
        const size_t before = capture.get().size();
        EXPECT_EQ(driver.calculateUrgency(&b, true, 1.0f), 0.0f);
        EXPECT_FALSE(driver.hasChangedTarget(&b));
        const std::vector<korrin_test::Report>& reports = capture.get();
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_EQ(reports.back().expression, c.expression);
        EXPECT_EQ(reports.back().message, c.message);
        EXPECT_EQ(reports.back().path, "AIBotBehaviour/BBFireArtilleryDriver");
    }
}

}  // namespace vehicle_fire_test

// ---- the aircraft's plans ------------------------------------------------------------------------

namespace vehicle_fire_test {

std::string number(float v) {
    // The %g format drops trailing zeros and keeps six significant digits, so 12.0 prints as 12
    // and 0.5 as 0.5. The expected plan texts depend on this form.
    char text[24];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Writes a condition as a short text, recursing into lists, so that a whole plan can be compared
// as one string. The first matching type wins: a class that derives from one tested earlier would
// be printed under the earlier name. A type without a branch becomes "?", which makes a comparison
// fail visibly instead of leaving the node out.
std::string describe(const ai::BAPCondition* c) {
    if (c == nullptr) return "none";
    if (dynamic_cast<const ai::BAPConTrue*>(c)) return "T";
    if (dynamic_cast<const ai::BAPConFalse*>(c)) return "F";
    if (auto* list = dynamic_cast<const ai::BAPBoleanOp*>(c)) {
        std::string out = dynamic_cast<const ai::BAPConAnd*>(c)   ? "And("
                          : dynamic_cast<const ai::BAPConNot*>(c) ? "Not("
                                                                  : "Or(";
        const char* comma = "";
        // The separator is empty for the first term and a comma from then on. A list of two terms
        // becomes "And(Exists,Occupied)", and an empty list "And()".
        for (const ai::BAPCondition* term : list->getConditions()) out += comma + describe(term), comma = ",";
        return out + ")";
    }
    if (dynamic_cast<const ai::BAPConObjectExists*>(c)) return "Exists";
    if (dynamic_cast<const ai::BAPConObjectOccupied*>(c)) return "Occupied";
    if (dynamic_cast<const ai::BAPConObjectHealth*>(c)) return "Dead";
    if (auto* heat = dynamic_cast<const ai::BAPConWeaponHeat*>(c)) return "Cool(" + number(heat->getLimit()) + ")";
    if (auto* zone = dynamic_cast<const ai::BAPConInsideBattleZone*>(c))
        return "Zone(" + number(zone->getMargin()) + ")";
    if (auto* d = dynamic_cast<const ai::BAPConObjectDistance*>(c))
        return std::string(d->isFlat() ? "Flat(" : "Dist(") + number(d->getMinDistance()) + "," +
               number(d->getMaxDistance()) + ")";
    if (auto* line = dynamic_cast<const ai::BAPConObjectLineOfFire*>(c))
        return std::string("Line(") + (line->getFlag() ? "low" : "full") + ")";
    if (auto* ahead = dynamic_cast<const ai::BAPConObjectInFront*>(c))
        return "Ahead(" + number(ahead->getDistance()) + ")";
    // Prints the current value of the variable the condition refers to, not a constant of the
    // condition, so the text depends on the moment of the call. A condition without a variable
    // prints -1.
    if (auto* mag = dynamic_cast<const ai::BAPConWeaponMagAmmo*>(c))
        return "Empty(" + std::to_string(mag->getCount() != nullptr ? mag->getCount()->value : -1) + ")";
    // The condition stores the square of its precision; the root brings back the radius the test
    // passed in, so a radius of 2 appears as 2 and not as 4.
    if (auto* p = dynamic_cast<const ai::BAPCConPrecision3d*>(c))
        return "Precise(" + number(std::sqrt(p->getSquaredPrecision())) + (p->getWaitForBest() ? ",wait)" : ",now)");
    if (auto* b = dynamic_cast<const ai::BAPCConBombPrecision3d*>(c))
        return "Bomb(" + number(std::sqrt(b->getSquaredPrecision())) + (b->getWaitForBest() ? ",wait)" : ",now)");
    return "?";
}

// The counterpart for statements. It prints a null statement as "none", which is how an absent
// else branch appears in the expected texts, and hands the conditions it meets to the other
// overload. Conditions of a trigger follow in angle brackets, separated by bars.
std::string describe(const ai::BAPStatement* s) {
    if (s == nullptr) return "none";
    const auto children = [](const char* name, const ai::BAPCombiner* combiner) {
        std::string out = name;
        // The opening bracket serves as the first separator, so two children give "Par[a,b]". A
        // combiner without children would give "Par]", without the opening bracket.
        const char* comma = "[";
        for (const ai::BAPStatement* child : combiner->getStatements()) out += comma + describe(child), comma = ",";
        return out + "]";
    };
    if (auto* parallel = dynamic_cast<const ai::BAPCombinerParallel*>(s)) return children("Par", parallel);
    if (auto* serial = dynamic_cast<const ai::BAPCombinerSerial*>(s)) return children("Ser", serial);
    if (auto* loop = dynamic_cast<const ai::BAPFlowCWhile*>(s))
        return "While(" + describe(loop->getCondition()) + "){" + describe(loop->getLoopStatement()) + "}";
    // "If" marks a branch whose condition is evaluated again while it runs, "IfOnce" one that is
    // decided a single time. The difference changes how a plan behaves, so it has to show in the
    // text.
    if (auto* branch = dynamic_cast<const ai::BAPFlowCIf*>(s))
        return std::string(branch->getReevaluate() ? "If(" : "IfOnce(") + describe(branch->getCondition()) + "){" +
               describe(branch->getTrueStatement()) + "}{" + describe(branch->getFalseStatement()) + "}";
    if (auto* lock = dynamic_cast<const ai::BAPICTurnLock*>(s)) return lock->getLock() ? "Lock" : "Unlock";
    if (auto* reset = dynamic_cast<const ai::BAPAResetControls*>(s))
        return std::string("Reset(") + (reset->resetMove() ? "m" : "-") + (reset->resetLook() ? "l" : "-") +
               (reset->resetTrigger() ? "t" : "-") + ")";
    if (auto* press = dynamic_cast<const ai::BAPATrigger*>(s))
        return "Press(" + std::to_string(int(press->getButton())) + "," + std::to_string(press->getControls()) + ")<" +
               describe(press->getStartCondition()) + "|" + describe(press->getAbortCondition()) + ">";
    if (auto* hold = dynamic_cast<const ai::BAPATriggerContinously*>(s))
        return "Hold(" + std::to_string(int(hold->getButton())) + "," + std::to_string(hold->getControls()) + ")<" +
               describe(hold->getStartCondition()) + "|" + describe(hold->getStopCondition()) + "|" +
               describe(hold->getAbortCondition()) + ">";
    if (auto* aim = dynamic_cast<const ai::BAPAAimAtObject3d*>(s))
        return "Aim(" + number(aim->getMinAltitude()) + "," + number(aim->getFailedAimAltitude()) + ")<" +
               describe(aim->getBreakCondition()) + ">";
    if (auto* move = dynamic_cast<const ai::BAPAMoveTo3d*>(s)) {
        // Only the first point of the path is printed, and it has to exist, because the pointer is
        // dereferenced without a check.
        const Pos3& p = *move->getFirstPoint();
        return "Fly(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ";" + number(move->getMinAltitude()) +
               ")<" + describe(move->getBreakCondition()) + ">";
    }
    // The word "Ahead" is also used for a condition. They differ by their numbers: the condition
    // prints one, as in Ahead(10), while this move prints the distance and the minimum altitude,
    // as in Ahead(600;200).
    if (auto* out = dynamic_cast<const ai::BAPAMoveTo3dDirection*>(s))
        return "Ahead(" + number(out->getDistanceAhead()) + ";" + number(out->getMinAltitude()) + ")<" +
               describe(out->getBreakCondition()) + ">";
    if (auto* at = dynamic_cast<const ai::BAPAMoveTo3dObject*>(s))
        return "FlyAt(" + number(at->getMinDistance()) + "," + number(at->getMaxArriveSpeed()) + ";" +
               number(at->getMinAltitude()) + ")<" + describe(at->getBreakCondition()) + ">";
    return "?";
}

// An aircraft bot of side 1 at the map's middle with one weapon, and an enemy.
struct AircraftPlan : VehicleFiring {
    // A map of 2048 by 1024 has its middle at 1024, 512, where the aircraft starts and where the
    // expected return flights lead.
    AircraftPlan() { settings.setWorldMapSize(2048.0f, 1024.0f); }
    // Runs before the generator member is destroyed, so a plan can still be handed to its owner
    // for destruction. The bot's pointer is cleared at once, since the bots live on until the base
    // fixture goes.
    ~AircraftPlan() override {
        for (auto& b : bots)
            if (ai::BotScript* plan = b->getPlan()) {
                plan->destroyByOwner(plan->getOwner());
                b->setPlan(nullptr);
            }
    }
    Gunner& flier(const Arm& arm, bool mobile = true) {
        Gunner& b = bot(thing(kSide, Pos3(1024, 300, 512), Kind{.type = ai::ITAir, .mobile = mobile}, {&arm}));
        return b;
    }
    // The body the builder makes for the attack kind against the target.
    std::string body(Gunner& b, unsigned int target, int kind, float precision = 2.0f) {
        // Prepares the target and then fills the fire data by hand, so the choice of weapon and
        // the classification of the target are bypassed and a test can ask for any attack kind,
        // even one that does not suit the target.
        generator.init(&b, target, -1, false, false);
        ai::BBPFire3d::FireData data;
        data.weapon = 0;
        data.attackKind = kind;
        data.attackDistance = 12.0f;
        data.precisionRadius = precision;
        ai::BAPStatement* made = generator.createPlanInternal(&b, data);
        const std::string text = describe(made);
        // The statement tree was not given to a bot, so it is destroyed here, after the text has
        // been taken from it. No plan prints as "none" and leaves nothing to destroy.
        if (made != nullptr) made->destroyByOwner(nullptr);
        return text;
    }
    std::string aimAndFire(Gunner& b, unsigned int target, int kind) {
        generator.init(&b, target, -1, false, false);
        ai::BBPFire3d::FireData data;
        data.weapon = 0;
        data.attackKind = kind;
        data.precisionRadius = 2.0f;
        // Builds just the aiming and firing part that the larger plans contain. The attack
        // distance is left at its default.
        ai::BAPStatement* made = generator.createMobileLessAttackPlan(&b, data);
        const std::string text = describe(made);
        if (made != nullptr) made->destroyByOwner(nullptr);
        return text;
    }
    // The context's variables, by kind and value.
    static std::string variables(Gunner& b) {
        // The order of the text is the order in which the variables were added. They stay in the
        // bot's context from one built plan to the next, so a test that checks them after several
        // plans clears the context in between.
        std::string out;
        for (ai::BotScriptVariable* v : b.getScriptContext()->getVariables()) {
            if (auto* i = dynamic_cast<ai::BAPVariable<int>*>(v)) out += "int" + std::to_string(i->value) + ";";
            if (dynamic_cast<ai::BAPVariable<ai::Weapon*>*>(v)) out += "weapon;";
        }
        return out;
    }
    ai::BBPFire3d generator{9};
};

TEST(AircraftFireData, KindsPrecisionRadiiAndAttackDistances) {
    // A mobile aircraft gets kind 1 against ground with a direct weapon, 2 with an indirect one
    // and 0 against air. The small ground target gets a radius of 5 or 10 depending on the weapon,
    // the large one 15 with either. A shooter that cannot move gets kind 3 and, even against
    // ground, the 9.6 that the same extents give in the air.
    const struct {
        bool mobile, ground, indirect;
        Vec3 extents;
        int kind;
        float radius;
    } cases[] = {
        {true, true, false, Vec3(2, 3, 4), 1, 5.0f},     {true, true, true, Vec3(2, 3, 4), 2, 10.0f},
        {true, true, false, Vec3(12, 15, 18), 1, 15.0f}, {true, true, true, Vec3(12, 15, 18), 2, 15.0f},
        {true, false, false, Vec3(10, 2, 12), 0, 9.6f},  {true, false, true, Vec3(0.2f, 0.3f, 0.1f), 0, 0.5f},
        {false, true, false, Vec3(10, 2, 12), 3, 9.6f},  // as a target in the air
    };
    for (const auto& c : cases) {
        ai::BBPFire3d::FireData data;
        ai::BBPFire3d::classify(c.mobile, c.ground, c.indirect, c.extents, data);
        EXPECT_EQ(data.attackKind, c.kind) << c.extents.x;
        EXPECT_FLOAT_EQ(data.precisionRadius, c.radius) << c.extents.x;
    }
    EXPECT_FLOAT_EQ(ai::BBPFire3d::attackDistance(6.0f, 4.0f, false), 12.0f);
    EXPECT_FLOAT_EQ(ai::BBPFire3d::attackDistance(6.0f, 4.0f, true), 20.0f);
}

TEST_F(AircraftPlan, ANeverInitiatedBotGetsNothingAndTheSameTargetKeepsItsPlan) {
    const Arm cannon{10, 0.0f, 400.0f, 30};
    Gunner& b = flier(cannon);
    // Without a preceding init the call leaves everything as it was: no plan, no message, and the
    // controls are not released either, which the empty list of resets shows.
    EXPECT_EQ(generator.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.output(), "") << "no message";
    EXPECT_TRUE(b.resets.empty());

    const unsigned int first = handle(thing(kEnemy, Pos3(1024, 300, 800), Kind{.type = ai::ITAir}));
    // The enemy is in fact occupied, yet the plan reports it as unoccupied at creation: the plan
    // carries the flag given here and does not look at the unit.
    generator.init(&b, first, -1, true, false);
    ai::BotScript* plan = generator.createPlan(&b);
    ASSERT_NE(plan, nullptr);
    auto* root = dynamic_cast<ai::BAPIWFire*>(plan);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTarget(), first);
    EXPECT_TRUE(root->targetUnoccupiedAtCreation());
    EXPECT_EQ(root->getPrimaryChoosenWeaponId(), 0);
    EXPECT_EQ(root->getSecondaryChoosenWeaponId(), -1);
    EXPECT_EQ(root->getFireState(), -1);
    EXPECT_EQ(root->getOwner(), &generator);
    // createPlan does not put the plan into the bot; the caller does. Without this step the next
    // call would find no plan in hand that it could keep.
    b.setPlan(plan);
    EXPECT_EQ(generator.createPlan(&b), plan) << "the same target and flag";
    EXPECT_EQ(b.resets, (std::vector<std::string>{"-lt", "-lt"})) << "the controls are released each time";

    const unsigned int second = handle(thing(kEnemy, Pos3(1024, 300, 900), Kind{.type = ai::ITAir}));
    generator.init(&b, second, -1, true, false);
    // The counter is shared by all statements, so the test remembers its value and checks that it
    // has risen. Comparing the two plan pointers alone would not show that the old tree was
    // destroyed.
    const int destroyed = ai::BAPStatement::destroys;
    ai::BotScript* next = generator.createPlan(&b);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, plan);
    EXPECT_GT(ai::BAPStatement::destroys, destroyed) << "the old plan is gone";
    EXPECT_EQ(b.getPlan(), nullptr);
    // Gives the new plan to the bot so that the fixture's destructor finds and destroys it.
    b.setPlan(next);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AircraftPlan, WithoutAWeaponForTheTargetThereIsNoPlanAndTheAircraftIsRefreshedOnce) {
    Gunner& b = bot(thing(kSide, Pos3(1024, 300, 512), Kind{.type = ai::ITAir, .counted = true}));  // no weapons
    generator.init(&b, handle(thing(kEnemy, Pos3(1024, 300, 800), Kind{.type = ai::ITAir})), -1, false, false);
    EXPECT_EQ(generator.createPlan(&b), nullptr);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(capture.output(), "");
}

TEST_F(AircraftPlan, AnAirTargetIsChasedAndAGroundTargetGetsLockedRuns) {
    // The weapon has no activation input and fires with input 8, which appears in the texts as
    // Hold(8,256): 256 is 1 shifted by 8. Its range of 400 is the upper bound of the Dist
    // conditions.
    const Arm cannon{10, 0.0f, 400.0f, 30, false, false, false, true, -1, 8, true, 0.0f};  // reloads itself, bursts
    Gunner& b = flier(cannon);
    const unsigned int air = handle(thing(kEnemy, Pos3(1024, 300, 800), Kind{.type = ai::ITAir, .occupied = false}));
    const std::string fire = "Ser[Reset(-lt),Par[Aim(75,150)<F>,Hold(8,256)<And(Dist(0,400),Precise(2,now))|none|F>]]";
    // Outside the battle zone the aircraft flies to the middle of the map at a height of 200. The
    // leg ends on a margin of 200, while the loop that starts it tests 150.
    const std::string back = "Fly(1024,200,512;200)<Zone(200)>";
    // The target was made unoccupied, and the loop's condition leaves out Occupied, since asking
    // for a crew would end the plan at once. The 12 in FlyAt is the attack distance that `body`
    // sets.
    EXPECT_EQ(body(b, air, 0), "While(And(Exists,Not(Dead))){If(Zone(150)){IfOnce(And(Dist(0.9,400),Line(full))){" +
                                   fire + "}{FlyAt(12,5;50)<And(Dist(0.8,400),Line(full))>}}{" + back + "}}");
    EXPECT_EQ(body(b, air, 3), fire) << "kind 3 is the aim-and-fire plan alone";
    EXPECT_EQ(body(b, air, 4), "none");

    const unsigned int ground = handle(thing(kEnemy, Pos3(1024, 0, 900), Kind{}));
    // The turn lock is held during the attack run and released while the aircraft flies out and
    // comes round again. The Unlock after the loop is needed because the loop can end in the
    // middle of a run, when the target dies for example, and the lock would otherwise stay on.
    const std::string runs = "If(Zone(150)){If(And(Ahead(10))){Par[Lock,";
    EXPECT_EQ(body(b, ground, 1),
              "Ser[While(And(Exists,Occupied,Not(Dead))){" + runs +
                  "Ser[Reset(-lt),Par[Aim(50,150)<F>,Hold(8,256)<And(Dist(0,400),Bomb(2,now))|none|F>]]]}{Par[Unlock,"
                  "Ser[Ahead(600;200)<Not(Flat(0,600))>,FlyAt(12,10;200)<Ahead(0)>]]}}{" +
                  back + "}},Unlock]");
    // Compared with the direct attack above, the indirect one waits for the best moment and has no
    // distance condition for firing. It also leaves at a height of 100 instead of 200 and flies on
    // to a flat distance of 720 instead of 600.
    EXPECT_EQ(body(b, ground, 2),
              "Ser[While(And(Exists,Occupied,Not(Dead))){" + runs +
                  "Ser[Reset(-lt),Par[Aim(75,150)<F>,Hold(8,256)<And(Bomb(2,wait))|none|F>]]]}{Par[Unlock,"
                  "Ser[Ahead(600;100)<Not(Flat(0,720))>,FlyAt(12,10;100)<Ahead(0)>]]}}{" +
                  back + "}},Unlock]");
    EXPECT_EQ(variables(b), "") << "a weapon without heat that reloads itself needs no variable";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AircraftPlan, HeatReloadActivationAndSingleShotsShapeTheAimAndFire) {
    // The opposite of the cannon above: activated with input 8, fired with 9 by single presses,
    // warming up by 0.1, and not reloading itself. Each difference adds its own piece to the plan
    // text.
    const Arm hot{10, 0.0f, 400.0f, 30, false, false, false, false, 8, 9, false, 0.1f};
    Gunner& b = flier(hot);
    const unsigned int air = handle(thing(kEnemy, Pos3(1024, 300, 800), Kind{.type = ai::ITAir}));
    b.getScriptContext()->clear();
    EXPECT_EQ(aimAndFire(b, air, 0),
              "Ser[Par[Reset(-lt),Press(8,256)<T|F>],IfOnce(Empty(0)){Press(24,16777216)<T|F>}{none},"
              "Par[Aim(75,150)<F>,Press(9,512)<And(Dist(0,400),Precise(2,wait))|F>]]");
    EXPECT_EQ(variables(b), "int0;weapon;") << "the count, then the weapon";
    // The context still holds the two variables of the first plan; without clearing it they would
    // come first in the list checked next.
    b.getScriptContext()->clear();
    const std::string body = this->body(b, air, 0);
    // 47 is the length of the expected beginning and has to change together with it. The target
    // has a crew here, so Occupied is part of the condition, and the heat limit is 0.5 against
    // aircraft but 0.8 in the ground attack below.
    EXPECT_EQ(body.substr(0, 47), "While(And(Exists,Occupied,Not(Dead),Cool(0.5)))") << body;
    EXPECT_EQ(variables(b), "weapon;int0;weapon;") << "the heat's weapon first";
    const unsigned int ground = handle(thing(kEnemy, Pos3(1024, 0, 900), Kind{}));
    EXPECT_NE(this->body(b, ground, 1).find("Cool(0.8)))"), std::string::npos);
}

TEST_F(AircraftPlan, AnInputThatIsNoPlayerInputGivesNoPlanAndOneWarning) {
    const Arm broken{10, 0.0f, 400.0f, 30, false, false, false, false, -1, 64, true, 0.0f, 1, "Rockets"};
    Gunner& b = flier(broken);
    const unsigned int air = handle(thing(kEnemy, Pos3(1024, 300, 800), Kind{.type = ai::ITAir}));
    // The unusable input costs the whole plan and not just the trigger in it: the loop that would
    // chase the target is not returned either.
    EXPECT_EQ(body(b, air, 0), "none");
    const std::string warning = "\nSTREAM_WARNING: Fire input 64 of weapon Rockets is no player input: no fire plan";
    const std::string said = capture.output();
    // Has to come before the comparison of find and rfind: if the warning were absent, both would
    // return npos, be equal, and let that check pass.
    ASSERT_NE(said.find(warning), std::string::npos) << said;
    EXPECT_EQ(said.find(warning), said.rfind(warning)) << "once";
}

}  // namespace vehicle_fire_test
