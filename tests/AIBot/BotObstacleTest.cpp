// A bot's potential obstacles and the start points that lead it out of what it overlaps: a
// soldier bot of radius 0.5 at (100, 0, 100) among real AI objects of stand-in world objects, a
// clock, the path-finding set-up and a path-finding service with walled cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace {

namespace ai = vosk::qv::ai;
using ai::MapPos;
using vosk::zarn::Mat4;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using Path = ai::BotMain::Path;

class ObstacleClock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 0.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 0.0f;
};

class ObstacleSetup final : public ai::IAIPathfindingSetup {
public:
    float getPotentialObstacleMaxSpeed() const override { return maxSpeed; }
    float getPotentialObstacleMaxAge() const override { return maxAge; }
    float maxSpeed = 1.0f, maxAge = 10.0f;
};

// Every cell of the 1024 x 1024 map is passable but the walls; the nearest strategic position is
// the one the test sets.
class WalledService final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && walls.count({x, z}) == 0;
    }
    bool getNearStrategicPosition(int, const MapPos& from, MapPos& nearest) const override {
        asked = from;
        if (!hasNear) return false;
        nearest = near;
        return true;
    }
    std::set<std::pair<int, int>> walls;
    bool hasNear = false;
    MapPos near;
    mutable MapPos asked;
};

// Hands out the records the test placed under the bot, to each grid query in turn.
class BelowGrids final : public ai::IAIEnvironment {
public:
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const Pos3& position, float radius, int side,
                                bool unit, const ai::IAIInformationGridPredicate* predicate) const override {
        std::ostringstream call;
        call << side << (unit ? "u " : "o ");
        queries += call.str();
        asked = position;
        askedRadius = radius;
        for (const auto& [grid, handle] : objects)
            if (grid == call.str() && predicate->includeInformation(ai::informationManager->getInformation(handle)))
                results.push_back(handle);
    }
    std::vector<std::pair<std::string, unsigned>> objects;  // ("<side>u " or "<side>o ", handle)
    mutable std::string queries;
    mutable Pos3 asked;
    mutable float askedRadius = 0.0f;
};

// A stand-in world object; a part answers as a composite object, so its root is looked up.
// A part answers as a composite object; a vehicle (`control`) as a player-control object that an
// object spawner may hold.
class Standing final : public standin::ObjectStandIn, public korrin_test::PlayerControlStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<Standing*>(this);
        if (part && iid == vosk::zarn::world::IID_ICompositeObject) return static_cast<standin::ObjectStandIn*>(self);
        if (control && iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(self);
        if (control && iid == vosk::zarn::world::IID_IObject) return static_cast<standin::ObjectStandIn*>(self);
        return nullptr;
    }
    int getObjectSpawnerId() const override { return spawnerId; }
    bool getObjectSpawnerHolding() const override { return holding; }
    bool part = false;
    bool control = false;
    int spawnerId = -1;
    bool holding = false;
};

// A goal at a point with a radius, or none.
class GoalAt final : public ai::WaypointList {
public:
    GoalAt(Pos3 at, float radius, bool exists = true) : mAt(at), mRadius(radius), mExists(exists) {}
    float getUrgency(const Pos3&, ai::Bot*) override { return 0.0f; }
    bool getGoalPoint(Pos3& goal) override {
        if (mExists) goal = mAt;
        return mExists;
    }
    int getId() override { return 99; }
    float getWayPointRadius() const override { return mRadius; }

private:
    Pos3 mAt;
    float mRadius;
    bool mExists;
};

std::string listed(const std::vector<Pos3>& list) {
    std::ostringstream out;
    for (const Pos3& p : list) out << p.x << "/" << p.z << " ";
    return out.str();
}

