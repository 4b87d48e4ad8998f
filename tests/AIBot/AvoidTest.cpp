// Getting out of the way: the prediction of a collision between two moving spheres, the avoid
// behaviour's rating of the moving things around a bot, and the evasive plans of vehicles,
// aircraft and soldiers. Real AI objects and records on stand-in objects that move by their
// physics nodes; the environment lists what the test puts around the bot.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConObjectSpeed.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/BBAvoid.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace avoid_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kSide = 1;

class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// What lies around the bot, by grid: the units of the bot's side and the other objects of side 0.
class Around final : public ai::IAIEnvironment {
public:
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const Pos3& at, float radius, int side, bool unit,
                                const ai::IAIInformationGridPredicate* predicate) const override {
        searches.push_back({at, radius, side, unit});
        for (unsigned int handle : unit ? units : others) {
            ai::Information* record = ai::informationManager->getInformation(handle);
            const float dx = record->getPosition().x - at.x, dz = record->getPosition().z - at.z;
            if (dx * dx + dz * dz > radius * radius) continue;
            if (predicate == nullptr || predicate->includeInformation(record)) results.push_back(handle);
        }
    }
    struct Search {
        Pos3 at;
        float radius;
        int side;
        bool unit;
    };
    mutable std::vector<Search> searches;
    std::vector<unsigned int> units, others;
};

// A bot whose plan stays valid, that keeps the potential obstacles it is given and may be changing
// into a vehicle.
class Avoider final : public ai::BotMain {
public:
    Avoider()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr, kSide,
                  nullptr, nullptr) {}
    bool hasPlan() override { return true; }
    bool addPotentialObstacle(unsigned int handle) override {
        obstacles.push_back(handle);
        return true;
    }
    unsigned int getChangeTarget() const override { return changeTarget; }
    std::vector<unsigned int> obstacles;
    unsigned int changeTarget = ai::kNoInformation;
};

