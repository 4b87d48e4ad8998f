// The fallback behaviours: idling with the plans of the idle generators, and roaming towards the
// strongest enemy unit the bot's side knows of, with the plans of the roam generators. Real AI
// objects and records on stand-in world objects; the environment answers the enemies the test
// lists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "AI/UnitStrengths.h"
#include "AI/Module/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPIWIdle.h"
#include "AIBotActionPlan/Wrappers/BAPIWRoam.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConObjectVisible.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/BBIdle.h"
#include "AIBotBehaviour/BBRoam.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace idle_roam_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// The enemies the test lists, whatever the bot and range.
class Enemies final : public ai::IAIEnvironment {
public:
    void getEnemyObjects(std::vector<unsigned int>& handles, ai::Bot*, float range) const override {
        ranges.push_back(range);
        handles.insert(handles.end(), listed.begin(), listed.end());
    }
    std::vector<unsigned int> listed;
    mutable std::vector<float> ranges;
};

// A world object a player may occupy.
class Unit final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    Unit() : standin::Object(nullptr, nullptr) {}
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<Unit*>(this));
        return standin::Object::queryInterface(iid);
    }
    bool isOccupied() const override { return occupied; }
    bool occupied = false;
};

// A bot of side 1 that has spotted the handles the test gives it and may be airborne.
class Roamer final : public ai::BotMain {
public:
    explicit Roamer(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        return spotted.count(handle) != 0 ? &memory : nullptr;
    }
    bool isAirBorn() const override { return airborne; }
    bool hasPlan() override { return valid; }
    std::set<unsigned int> spotted;
    SpottedObject memory{0};
    bool airborne = false;
    bool valid = true;
};

struct Fallback : ::testing::Test {
    Fallback() {
        ai::informationManager = &table;
        settings.setMaxNBots(4);
        settings.setNBehaviours(11);
    }
    ~Fallback() override {
        for (ai::AIObject* object : objects) object->release();
        for (Unit* unit : units) unit->release();
        ai::informationManager = nullptr;
    }
    Fallback(const Fallback&) = delete;
    Fallback& operator=(const Fallback&) = delete;

    // An object of the side at the place; a unit worth `strength` against infantry, occupied or not;
    // the bot's own vehicle kind carries its speed, radius and drive controls.
    ai::AIObject* object(int side, const Pos3& at, float radius, float strength = 0.0f, bool occupied = true,
                         bool secondary = false, Unit* parent = nullptr) {
        auto t = std::make_shared<ai::AITemplate>("Unit");
        t->types = 1 << ai::ITGround;
        t->basicTemp = 2.0f;
        t->secondary = secondary;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->maxSpeed = 12.0f;
        t->addPlugIn(mobile);
        auto unit = std::make_shared<ai::AITemplateUnit>();
        unit->setBattleStrength(ai::CSTInfantry, int(strength));
        t->addPlugIn(unit);
        auto control = std::make_shared<ai::AITemplateControlInfo>();
        control->driveThrottleControl = 31;  // the top bit of the 32-bit set: widened with its sign
        control->driveTurnControl = 2;
        t->addPlugIn(control);
        auto* u = new Unit();
        u->setPosition(at.x, at.y, at.z);
        u->mRadius = radius;
        u->occupied = occupied;
        if (parent != nullptr) parent->addChild(u);
        units.push_back(u);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, u));
        u->mAIObjectComp = made;
        korrin_test::giveUnitStrengths(made, {int(strength)});
        objects.push_back(made);
        return made;
    }
    unsigned int handle(ai::AIObject* o) { return o->getInformation(kSide); }
    // The bot in a vehicle of its own at the place.
    Roamer& bot(const Pos3& at = Pos3(0, 0, 0), float radius = 2.0f) {
        bots.push_back(std::make_unique<Roamer>(unsigned(bots.size())));
        Roamer& b = *bots.back();
        b.setCurrentEquipment(handle(object(kSide, at, radius)));
        return b;
    }

    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Enemies enemies;
    std::vector<ai::AIObject*> objects;
    std::vector<Unit*> units;
    std::vector<std::unique_ptr<Roamer>> bots;
};