struct BotObstacles : ::testing::Test {
    BotObstacles() {
        ai::informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        soldier.mRadius = 0.5f;
        place(soldier, Pos3(100.0f, 0.0f, 100.0f));
        soldierHandle = give(soldier, 1 << ai::ITSoldier, 2.0f);
        bot = std::make_unique<ai::BotMain>(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                            new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(soldierHandle);
    }
    ~BotObstacles() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
        vosk::zarn::world::objectManager = nullptr;
        manager->release();
    }
    // The spawner (a vehicle itself) holds the object it made, or lets it go.
    void hold(Standing& object, Standing& spawner, bool holding = true) {
        object.control = spawner.control = true;
        if (object.spawnerId < 0) object.spawnerId = manager->addObjectSpawner(&spawner);
        object.holding = holding;
    }
    // The object's side-1 handle: a physical AI object of the types, mobile (vehicle 0) with a
    // maximum speed when one is given, physical unless told otherwise.
    unsigned give(Standing& object, uint32_t types = 0, float maxSpeed = -1.0f, bool physical = true,
                  bool secondary = false) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->secondary = secondary;
        aiTemplate->types = types;
        aiTemplate->basicTemp = 1.0f;
        if (physical) aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (maxSpeed >= 0.0f) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->vehicleNumber = 0;
            mobile->maxSpeed = maxSpeed;
            aiTemplate->addPlugIn(mobile);
        }
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &object));
        object.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    static void place(Standing& object, const Pos3& at) { object.setAbsolutePosition(at); }
    static ai::AIObject* aiOf(Standing& object) { return static_cast<ai::AIObject*>(object.mAIObjectComp); }
    void update() {
        bool notFinished = false;
        bot->updatePathfinding(0.0, notFinished, nullptr);
    }
    std::list<unsigned> obstacles() const {
        std::list<unsigned> handles;
        bot->getPotentialObstacles(handles);
        return handles;
    }
    void clearFlags() {
        for (int i = 0; i < 4; ++i) bot->getPath(i).mFlags = 0;
    }
    bool flagged(int record) { return (bot->getPath(record).mFlags & Path::PFObstaclesChanged) != 0; }
    std::string start(bool expected = true) {
        std::vector<Pos3> list;
        EXPECT_EQ(bot->resolveAvoidStartingPoint(list), expected);
        return listed(list);
    }

    vosk::zarn::world::ObjectManager* manager = [] {
        auto* made = new vosk::zarn::world::ObjectManager();
        vosk::zarn::world::objectManager = made;
        return made;
    }();
    korrin_test::AssertCapture capture;
    ObstacleClock clock;
    ObstacleSetup setup;
    WalledService service;
    ai::InformationManager table;
    Standing soldier;
    unsigned soldierHandle = 0;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::unique_ptr<ai::BotMain> bot;
};

}  // namespace