// A path finding whose free box around any point is the one the test gives.
class Boxed final : public ai::AIPathfinding {
public:
    bool getFreeBox(int, const Pos2& p, Pos2& lower, Pos2& upper, Pos2& centre) const override {
        if (!hasBox) {
            lower = upper = centre = p;
            return false;
        }
        lower = low, upper = high;
        centre = Pos2((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
        return true;
    }
    int getVehicleMinLevel(int) const override { return level; }
    bool hasBox = true;
    Pos2 low{0.0f, 0.0f}, high{200.0f, 200.0f};
    int level = 1;
};

struct Avoiding : ::testing::Test {
    Avoiding() { ai::informationManager = &table; }
    ~Avoiding() override {
        if (ai::BotScript* left = bot.getPlan()) left->destroyByOwner(owner);
        bot.setPlan(nullptr);
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    struct Thing {
        unsigned int handle;
        Body* body;
        vosk::zarn::world::PhysicsNode* motion;
    };
    // A mobile thing of the bot's side at the place, of the given radius, mass and velocity; a
    // soldier, an aircraft or a vehicle with controls, or a seat of another thing.
    Thing thing(const Pos3& at, const Vec3& velocity, float radius = 1.0f, float mass = 100.0f, int type = ai::ITGround,
                bool secondary = false) {
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->types = 1 << type | 1 << ai::ITMobile;
        t->secondary = secondary;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->maxSpeed = 10.0f;
        mobile->avoidCollisionLookAhead = 3.0f;
        t->addPlugIn(mobile);
        auto control = type == ai::ITAir ? std::make_shared<ai::AITemplateControlInfo3d>()
                                         : std::make_shared<ai::AITemplateControlInfo>();
        control->driveThrottleControl = 3;
        control->driveTurnControl = 0;
        t->addPlugIn(control);
        templates.push_back(t);
        bodies.push_back(std::make_unique<Body>());
        motions.push_back(std::make_unique<vosk::zarn::world::PhysicsNode>());
        Body* body = bodies.back().get();
        vosk::zarn::world::PhysicsNode* motion = motions.back().get();
        body->mRadius = radius;
        body->setAbsolutePosition(at);
        body->mPhysicsNodeComp = motion;
        motion->setMass(mass);
        motion->setPositionalSpeed(velocity);
        auto* made = static_cast<ai::AIObject*>(t->createObject(kSide, body));
        body->mAIObjectComp = made;
        objects.push_back(made);
        return {made->getInformation(kSide), body, motion};
    }
    Thing drive(const Pos3& at, const Vec3& velocity, int type = ai::ITGround) {
        Thing own = thing(at, velocity, 1.0f, 100.0f, type);
        bot.setCurrentEquipment(own.handle);
        return own;
    }
    ai::BotScript* plan(ai::BBPAvoidCollision& generator, const Thing& threat, float contactTime) {
        owner = &generator;
        Vec3 contact(0.0f, 0.0f, 0.0f), relative(0.0f, 0.0f, 0.0f);
        generator.init(&bot, contact, threat.handle, relative, contactTime);
        if (ai::BotScript* left = bot.getPlan()) left->destroyByOwner(&generator);
        bot.setPlan(nullptr);
        ai::BotScript* made = generator.createPlan(&bot);
        bot.setPlan(made);
        return made;
    }
    // A break condition's two parts: the time and the place.
    static std::pair<ai::BAPConTime*, ai::BAPConPosition*> stopOf(ai::BAPCondition* condition) {
        auto* either = dynamic_cast<ai::BAPConOr*>(condition);
        if (either == nullptr || either->getConditions().size() != 2) return {nullptr, nullptr};
        return {dynamic_cast<ai::BAPConTime*>(either->getConditions().front()),
                dynamic_cast<ai::BAPConPosition*>(either->getConditions().back())};
    }

    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    Boxed pathfinding;
    Around around;
    struct FourBots : ai::AISettings {
        FourBots() { setMaxNBots(4); }
    } settings;
    Avoider bot;
    const void* owner = nullptr;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<vosk::zarn::world::PhysicsNode>> motions;
    std::vector<ai::AIObject*> objects;
};

// ---- the prediction ----------------------------------------------------------------------------

TEST(CollisionPrediction, SpheresThatMeetWithinTheLookAheadAndThoseThatDoNot) {
    struct Case {
        Vec3 p, v;
        float r, lookAhead;
        float hit, time;
        Vec3 contact;
    };
    const Vec3 unset(-7.0f, -7.0f, -7.0f);
    const Case cases[] = {
        {{10, 0, 0}, {-5, 0, 0}, 2, 3, 1, 1.6f, {2, 0, 0}},
        {{10, 0, 0}, {-5, 0, 0}, 2, 1.6f, 1, 1.6f, {2, 0, 0}},  // exactly at the look-ahead
        {{10, 0, 0}, {-5, 0, 0}, 2, 1.5f, 0, 1.6f, unset},
        {{10, 0, 0}, {5, 0, 0}, 2, 3, 0, -7, unset},         // receding
        {{10, 0, 0}, {-0.0005f, 0, 0}, 2, 3, 0, -7, unset},  // |V|^2 below 0.000001
        {{10, 0, 0}, {-0.15f, 0, 0}, 2, 100, 0, -7, unset},  // speed below 0.2
        {{1, 0, 0}, {-0.15f, 0, 0}, 2, 3, 1, 0, unset},      // overlapping: contact now
        {{10, 0, 0}, {-5, 0, 5}, 2, 3, 0, -7, unset},        // passes clear
        {{10, 5, 0}, {-5, 0, 0}, 2, 3, 0, -7, unset},        // clear above: space counts
    };
    for (const Case& c : cases) {
        Vec3 contact = unset;
        float time = -7.0f;
        EXPECT_EQ(ai::BBAvoid::collisionPredicted(c.p, c.v, 2, c.lookAhead, c.r, contact, time), c.hit)
            << c.p.x << " " << c.v.x << " " << c.lookAhead;
        EXPECT_NEAR(time, c.time, 1e-5f) << c.p.x << " " << c.v.x << " " << c.lookAhead;
        EXPECT_NEAR(contact.x, c.contact.x, 1e-5f);
        EXPECT_NEAR(contact.z, c.contact.z, 1e-5f);
    }
}

// ---- the avoid behaviour ------------------------------------------------------------------------

TEST_F(Avoiding, AStandingBotSearchesItsOwnRadiusAndRatesAnObjectDrivingIntoIt) {
    auto* generator = new ai::BBPAvoidCollision2d(7);
    ai::BBAvoid avoid(7, 0, generator, {}, nullptr, nullptr);
    drive(Pos3(100, 0, 100), Vec3(0, 0, 0));
    const Thing far = thing(Pos3(160, 0, 100), Vec3(-10, 0, 0), 1.0f, 200.0f);
    const Thing near = thing(Pos3(100.8f, 0, 100), Vec3(-5, 0, 0), 0.4f, 200.0f);
    around.units = {far.handle, near.handle};
    // Only the bot's own sphere is searched: the fast one far off is not found.
    const float u = avoid.calculateUrgency(&bot, true, 0.5f);
    // Then the obstacle's own neighbourhood: five top speeds (10) beyond its box.
    ASSERT_EQ(around.searches.size(), 3u);
    EXPECT_GT(around.searches[2].radius, 50.0f);
    EXPECT_EQ(around.searches[0].radius, 1.0f);
    EXPECT_EQ(around.searches[0].side, kSide);
    EXPECT_TRUE(around.searches[0].unit);
    EXPECT_EQ(around.searches[1].side, 0);
    EXPECT_FALSE(around.searches[1].unit);
    // Already overlapping: contact now, a potential obstacle, and mass x |V| / |P| x 1.
    EXPECT_NEAR(u, 0.5f * 200.0f * 5.0f / 0.8f, 1e-2f);
    EXPECT_EQ(avoid.getObject(0), near.handle);
    EXPECT_EQ(bot.obstacles, std::vector<unsigned int>{near.handle});
    EXPECT_TRUE(generator->isInitiated(&bot));
    EXPECT_EQ(generator->getThreat(&bot), near.handle);
    EXPECT_EQ(generator->getContactTime(&bot), 0.0f);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Avoiding, SlowObjectsGoToThePathFindingAndEqualThreatsKeepTheFirst) {
    auto* generator = new ai::BBPAvoidCollision2d(7);
    ai::BBAvoid avoid(7, 0, generator, {}, nullptr, nullptr);
    drive(Pos3(100, 0, 100), Vec3(5, 0, 0));
    pathfinding.setPotentialObstacleMaxSpeed(1.0f);
    // Two equal threats ahead and one slow overlapping one that adds nothing.
    const Thing first = thing(Pos3(110, 0, 100), Vec3(-5, 0, 0));
    const Thing second = thing(Pos3(110, 0, 100), Vec3(-5, 0, 0));
    const Thing slow = thing(Pos3(101, 0, 100), Vec3(0.5f, 0, 0));
    around.units = {first.handle, slow.handle};
    around.others = {second.handle};
    const float u = avoid.calculateUrgency(&bot, true, 1.0f);
    EXPECT_NEAR(u, 2.0f * 100.0f * 10.0f / 10.0f, 1e-3f);
    EXPECT_EQ(avoid.getObject(0), first.handle);
    EXPECT_EQ(generator->getThreat(&bot), first.handle);
    EXPECT_NEAR(generator->getContactTime(&bot), 0.8f, 1e-5f);
    EXPECT_EQ(bot.obstacles.front(), slow.handle);
    // The cheap update keeps the prepared plan's urgency.
    EXPECT_EQ(avoid.calculateUrgency(&bot, false, 1.0f), u);
}

TEST_F(Avoiding, TheOwnVehicleItsSeatsTheChangeTargetAndOtherSoldiersNeverCount) {
    auto* generator = new ai::BBPAvoidCollisionInfantery(7);
    ai::BBAvoid avoid(7, 0, generator, {}, nullptr, nullptr);
    const Thing soldier = thing(Pos3(100, 0, 100), Vec3(5, 0, 0), 1.0f, 80.0f, ai::ITSoldier);
    bot.setCurrentEquipment(soldier.handle);
    const Thing other = thing(Pos3(110, 0, 100), Vec3(-5, 0, 0), 1.0f, 80.0f, ai::ITSoldier);
    const Thing jeep = thing(Pos3(110, 0, 100), Vec3(-5, 0, 0));
    around.units = {soldier.handle, other.handle, jeep.handle};
    bot.changeTarget = jeep.handle;
    // Nothing counts; an un-prepared generator leaves the target unchanged.
    EXPECT_EQ(avoid.calculateUrgency(&bot, true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&bot));
    EXPECT_FALSE(avoid.hasChangedTarget(&bot));
    // Without the change target the jeep is the threat; once it is gone, the target has changed.
    bot.changeTarget = ai::kNoInformation;
    EXPECT_GT(avoid.calculateUrgency(&bot, true, 1.0f), 0.0f);
    EXPECT_EQ(avoid.getObject(0), jeep.handle);
    around.units = {soldier.handle};
    EXPECT_EQ(avoid.calculateUrgency(&bot, true, 1.0f), 0.0f);
    EXPECT_TRUE(avoid.hasChangedTarget(&bot));
    EXPECT_FALSE(generator->isInitiated(&bot));
}

// Without its own record, or without the motion or size of it, the bot rates 0 after the report
// (naming the object's kind, which a stand-in has none of).
TEST_F(Avoiding, ABotWithoutItsRecordOrItsPartsIsReportedAndRatesNothing) {
    auto* generator = new ai::BBPAvoidCollision2d(7);
    ai::BBAvoid avoid(7, 0, generator, {}, nullptr, nullptr);
    struct Case {
        const char* name;
        bool mobile, physical;
        const char* expression;
    };
    const Case cases[] = {{"no record", true, true, "pInfo|Bot 0  is deciding without any information.;"},
                          {"no mobile part", false, true, "pTempMobile != __null| lacks mobile plugin.;"},
                          {"no physical part", true, false, "botPhysical| lacks physical plugin;"}};
    for (const Case& c : cases) {
        if (std::string(c.name) == "no record") {
            bot.setCurrentEquipment(0x7777u);
        } else {
            auto t = std::make_shared<ai::AITemplate>("Thing");
            t->types = 1 << ai::ITGround;
            if (c.physical) t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
            if (c.mobile) t->addPlugIn(std::make_shared<ai::AITemplateMobile>());
            templates.push_back(t);
            bodies.push_back(std::make_unique<Body>());
            auto* made = static_cast<ai::AIObject*>(t->createObject(kSide, bodies.back().get()));
            objects.push_back(made);
            bot.setCurrentEquipment(made->getInformation(kSide));
        }
        Vec3 contact(0, 0, 0), relative(0, 0, 0);
        generator->init(&bot, contact, 1, relative, 1.0f);
        const size_t before = capture.expressions().size();
        EXPECT_EQ(avoid.calculateUrgency(&bot, true, 1.0f), 0.0f) << c.name;
        EXPECT_EQ(capture.expressions().substr(before), c.expression) << c.name;
        EXPECT_FALSE(generator->isInitiated(&bot)) << c.name;
    }
}

// ---- the evasive plans --------------------------------------------------------------------------

// Head-on the vehicle swerves -30 degrees whatever the side; crossing, away from the threat's side;
// a standing threat gives no swerve. The drive runs straight to the border of the path-finding box.
TEST_F(Avoiding, ASurfaceVehicleSwervesThirtyDegreesToTheBorderOfItsBox) {
    ai::BBPAvoidCollision2d generator(7);
    struct Case {
        const char* name;
        Vec3 own, threat;
        float degrees;
    };
    const Case cases[] = {
        {"head-on", {5, 0, 0}, {-5, 0, 0}, -30},
        {"crossing from the right", {5, 0, 0}, {0, 0, 5}, 30},
        {"crossing from the left", {5, 0, 0}, {0, 0, -5}, -30},
        {"standing threat", {5, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        drive(Pos3(100, 0, 100), c.own);
        const Thing threat = thing(Pos3(110, 0, 110), c.threat);
        auto* swerve = dynamic_cast<ai::BAPAMoveToDirect*>(plan(generator, threat, 2.0f));
        ASSERT_NE(swerve, nullptr) << c.name;
        const Pos2 target = *swerve->getFirstPoint();
        const float heading = std::atan2(target.y - 100.0f, target.x - 100.0f) * 180.0f / 3.14159265f;
        EXPECT_NEAR(heading, c.degrees, 0.01f) << c.name;
        EXPECT_TRUE(std::fabs(target.x - 200.0f) < 1e-3f || std::fabs(target.y) < 1e-3f ||
                    std::fabs(target.y - 200.0f) < 1e-3f)
            << c.name << " " << target.x << "/" << target.y;
        EXPECT_TRUE(swerve->getIsEmergencyMove());
        EXPECT_EQ(swerve->getMaxSpeed(), 10.0f);
        EXPECT_EQ(swerve->getControls(), 0b1001u);
        const auto [time, place] = stopOf(swerve->getBreakCondition());
        ASSERT_TRUE(time != nullptr && place != nullptr) << c.name;
        EXPECT_EQ(time->getInterval(), 3.0f);
        EXPECT_EQ(place->getRadiusSquared(), 1.0f);
        EXPECT_EQ(swerve->getOwner(), &generator);
    }
    // A standing vehicle leaves along its heading (here +z), turned.
    Thing own = drive(Pos3(100, 0, 100), Vec3(0, 0, 0));
    own.body->mTransform[8] = 0.0f, own.body->mTransform[10] = 1.0f;
    auto* swerve = dynamic_cast<ai::BAPAMoveToDirect*>(plan(generator, thing(Pos3(100, 0, 120), Vec3(0, 0, -5)), 2.0f));
    ASSERT_NE(swerve, nullptr);
    EXPECT_NEAR(
        std::atan2(swerve->getFirstPoint()->y - 100.0f, swerve->getFirstPoint()->x - 100.0f) * 180.0f / 3.14159265f,
        60.0f, 0.01f);
    // No box: no plan, and a vanished threat none either.
    pathfinding.hasBox = false;
    EXPECT_EQ(plan(generator, thing(Pos3(100, 0, 120), Vec3(0, 0, -5)), 2.0f), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Avoiding, AnAircraftTurnsAwayAndClimbsOverALowerThreatOrDivesUnderAnother) {
    ai::BBPAvoidCollision3d generator(7);
    // Standing still: the threat counts as behind, full speed to its own place at the new height.
    drive(Pos3(100, 50, 100), Vec3(0, 0, 0), ai::ITAir);
    auto* fly = dynamic_cast<ai::BAPAMoveTo3d*>(plan(generator, thing(Pos3(120, 40, 100), Vec3(-5, 0, 0)), 2.0f));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getFirstPoint()->x, 100.0f);
    EXPECT_EQ(fly->getFirstPoint()->z, 100.0f);
    EXPECT_EQ(fly->getFirstPoint()->y, 54.0f);  // over a lower threat
    EXPECT_EQ(fly->getMaxSpeed(), 10.0f);
    EXPECT_EQ(fly->getMinAltitude(), 30.0f);
    const auto [time, place] = stopOf(fly->getBreakCondition());
    ASSERT_TRUE(time != nullptr && place != nullptr);
    EXPECT_NEAR(time->getInterval(), 2.2f, 1e-5f);
    EXPECT_TRUE(place->isThreeDimensional());
    EXPECT_EQ(place->getRadiusSquared(), 25.0f);
    // Flying +x with a level threat ahead on its left: right turn, under it, at 0.3 of the speed.
    drive(Pos3(100, 50, 100), Vec3(10, 0, 0), ai::ITAir);
    fly = dynamic_cast<ai::BAPAMoveTo3d*>(plan(generator, thing(Pos3(130, 50, 90), Vec3(-10, 0, 2)), 2.0f));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getFirstPoint()->y, 46.0f);
    EXPECT_NEAR(fly->getFirstPoint()->x, 100.0f + 7.071f, 1e-3f);
    EXPECT_NEAR(fly->getFirstPoint()->z, 100.0f + 7.071f, 1e-3f);
    EXPECT_NEAR(fly->getMaxSpeed(), 3.0f, 1e-5f);
    EXPECT_EQ(capture.expressions(), "");
}

// The soldier's plans, each after standing up: the turn (open ground, a slow walk, and standing), the goal
// (nothing free to the side) and two of the step-backs, with their speeds (the top speed is 10).
TEST_F(Avoiding, ASoldierTurnsFallsBackOnItsGoalOrStepsBack) {
    ai::BBPAvoidCollisionInfantery generator(7);
    const Pos3 goal(150, 0, 100);
    struct Case {
        const char* name;
        bool box;
        Pos2 low, high;
        bool withGoal;
        Vec3 own;
        Pos3 threat;
        float speed;
        Pos3 target;
    };
    const Case cases[] = {
        // Moving +z, the threat straight ahead: turned right to (103.5, 103.5), in the open box.
        {"turn", true, {0, 0}, {200, 200}, true, {0, 0, 5}, {100, 0, 110}, 3.0f, {103.5355f, 0, 103.5355f}},
        // Walking slowly (0.4) at the threat: the turn goes on until it is the two radii (1.5) to
        // the side.
        {"slow", true, {0, 0}, {200, 200}, true, {0, 0, 0.4f}, {100, 0, 110}, 3.0f, {101.5f, 0, 101.5f}},
        // Already walking off the threat's path (x = 100) and away from it, the threat on its
        // right: it turns left, farther off the path, not right and back towards it.
        {"off the path", true, {0, 0}, {200, 200}, true, {1, 0, -3}, {100, 0, 110}, 10.0f, {102.8284f, 0, 98.5858f}},
        // Standing: its own place, the threat counts as behind, full speed.
        {"standing", true, {0, 0}, {200, 200}, true, {0, 0, 0}, {100, 0, 110}, 10.0f, {100, 0, 100}},
        // No box: the goal, at 0 with the threat ahead.
        {"goal", false, {0, 0}, {0, 0}, true, {0, 0, 5}, {100, 0, 110}, 0.0f, goal},
        // Turned left to (96.5, 103.5) outside the box, the sidestep 30 further left inside, no goal:
        // two steps back at half the speed.
        {"back", true, {60, 80}, {90, 120}, false, {0, 0, 5}, {105, 0, 110}, 5.0f, {100, 0, 98}},
        // The same with a goal, the step back outside the box: on to the goal.
        {"back outside", true, {60, 80}, {90, 120}, true, {0, 0, 5}, {105, 0, 110}, 0.0f, goal},
    };
    for (const Case& c : cases) {
        pathfinding.hasBox = c.box;
        pathfinding.low = c.low, pathfinding.high = c.high;
        Thing own = thing(Pos3(100, 0, 100), c.own, 0.5f, 80.0f, ai::ITSoldier);
        own.body->mTransform[8] = 0.0f, own.body->mTransform[10] = 1.0f;  // facing +z
        bot.setCurrentEquipment(own.handle);
        bot.setWaypoints(new ai::WPMoveTo(3.0f, 1, c.withGoal ? std::list<Pos3>{goal} : std::list<Pos3>{}, -1));
        auto* root = dynamic_cast<ai::BAPCombinerSerial*>(plan(generator, thing(c.threat, Vec3(0, 0, -5)), 2.0f));
        ASSERT_NE(root, nullptr) << c.name;
        ASSERT_EQ(root->getStatements().size(), 2u) << c.name;
        auto* pose = dynamic_cast<ai::BAPASoldierPose*>(root->getStatements().front());
        ASSERT_NE(pose, nullptr) << c.name;
        EXPECT_EQ(pose->getNormalPose(), ai::SPStanding);
        auto* move = dynamic_cast<ai::BAPAMoveToDirect*>(root->getStatements().back());
        ASSERT_NE(move, nullptr) << c.name;
        EXPECT_FALSE(move->getIsEmergencyMove());
        EXPECT_NEAR(move->getMaxSpeed(), c.speed, 1e-4f) << c.name;
        EXPECT_NEAR(move->getFirstPoint()->x, c.target.x, 1e-3f) << c.name;
        EXPECT_NEAR(move->getFirstPoint()->y, c.target.z, 1e-3f) << c.name;
        // A walk that may end at its point ends within twice the soldier's radius of it, never
        // where the soldier already stands.
        if (ai::BAPConPosition* there = stopOf(move->getBreakCondition()).second) {
            EXPECT_EQ(there->getRadiusSquared(), 1.0f) << c.name;
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

// With a goal and the step back inside the box: the soldier first sets off towards the goal, until
// it moves, then steps back. Moving (3, 4) with the threat on its left it turns left to (99.3, 105);
// the box (70, 95)-(99, 130) leaves that out but holds the sidestep (75.3, 123) and, facing +x, the
// point two steps behind (98, 100).
TEST_F(Avoiding, ASoldierWithAGoalSetsOffBeforeSteppingBack) {
    ai::BBPAvoidCollisionInfantery generator(7);
    pathfinding.low = Pos2(70, 95), pathfinding.high = Pos2(99, 130);
    Thing own = thing(Pos3(100, 0, 100), Vec3(3, 0, 4), 0.5f, 80.0f, ai::ITSoldier);
    own.body->mTransform[8] = 1.0f, own.body->mTransform[10] = 0.0f;
    bot.setCurrentEquipment(own.handle);
    const Pos3 goal(150, 0, 100);
    bot.setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
    auto* root = dynamic_cast<ai::BAPCombinerSerial*>(plan(generator, thing(Pos3(110, 0, 102), Vec3(-3, 0, -4)), 2.0f));
    ASSERT_TRUE(root != nullptr && root->getStatements().size() == 2u);
    EXPECT_NE(dynamic_cast<ai::BAPASoldierPose*>(root->getStatements().front()), nullptr);
    auto* both = dynamic_cast<ai::BAPCombinerSerial*>(root->getStatements().back());
    ASSERT_TRUE(both != nullptr && both->getStatements().size() == 2u);
    auto* setOff = dynamic_cast<ai::BAPAMoveToDirect*>(both->getStatements().front());
    ASSERT_NE(setOff, nullptr);
    EXPECT_EQ(setOff->getMaxSpeed(), 0.0f);
    EXPECT_EQ(setOff->getFirstPoint()->x, 150.0f);
    auto* moving = dynamic_cast<ai::BAPConNot*>(setOff->getBreakCondition());
    ASSERT_TRUE(moving != nullptr && moving->getConditions().size() == 1u);
    auto* speed = dynamic_cast<ai::BAPConObjectSpeed*>(moving->getConditions().front());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getHandle(), own.handle);
    auto* back = dynamic_cast<ai::BAPAMoveToDirect*>(both->getStatements().back());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getMaxSpeed(), 5.0f);
    EXPECT_NEAR(back->getFirstPoint()->x, 98.0f, 1e-4f);
    EXPECT_NEAR(back->getFirstPoint()->y, 100.0f, 1e-4f);
    auto* near = dynamic_cast<ai::BAPConPosition*>(back->getBreakCondition());
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->getRadiusSquared(), 1.0f);  // twice the soldier's radius 0.5
    EXPECT_EQ(capture.expressions(), "");
}

// Asked again while its walk runs, the soldier keeps the walk as long as it dodges the same
// threat, so that it is not set back to its pose and its turn at every decision; another threat
// gets a walk of its own.
TEST_F(Avoiding, ASoldierKeepsItsWalkWhileTheThreatIsTheSame) {
    ai::BBPAvoidCollisionInfantery generator(7);
    owner = &generator;
    Thing own = thing(Pos3(100, 0, 100), Vec3(0, 0, 1), 0.5f, 80.0f, ai::ITSoldier);
    bot.setCurrentEquipment(own.handle);
    const Thing jeep = thing(Pos3(100, 0, 110), Vec3(0, 0, -5)), other = thing(Pos3(90, 0, 110), Vec3(3, 0, -4));
    Vec3 contact(0, 0, 0), relative(0, 0, -6);
    const auto ask = [&](const Thing& threat) {
        generator.init(&bot, contact, threat.handle, relative, 1.5f);
        ai::BotScript* made = generator.createPlan(&bot);
        bot.setPlan(made);
        return made;
    };
    // Where the plan's walk leads (a fresh plan from the pool may take the old one's place).
    const auto target = [](ai::BotScript* made) {
        auto* root = dynamic_cast<ai::BAPCombinerSerial*>(made);
        auto* move = root != nullptr ? dynamic_cast<ai::BAPAMoveToDirect*>(root->getStatements().back()) : nullptr;
        return move != nullptr ? *move->getFirstPoint() : Pos2(-1, -1);
    };
    const Pos2 first = target(ask(jeep));
    // The walk north turned right, as far as the two radii to the side.
    EXPECT_NEAR(first.x, 101.5f, 1e-3f);
    EXPECT_NEAR(first.y, 101.5f, 1e-3f);
    // Now walking east: a fresh walk would be turned from there.
    own.motion->setPositionalSpeed(Vec3(4, 0, 0));
    const Pos2 kept = target(ask(jeep));
    EXPECT_EQ(kept.x, first.x);
    EXPECT_EQ(kept.y, first.y);
    const Pos2 fresh = target(ask(other));
    EXPECT_GT(std::hypot(fresh.x - first.x, fresh.y - first.y), 1.0f);
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace avoid_test