// ---- idling --------------------------------------------------------------------------------------

TEST_F(Fallback, IdleRatesTheWeightPreparesItsGeneratorAndResetsToOne) {
    auto* aircraft = new ai::BBPIdle3d(0);
    ai::BBIdle idle(0, 0, aircraft, nullptr, nullptr);
    Roamer& b = bot();
    EXPECT_EQ(idle.getUrgency(&b), 1.0f);
    EXPECT_FALSE(idle.hasChangedTarget(&b));
    EXPECT_EQ(aircraft->getIdleAltitude(&b), 100.0f);
    for (const bool full : {true, false}) {
        EXPECT_EQ(idle.calculateUrgency(&b, full, 0.3f), 0.3f);
        EXPECT_EQ(idle.getUrgency(&b), 0.3f);
    }
    EXPECT_TRUE(aircraft->isInitiated(&b));
    EXPECT_EQ(aircraft->getIdleAltitude(&b), 50.0f);
    idle.reset(&b);
    EXPECT_EQ(idle.getUrgency(&b), 1.0f);
    EXPECT_TRUE(aircraft->isInitiated(&b));  // a reset leaves the generator prepared
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

// Each idle generator keeps its own plan; a plan of another behaviour stays with the bot only for
// the surface generator, the others destroy it.
TEST_F(Fallback, IdleGeneratorsKeepTheirOwnPlanAndTreatAForeignOneByKind) {
    struct Case {
        std::unique_ptr<ai::BBPIdle> generator;
        bool leavesForeign;
    };
    Case cases[3];
    cases[0] = {std::make_unique<ai::BBPIdle2d>(0), true};
    cases[1] = {std::make_unique<ai::BBPIdle3d>(0), false};
    cases[2] = {std::make_unique<ai::BBPIdleInfantery>(0), false};
    for (Case& c : cases) {
        SCOPED_TRACE(c.generator->getType());
        Roamer& b = bot();
        c.generator->forceInitiated(&b);
        ai::BotScript* plan = c.generator->createPlan(&b);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->getOwner(), c.generator.get());
        b.setPlan(plan);
        EXPECT_EQ(c.generator->createPlan(&b), plan);
        plan->destroyByOwner(c.generator.get());

        int foreignOwner = 0;
        auto* foreign = new ai::BAPAResetControls(true, true, true, 7);
        foreign->setOwner(&foreignOwner);
        const unsigned freeBefore = ai::BAPAResetControls::s_pool.countFree();
        b.setPlan(foreign);
        // The generator is the owner of the bot's plan while it builds.
        foreign->switchOwner(&foreignOwner, c.generator.get());
        ai::BotScript* fresh = c.generator->createPlan(&b);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, foreign);
        if (c.leavesForeign) {
            EXPECT_EQ(b.getPlan(), foreign);
            foreign->destroyByOwner(c.generator.get());
        } else {
            EXPECT_EQ(b.getPlan(), nullptr);
        }
        fresh->destroyByOwner(c.generator.get());
        EXPECT_EQ(ai::BAPAResetControls::s_pool.countFree(), freeBefore + 1);
        b.setPlan(nullptr);
    }
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

TEST_F(Fallback, TheSoldiersIdlePlanReleasesEveryControlForEver) {
    ai::BBPIdleInfantery idle(3);
    Roamer& b = bot();
    idle.forceInitiated(&b);
    ai::BotScript* plan = idle.createPlan(&b);
    auto* loop = dynamic_cast<ai::BAPFlowCWhile*>(plan);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getCreatorId(), 3);
    EXPECT_NE(dynamic_cast<ai::BAPConTrue*>(loop->getCondition()), nullptr);
    auto* reset = dynamic_cast<ai::BAPAResetControls*>(loop->getLoopStatement());
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getCreatorId(), 3);
    EXPECT_TRUE(reset->resetMove() && reset->resetLook() && reset->resetTrigger());
    plan->destroyByOwner(&idle);
}