namespace {

// ---- entering the set -------------------------------------------------------------------------

TEST_F(BotObstacles, WhatTheBotIsOnOrMeansToEnterIsNoObstacle) {
    Standing truck, seat, rock, ghost, own, spawner;
    place(truck, Pos3(110.0f, 0.0f, 100.0f));
    const unsigned truckHandle = give(truck);
    const unsigned rockHandle = give(rock);
    // A part of the bot's own world object.
    seat.part = true;
    seat.setParent(&soldier);
    const unsigned seatHandle = give(seat);
    const unsigned ghostHandle = give(ghost, 0, -1.0f, false);
    // An object held by the spawner that is the bot's current equipment.
    const unsigned spawnerHandle = give(spawner);
    const unsigned ownHandle = give(own);
    hold(own, spawner);
    struct Case {
        const char* what;
        unsigned handle;
        unsigned changeTarget;
        unsigned equipment;
        bool added;
    };
    const Case cases[] = {
        {"the change target", truckHandle, truckHandle, soldierHandle, false},
        {"the bot's own object", soldierHandle, 0xFFFFFFFFu, soldierHandle, false},
        {"a part under the bot's root", seatHandle, 0xFFFFFFFFu, soldierHandle, false},
        {"no physical plug-in", ghostHandle, 0xFFFFFFFFu, soldierHandle, false},
        {"no record", 0x7777u, 0xFFFFFFFFu, soldierHandle, false},
        {"held by the spawner the bot rides", ownHandle, 0xFFFFFFFFu, spawnerHandle, false},
        {"held by another spawner", ownHandle, 0xFFFFFFFFu, soldierHandle, true},
        {"another object", rockHandle, truckHandle, soldierHandle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bot->setChangeTarget(c.changeTarget);
        bot->setCurrentEquipment(c.equipment);
        clearFlags();
        EXPECT_EQ(bot->addPotentialObstacle(c.handle), c.added);
        EXPECT_EQ(flagged(0), c.added);
    }
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

TEST_F(BotObstacles, ThePartOfAVehicleTheBotMeansToEnterStandsForTheWholeVehicle) {
    Standing truck, seat, rock;
    place(truck, Pos3(104.0f, 0.0f, 100.0f));
    const unsigned truckHandle = give(truck);
    truck.addChild(&seat);
    const unsigned seatHandle = give(seat, 0, -1.0f, true, true);
    aiOf(truck)->init();
    ASSERT_EQ(aiOf(seat)->getPrimaryObject(), aiOf(truck));
    bot->setChangeTarget(seatHandle);
    EXPECT_FALSE(bot->addPotentialObstacle(truckHandle));
    // A part is reported, and goes the way of its vehicle.
    EXPECT_FALSE(bot->addPotentialObstacle(seatHandle));
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture),
              "info->isPrimary()|ObstacleInfo isn't a primary object;");
    EXPECT_TRUE(bot->addPotentialObstacle(give(rock)));
    EXPECT_EQ(obstacles().size(), 1u);
    truck.removeChild(&seat);
}

TEST_F(BotObstacles, ANewObstacleFlagsTheFirstThreeRoutesAndAddsItsCircles) {
    Standing rock;
    rock.mRadius = 2.0f;
    // Turned a quarter about the vertical and standing at (120, 3, 90).
    Mat4 m = Mat4::getIdentity();
    m[0] = 0.0f, m[2] = -1.0f, m[8] = 1.0f, m[10] = 0.0f;
    m[12] = 120.0f, m[13] = 3.0f, m[14] = 90.0f;
    rock.setAbsoluteTransformation(m);
    const unsigned handle = give(rock);
    clock.now = 4.0f;
    clearFlags();
    ASSERT_TRUE(bot->addPotentialObstacle(handle));
    EXPECT_TRUE(flagged(0) && flagged(1) && flagged(2));
    EXPECT_FALSE(flagged(3));
    ASSERT_EQ(bot->getAvoidObstacles().size(), 1u);
    EXPECT_EQ(bot->getAvoidObstacles().front().first.x, 120.0f);
    EXPECT_EQ(bot->getAvoidObstacles().front().first.y, 90.0f);
    EXPECT_EQ(bot->getAvoidObstacles().front().second, 2.5f);
    // A second add changes nothing: no flags, no circle, and the age counts from the first.
    clearFlags();
    clock.now = 9.0f;
    EXPECT_TRUE(bot->addPotentialObstacle(handle));
    EXPECT_FALSE(flagged(0));
    EXPECT_EQ(bot->getAvoidObstacles().size(), 1u);
    place(rock, Pos3(200.0f, 0.0f, 100.0f));  // the record keeps where it was seen first
    clock.now = 14.0f;                        // age 10, at the limit: kept
    update();
    EXPECT_EQ(obstacles().size(), 1u);
    clock.now = 14.5f;  // age 10.5 and 21.7 from the bot (limit 10.5): dropped
    update();
    EXPECT_TRUE(obstacles().empty());
    EXPECT_TRUE(bot->getAvoidObstacles().empty());
}

// ---- ageing -----------------------------------------------------------------------------------

TEST_F(BotObstacles, AnUpdateDropsFastObstaclesAndOldFarOnesAtTheirLimits) {
    // The bot's limit for old obstacles: 0.5 + 5 x 2.0 = 10.5; the speed limit 1.2 x 1.0.
    struct Case {
        const char* what;
        Vec3 speed;
        float distance;
        float age;
        bool kept;
    };
    const Case cases[] = {
        {"at the speed limit", Vec3(1.2f, 0.0f, 0.0f), 3.0f, 0.0f, true},
        {"faster", Vec3(1.21f, 0.0f, 0.0f), 3.0f, 0.0f, false},
        {"old, at the distance limit", Vec3(0.0f, 0.0f, 0.0f), 10.5f, 20.0f, true},
        {"old and farther", Vec3(0.0f, 0.0f, 0.0f), 10.6f, 20.0f, false},
        {"far, aged exactly to the limit", Vec3(0.0f, 0.0f, 0.0f), 50.0f, 10.0f, true},
        {"far and a little older", Vec3(0.0f, 0.0f, 0.0f), 50.0f, 10.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standing crate;
        vosk::zarn::world::PhysicsNode motion;
        motion.setPositionalSpeed(c.speed);
        crate.mPhysicsNodeComp = &motion;
        place(crate, Pos3(100.0f + c.distance, 0.0f, 100.0f));
        const unsigned handle = give(crate, 0, 5.0f);
        clock.now = 100.0f;
        ASSERT_TRUE(bot->addPotentialObstacle(handle));
        clock.now = 100.0f + c.age;
        clearFlags();
        update();
        EXPECT_EQ(obstacles().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(bot->getAvoidObstacles().size(), c.kept ? 1u : 0u);
        // Only the change target's leaving tells the routes.
        EXPECT_FALSE(flagged(0));
        bot->setChangeTarget(handle);
        update();
        EXPECT_TRUE(obstacles().empty());
        EXPECT_EQ(flagged(0), c.kept);
        bot->setChangeTarget(0xFFFFFFFFu);
        crate.mPhysicsNodeComp = nullptr;
    }
}

TEST_F(BotObstacles, TheSpawnerHoldingTheBotStaysAndCirclesFollowTheHandles) {
    Standing spawner, rock, gone;
    place(spawner, Pos3(400.0f, 0.0f, 400.0f));
    place(rock, Pos3(300.0f, 0.0f, 100.0f));
    const unsigned rockHandle = give(rock);
    const unsigned spawnerHandle = give(spawner);
    hold(soldier, spawner);
    ASSERT_TRUE(bot->addPotentialObstacle(spawnerHandle));
    ASSERT_TRUE(bot->addPotentialObstacle(rockHandle));
    // Far, old and the change target: the spawner stays, the rock goes.
    clock.now = 60.0f;
    bot->setChangeTarget(spawnerHandle);
    update();
    EXPECT_EQ(obstacles(), std::list<unsigned>{spawnerHandle});
    ASSERT_EQ(bot->getAvoidObstacles().size(), 1u);
    EXPECT_EQ(bot->getAvoidObstacles().front().first.x, 400.0f);
    // Once it lets go it is the change target like any other.
    hold(soldier, spawner, false);
    update();
    EXPECT_TRUE(obstacles().empty());
    // An empty set empties the circles.
    EXPECT_TRUE(bot->getAvoidObstacles().empty());
}

TEST_F(BotObstacles, AGoalInsideAnObstacleIsMarkedUnreachable) {
    Standing rock;
    rock.mRadius = 3.5f;  // circle 4.0
    place(rock, Pos3(120.0f, 0.0f, 100.0f));
    const unsigned handle = give(rock);
    struct Case {
        const char* what;
        Pos3 goal;
        float radius;
        bool exists;
        bool air;
        bool error;
    };
    const Case cases[] = {
        {"the goal disc inside", Pos3(121.0f, 0.0f, 100.0f), 2.0f, true, false, true},
        {"equal radii", Pos3(120.0f, 0.0f, 100.0f), 4.0f, true, false, false},
        {"a larger goal disc", Pos3(120.0f, 0.0f, 100.0f), 5.0f, true, false, false},
        {"reaching out of the circle", Pos3(122.5f, 0.0f, 100.0f), 2.0f, true, false, false},
        {"no goal point", Pos3(0.0f, 0.0f, 0.0f), 0.0f, false, false, true},
        {"an aircraft", Pos3(121.0f, 0.0f, 100.0f), 2.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standing body;
        place(body, Pos3(100.0f, 0.0f, 100.0f));
        body.mRadius = 0.5f;
        bot->setCurrentEquipment(give(body, (1u << ai::ITSoldier) | (c.air ? 1u << ai::ITAir : 0u), 2.0f));
        ASSERT_TRUE(bot->addPotentialObstacle(handle));
        bot->setWaypoints(new GoalAt(c.goal, c.radius, c.exists));
        bot->getWaypoints()->setWayPointError(true);  // each update starts afresh
        update();
        EXPECT_EQ(bot->getWaypoints()->getWayPointError(), c.error);
        bot->setChangeTarget(handle);
        update();
        bot->setChangeTarget(0xFFFFFFFFu);
    }
    // Without obstacles the update leaves the error as it is.
    ASSERT_TRUE(obstacles().empty());
    bot->getWaypoints()->setWayPointError(true);
    update();
    EXPECT_TRUE(bot->getWaypoints()->getWayPointError());
}

// ---- the two queries ----------------------------------------------------------------------------

TEST_F(BotObstacles, ABotIsObstructedAboveThreeThousandStuckSteps) {
    auto& detection = const_cast<ai::BotMain::ObstructionDetection&>(bot->getObstructionDetection());
    unsigned count = 0;
    detection.obstructionCount = 3000;
    EXPECT_FALSE(bot->isObstructed(count));
    EXPECT_EQ(count, 3000u);
    detection.obstructionCount = 3001;
    EXPECT_TRUE(bot->isObstructed(count));
    EXPECT_EQ(count, 3001u);
}

TEST_F(BotObstacles, TheObjectsBelowTheBotAreTheImmobileOnesOfItsSideAndTheNeutralSide) {
    BelowGrids grounds;
    Standing bunker, jeep, tower;
    const unsigned bunkerHandle = give(bunker), jeepHandle = give(jeep, 0, 10.0f), towerHandle = give(tower);
    grounds.objects = {{"0o ", towerHandle}, {"1u ", jeepHandle}, {"1o ", bunkerHandle}};
    ai::Bot::HandleList& below = bot->getObjectsPotentiallyBelowBot();
    EXPECT_EQ(grounds.queries, "1u 1o 0u 0o ");
    EXPECT_EQ(grounds.askedRadius, 0.5f);
    EXPECT_EQ(grounds.asked.x, 100.0f);
    EXPECT_EQ(below, (ai::Bot::HandleList{bunkerHandle, towerHandle}));
    // Nothing immobile below: the list is empty, the previous result gone.
    grounds.objects = {{"1u ", jeepHandle}};
    EXPECT_TRUE(bot->getObjectsPotentiallyBelowBot().empty());
    // A bot without its record reports it and finds nothing.
    bot->setCurrentEquipment(0xFFFFFFFFu);
    grounds.objects = {{"1o ", bunkerHandle}};
    EXPECT_TRUE(bot->getObjectsPotentiallyBelowBot().empty());
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "eqInfo|Info missing;");
}

// ---- the way out --------------------------------------------------------------------------------

TEST_F(BotObstacles, OnlyASoldierOverlappingAnObstacleIsLedOut) {
    // A bot that is no soldier, and one without obstacles: its position alone.
    EXPECT_EQ(start(), "100/100 ");
    Standing car, comrade, wall;
    place(car, Pos3(100.0f, 0.0f, 100.0f));
    car.mRadius = 1.0f;
    bot->setCurrentEquipment(give(car, 1u << ai::ITGround, 5.0f));
    place(wall, Pos3(101.0f, 0.0f, 100.0f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(wall)));
    EXPECT_EQ(start(), "100/100 ");
    // A soldier beside another soldier, and beside an object it only touches.
    bot->setCurrentEquipment(soldierHandle);
    Standing box;
    place(comrade, Pos3(100.5f, 0.0f, 100.0f));
    place(box, Pos3(98.0f, 0.0f, 100.0f));  // 2.0 away, radii 0.5 + 1.5
    box.mRadius = 1.5f;
    const unsigned comradeHandle = give(comrade, 1u << ai::ITSoldier, 2.0f);
    const unsigned boxHandle = give(box);
    bot->setChangeTarget(aiOf(wall)->getInformation(1));
    update();  // the wall leaves as the change target
    bot->setChangeTarget(0xFFFFFFFFu);
    ASSERT_TRUE(bot->addPotentialObstacle(comradeHandle));
    ASSERT_TRUE(bot->addPotentialObstacle(boxHandle));
    EXPECT_EQ(obstacles().size(), 2u);
    EXPECT_EQ(start(), "100/100 ");
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(capture), "");
}

TEST_F(BotObstacles, TheNearerOverlappingObstacleIsEscapedSidewaysOrAShipForwards) {
    // A crate 1 to the east (radius 1) and a barrel 1.5 to the north (radius 1.5) both overlap
    // the bot; the crate is nearer. Sideways is along the crate's x axis, towards the bot: the
    // sphere centre moves level with the point 2.5 (0.5 + 1 + 1) west of the crate.
    Standing crate, barrel;
    crate.mRadius = 1.0f;
    barrel.mRadius = 1.5f;
    place(crate, Pos3(101.0f, 0.0f, 100.0f));
    place(barrel, Pos3(100.0f, 0.0f, 98.5f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(barrel)));
    const unsigned crateHandle = give(crate);
    ASSERT_TRUE(bot->addPotentialObstacle(crateHandle));
    EXPECT_EQ(start(), "100/100 98.5/100 ");
    // A ship nearer still: along its heading (+z), level with the point 2.5 ahead of it.
    Standing ship;
    ship.mRadius = 1.0f;
    place(ship, Pos3(100.9f, 0.0f, 100.0f));  // nearer than the crate
    const unsigned shipHandle = give(ship, 1u << ai::ITNaval);
    ASSERT_TRUE(bot->addPotentialObstacle(shipHandle));
    EXPECT_EQ(start(), "100/100 100/102.5 ");
}

TEST_F(BotObstacles, AWallBesideTheBotSendsItOutOverTheObstaclesFront) {
    Standing crate;
    crate.mRadius = 1.0f;
    place(crate, Pos3(101.0f, 0.0f, 100.0f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(crate)));
    service.walls = {{99, 100}};
    EXPECT_EQ(start(), "100/100 100/102.5 ");
    // Walled in front as well: no way out.
    service.walls.insert({100, 101});
    EXPECT_EQ(start(false), "100/100 ");
}

TEST_F(BotObstacles, ABotOnAnInvalidPositionIsLedTowardsTheStrategicMap) {
    // The bot and its sideways escape point (98.5, 100) stand on walled cells.
    Standing crate;
    crate.mRadius = 1.0f;
    place(crate, Pos3(101.0f, 0.0f, 100.0f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(crate)));
    service.hasNear = true;
    struct Case {
        const char* what;
        std::set<std::pair<int, int>> walls;
        MapPos near;
        bool result;
        std::string points;
    };
    const Case cases[] = {
        {"a valid escape point needs no trace", {{100, 100}}, MapPos(0, 0, 0), true, "100/100 98.5/100 "},
        {"away from the obstacle: traced towards it",
         {{100, 100}, {98, 100}},
         MapPos(90, 0, 100),
         true,
         "100/100 98.5/100 97.5556/100 "},
        {"beyond the obstacle: round its side",
         {{100, 100}, {98, 100}},
         MapPos(110, 0, 100),
         true,
         "100/100 98.5/100 98.5/97.5 "},
        {"round its side and past it",
         {{100, 100}, {98, 100}, {98, 97}},
         MapPos(110, 0, 100),
         true,
         "100/100 98.5/100 98.5/97.5 103.5/97.5 103.5/97.5 "},
        {"too near the obstacle", {{100, 100}, {98, 100}}, MapPos(102, 0, 100), false, "100/100 98.5/100 "},
        {"no valid point on the way",
         {{100, 100}, {98, 100}, {97, 100}, {96, 100}},
         MapPos(96, 0, 100),
         false,
         "100/100 98.5/100 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.walls = c.walls;
        service.near = c.near;
        EXPECT_EQ(start(c.result), c.points);
    }
    EXPECT_EQ(service.asked.getX(), 98);  // asked at the moved sphere centre, truncated
    EXPECT_EQ(service.asked.getZ(), 100);
}

TEST_F(BotObstacles, AnObstacleFacingUpGivesNoWayOut) {
    Standing crate;
    crate.mRadius = 1.0f;
    Mat4 m = Mat4::getIdentity();
    m[5] = 0.0f, m[6] = -1.0f, m[9] = 1.0f, m[10] = 0.0f;  // its forward axis is the vertical
    m[12] = 101.0f, m[13] = 0.0f, m[14] = 100.0f;
    crate.setAbsoluteTransformation(m);
    ASSERT_TRUE(bot->addPotentialObstacle(give(crate)));
    EXPECT_EQ(start(false), "100/100 ");
}

}  // namespace