// A parked aircraft only releases look and trigger; an airborne one also flies on towards its
// place at its idle altitude: 100 before the idle behaviour prepares it, 50 after.
TEST_F(Fallback, AnAircraftIdlesWithAMoveOnlyWhileItFlies) {
    auto* generator = new ai::BBPIdle3d(2);
    ai::BBIdle idle(2, 0, generator, nullptr, nullptr);
    Roamer& b = bot(Pos3(5, 80, 7));
    struct Case {
        bool airborne;
        bool prepared;
        size_t statements;
        float altitude;
    };
    for (const Case& c : {Case{false, false, 1, 0}, Case{true, false, 2, 100}, Case{true, true, 2, 50}}) {
        b.airborne = c.airborne;
        if (c.prepared)
            idle.calculateUrgency(&b, true, 1.0f);
        else
            generator->forceInitiated(&b);
        ai::BotScript* plan = generator->createPlan(&b);
        auto* wrapper = dynamic_cast<ai::BAPIWIdle*>(plan);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getInfoType(), 3);
        EXPECT_EQ(wrapper->getIdlePos().y, 80.0f);
        auto* body = dynamic_cast<ai::BAPCombinerSerial*>(wrapper->getStatement());
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->getStatements().size(), c.statements);
        auto* reset = dynamic_cast<ai::BAPAResetControls*>(body->getStatements().front());
        ASSERT_NE(reset, nullptr);
        EXPECT_TRUE(!reset->resetMove() && reset->resetLook() && reset->resetTrigger());
        if (c.statements == 2) {
            auto* fly = dynamic_cast<ai::BAPAMoveTo3d*>(body->getStatements().back());
            ASSERT_NE(fly, nullptr);
            EXPECT_EQ(fly->getMinAltitude(), c.altitude);
            EXPECT_EQ(fly->getMaxSpeed(), 12.0f);
            EXPECT_EQ(fly->getMaxArriveSpeed(), 12.0f);
            EXPECT_EQ(fly->getFirstPoint()->x, 5.0f);
            EXPECT_EQ(fly->getControls(), 0xFFFFFFFF80000004ull);
            EXPECT_FALSE(fly->getBreakCondition()->evaluate(&b));
        }
        plan->destroyByOwner(generator);
    }
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

// ---- roaming -------------------------------------------------------------------------------------

TEST_F(Fallback, DirectionsFallIntoOneSectorOfEachGroup) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dx, dz;
        std::array<int, 2> sectors;
    } cases[] = {
        {-10, 5, {0, 7}}, {0, 5, {1, 4}},   {5, 0, {1, 5}},   {1, -1, {2, 5}},
        {-1, -1, {3, 6}}, {-1, -3, {3, 6}}, {-3, -1, {3, 7}}, {nan, nan, {1, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(ai::BBRoam::sectorsOf(c.dx, c.dz), c.sectors) << c.dx << " " << c.dz;
}

TEST_F(Fallback, RoamTakesTheStrongestUnseenOccupiedEnemyAndGivesUpWithoutOne) {
    auto* generator = new ai::BBPRoam2d(2);
    ai::BBRoam roam(2, 1, generator, {}, nullptr, nullptr);
    Roamer& b = bot(Pos3(100, 0, 100));
    EXPECT_EQ(roam.getUrgency(&b), 0.0f);
    EXPECT_EQ(roam.getObject(0), ai::kNoInformation);

    // A short update gives up: the flag tells whether the generator was prepared.
    generator->forceInitiated(&b);
    EXPECT_EQ(roam.calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_TRUE(roam.hasChangedTarget(&b));
    EXPECT_FALSE(generator->isInitiated(&b));

    const unsigned int empty = handle(object(kEnemy, Pos3(90, 0, 105), 1, 10, false));
    const unsigned int spotted = handle(object(kEnemy, Pos3(95, 0, 105), 1, 10));
    b.spotted.insert(spotted);
    for (const std::vector<unsigned int>& listed :
         {std::vector<unsigned int>{}, std::vector<unsigned int>{empty}, std::vector<unsigned int>{spotted}}) {
        enemies.listed = listed;
        EXPECT_EQ(roam.calculateUrgency(&b, true, 1.0f), 0.0f);
        EXPECT_EQ(roam.getObject(0), ai::kNoInformation);
        EXPECT_FALSE(generator->isInitiated(&b));
    }
    EXPECT_EQ(enemies.ranges, std::vector<float>(3, -1.0f));

    // One occupied unit at dx -10, dz 5: sectors 0 and 7, the only ones met before it draw.
    const unsigned int unit = handle(object(kEnemy, Pos3(90, 0, 105), 1, 10));
    enemies.listed = {empty, spotted, unit};
    vosk::zarn::Rand.setSeed(77);
    EXPECT_EQ(roam.calculateUrgency(&b, true, 0.1f), 0.8f);
    EXPECT_EQ(roam.getObject(0), unit);
    EXPECT_TRUE(roam.hasChangedTarget(&b));  // it was not roaming yet
    EXPECT_TRUE(generator->isInitiated(&b));
    // Ground bots go to where the target stands.
    EXPECT_EQ(generator->getRoamPosition(&b).x, 90.0f);
    EXPECT_EQ(generator->getRoamPosition(&b).z, 105.0f);
    EXPECT_EQ(roam.calculateUrgency(&b, true, 0.1f), 0.8f);
    EXPECT_FALSE(roam.hasChangedTarget(&b));
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

// Secondary objects add their value to their vehicle's; an aircraft's generator gets the target.
TEST_F(Fallback, SeatsAddToTheirVehicleAndAnAircraftIsGivenItsTarget) {
    auto* generator = new ai::BBPRoam3d(2);
    ai::BBRoam roam(2, 1, generator, {}, nullptr, nullptr);
    Roamer& b = bot();
    ai::AIObject* soldier = object(kEnemy, Pos3(-5, 0, 5), 1, 15);  // 2 x 15 = 30, sectors 0 and 4
    ai::AIObject* vehicle = object(kEnemy, Pos3(5, 0, 5), 1, 10);   // 20 + the seat's 20, sectors 1 and 5
    object(kEnemy, Pos3(5, 1, 5), 1, 10, true, true, units.back());
    vehicle->init();
    ASSERT_TRUE(vehicle->hasSecondaryPosition());
    enemies.listed = {handle(soldier), handle(vehicle)};
    EXPECT_EQ(roam.calculateUrgency(&b, true, 1.0f), 0.8f);
    EXPECT_EQ(roam.getObject(0), handle(vehicle));
    EXPECT_EQ(generator->getRoamTarget(&b), handle(vehicle));
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

// Equal sectors: a later one takes over only on a draw above 0.5, and every sector equal to the
// best so far draws, the empty ones before the first unit included.
TEST_F(Fallback, ATieIsAHalfChanceAndEveryEqualSectorDraws) {
    auto* generator = new ai::BBPRoam3d(2);
    ai::BBRoam roam(2, 1, generator, {}, nullptr, nullptr);
    Roamer& b = bot();
    // A in sectors 1 and 4 (straight north), B in sectors 2 and 6 (south-east of south): equal.
    const unsigned int a = handle(object(kEnemy, Pos3(0, 0, 10), 1, 10));
    const unsigned int c = handle(object(kEnemy, Pos3(1, 0, -10), 1, 10));
    enemies.listed = {a, c};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // Sector 0 is empty and draws; 1 holds A (a new best); 2, 4 and 6 are equal and draw; 3, 5
        // and 7 are below.
        vosk::zarn::Random replay(seed);
        replay.getUniform();
        unsigned int expected = a;
        if (replay.getUniform() > 0.5f) expected = c;
        if (replay.getUniform() > 0.5f) expected = a;
        if (replay.getUniform() > 0.5f) expected = c;
        vosk::zarn::Rand.setSeed(seed);
        EXPECT_EQ(roam.calculateUrgency(&b, true, 1.0f), 0.8f);
        EXPECT_EQ(roam.getObject(0), expected) << seed;
        EXPECT_EQ(vosk::zarn::Rand.getState(), replay.getState()) << "draws made for seed " << seed;
    }
}

// ---- roam plans ----------------------------------------------------------------------------------

TEST_F(Fallback, GroundRoamDrivesAnewEachTimeAndStopsAtFourRadii) {
    ai::BBPRoam2d roam(2);
    Roamer& b = bot(Pos3(0, 0, 0), 2.0f);
    roam.init(&b, Pos3(30, 0, 40));
    ai::BotScript* first = roam.createPlan(&b);
    auto* drive = dynamic_cast<ai::BAPAMoveToFinding*>(first);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getCreatorId(), 2);
    EXPECT_EQ(drive->getMaxSpeed(), 12.0f);
    EXPECT_EQ(drive->getControls(), 0xFFFFFFFF80000004ull);
    auto* arrived = dynamic_cast<ai::BAPConPosition*>(drive->getBreakCondition());
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->getRadiusSquared(), 64.0f);
    EXPECT_EQ(arrived->getPoint().x, 30.0f);
    // Its own plan is not kept either.
    b.setPlan(first);
    const unsigned freeBefore = ai::BAPAMoveToFinding::s_pool.countFree();
    ai::BotScript* second = roam.createPlan(&b);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(ai::BAPAMoveToFinding::s_pool.countFree(), freeBefore);  // one back, one taken
    second->destroyByOwner(&roam);
}

TEST_F(Fallback, AircraftRoamKeepsItsPlanForTheSameTargetAndGivesNoneForAVanishedOne) {
    ai::BBPRoam3d roam(2);
    Roamer& b = bot(Pos3(0, 50, 0), 4.0f);
    ai::AIObject* target = object(kEnemy, Pos3(200, 0, 0), 3.0f, 10);
    roam.init(handle(target), &b);
    ai::BotScript* plan = roam.createPlan(&b);
    auto* wrapper = dynamic_cast<ai::BAPIWRoam*>(plan);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->getInfoType(), 4);
    EXPECT_EQ(wrapper->getTarget(), handle(target));
    auto* fly = dynamic_cast<ai::BAPAMoveTo3dObject*>(wrapper->getStatement());
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getMinDistance(), 6.0f);
    EXPECT_EQ(fly->getMaxSpeed(), 12.0f);
    EXPECT_EQ(fly->getMaxArriveSpeed(), 6.0f);
    EXPECT_EQ(fly->getMinAltitude(), 50.0f);
    EXPECT_EQ(fly->getFirstPoint()->x, 200.0f);
    auto* seen = dynamic_cast<ai::BAPConObjectVisible*>(fly->getBreakCondition());
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->evaluate(&b));
    b.spotted.insert(handle(target));
    EXPECT_TRUE(seen->evaluate(&b));

    b.setPlan(plan);
    EXPECT_EQ(roam.createPlan(&b), plan);
    // Another target: a new plan, the held one left to the decision.
    ai::AIObject* other = object(kEnemy, Pos3(-200, 0, 0), 1.0f, 10);
    roam.init(handle(other), &b);
    ai::BotScript* fresh = roam.createPlan(&b);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, plan);
    EXPECT_EQ(b.getPlan(), plan);
    fresh->destroyByOwner(&roam);
    // A target whose record is gone: no plan.
    const unsigned int gone = handle(other);
    table.unregisterInformation(gone);
    EXPECT_EQ(roam.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), plan);
    plan->destroyByOwner(&roam);
    b.setPlan(nullptr);
}

}  // namespace idle_roam_test
