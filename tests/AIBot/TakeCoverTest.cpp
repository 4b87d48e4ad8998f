// Taking cover and looking around: the vehicles', aircraft's and soldiers' take-cover ratings with
// their cover search, and the scout rating over the compass quadrants. Real AI objects and records
// on stand-in world objects (cover objects with a geometry box and real portal meshes); the
// environment offers the covers the test lists and answers lines of sight as the test sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/BAPIWMoveTo.h"
#include "AIBotActionPlan/BAPInfoWrapper.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPIWTakeCover.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotActionPlan/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BAPALookAtObject.h"
#include "AIBotActionPlan/BAPALookInDir.h"
#include "AIBotActionPlan/BAPFlowCWhile.h"
#include "AIBotActionPlan/BAPFlowCIf.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/BAPConPosition.h"
#include "AIBotActionPlan/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/BAPConLineOfFire.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConEndOfPath.h"
#include "AIBotActionPlan/BAPCombinerSerial.h"
#include "AIBotActionPlan/BAPCombinerParallel.h"
#include "AIBotActionPlan/BAPCConLookDeviation.h"
#include "AIBotActionPlan/BAPAMoveTo3d.h"
#include "AIBotActionPlan/BAPARoll3d.h"
#include "AIBotActionPlan/BAPASense.h"
#include "AIBotActionPlan/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BAPICScout.h"
#include "AIBotActionPlan/BAPIWScout.h"
#include "AIBotBehaviour/BBScout.h"
#include "AIBotBehaviour/BBTakeCover.h"
#include "AIBotBehaviour/BBTakeCover3d.h"
#include "AIBotBehaviour/BBTakeCoverInfantry.h"
#include "AIBotBehaviour/Compass.h"
#include "AIBotBehaviour/FireDanger.h"
#include "AIBotBehaviour/InfoDanger.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"
#include "AIBotBehaviourPattern/BBPTakeCover3d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "AIStrategic/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "TakeCoverStandIns.h"

namespace take_cover_test {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using zarn::Pos3;
using zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

// Every cell passable but the blocked ones (cells of one unit).
class Pathfinding final : public ai::IAIPathfinding {
public:
    bool isValidPosition(int, int x, int z, unsigned) const override { return blocked.count({x, z}) == 0; }
    std::set<std::pair<int, int>> blocked;
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
};

class Radio final : public ai::IAIRadio {
public:
    void sendMessage(vosk::qv::menu::RadioMessage, int, int, const Pos3&, float, bool) override {}
    float getMessageStrength(vosk::qv::menu::RadioMessage message, int) const override {
        return message == heard ? strength : 0.0f;
    }
    vosk::qv::menu::RadioMessage heard = vosk::qv::menu::RMLocalTakeCover;
    float strength = 0.0f;
};

class Main final : public ai::IAIMain {
public:
    bool getSAIEnable() const override { return enabled; }
    void updateAIObject(ai::IAIObject*) override {}
    ai::SAI* getSAI(int side) const override { return side == kSide ? commander.get() : nullptr; }
    bool enabled = false;
    std::unique_ptr<ai::SAI> commander{new ai::SAI(kSide, 8, 8, zarn::Vec2(0, 0), zarn::Vec2(100, 100))};
};

using take_cover_standins::Building;
using take_cover_standins::Environment;
using take_cover_standins::Traits;
using take_cover_standins::Thing;

// A bot of side 1 whose sightings, hearing, incoming fire, attackers, orders and quadrant inertia
// are what the test gives it.
class Soldier final : public ai::BotMain {
public:
    explicit Soldier(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory, nullptr, kSide,
                  nullptr, nullptr) {}
    ~Soldier() override {
        for (auto& [shot, shooter] : fire) delete shot;
        for (SpottedObject* s : seen) delete s;
        for (SoundEmittingObject* s : heard) delete s;
        for (auto& [h, shot] : attackers) delete shot;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return seen; }
    IncomingFire& getIncommingFire() override { return fire; }
    const std::list<SoundEmittingObject*>& getSoundEmittingEnemyObjects() const override { return heard; }
    const std::map<unsigned int, ai::FireObject*>* getAttackerMap() const override { return &attackers; }
    float getSensingQuadInertia(unsigned int q) const override { return q < 8 ? inertia[q] : 0.0f; }
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : seen)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    bool reachedEndOfPath() const override { return endOfPath; }
    bool endOfPath = false;
    void resetAllControls(bool movement, bool aim, bool actions) override {
        resets.push_back({movement, aim, actions});
        BotMain::resetAllControls(movement, aim, actions);
    }
    std::vector<std::vector<bool>> resets;
    bool isTakingOrders() override { return ordered; }
    bool isOrderedBehaviour(unsigned char) override { return ordered; }
    HandleList& getOrderList(unsigned char) override { return orderList; }
    bool isOrderedObject(unsigned int handle, ai::BotBehaviour*) override {
        return ordered && std::find(orderList.begin(), orderList.end(), handle) != orderList.end();
    }

    // A shot of strength s against infantry from the place at the time.
    ai::FireObject* shoot(const Pos3& from, float s, float time, bool direct = true, float decay = 0.0f) {
        const float strengths[6] = {s, 0, 0, 0, 0, 0};
        auto* shot = new ai::FireObject(from, Pos3(0, 0, 0), strengths, direct, time, decay);
        fire.emplace_back(shot, ai::kNoInformation);
        return shot;
    }
    SpottedObject* see(unsigned int h) {
        seen.push_back(new SpottedObject(h));
        return seen.back();
    }

    IncomingFire fire;
    std::list<SpottedObject*> seen;
    std::list<SoundEmittingObject*> heard;
    std::map<unsigned int, ai::FireObject*> attackers;
    float inertia[8] = {};
    bool ordered = false;
    HandleList orderList;
};

struct TakeCover : ::testing::Test, take_cover_standins::CoverWorld {
    TakeCover() {
        ai::informationManager = &table;
        settings.setMaxNBots(16);
        settings.setNBehaviours(11);
        areas.reset();
        // The settings make a radio for their bots: the test's own is heard instead.
        ai::IAIRadio::instance = &radio;
        ai::MapPos::setSizeInBits(10, 32, 10);
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        settings.setWorldMapSize(1024.0f, 1024.0f);
        coverList = &environment.covers;
    }
    ~TakeCover() override {
        bots.clear();
        releaseAll();
        ai::informationManager = nullptr;
    }
    TakeCover(const TakeCover&) = delete;
    TakeCover& operator=(const TakeCover&) = delete;

    Soldier& bot(const Pos3& at = Pos3(0, 0, 0), Traits traits = {}) {
        bots.push_back(std::make_unique<Soldier>(unsigned(bots.size())));
        Soldier& b = *bots.back();
        traits.control = true;
        b.setCurrentEquipment(handle(make(kSide, at, traits, clock.now)));
        return b;
    }

    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Environment environment;
    Pathfinding pathfinding;
    Radio radio;
    ai::AIStrategicObjectManager areas;
    std::vector<std::unique_ptr<Soldier>> bots;
};

float dc(float x) { return ai::DecleiningSlopeCurve::calculate(x); }

// ---- ground and sea vehicles ------------------------------------------------------------------

struct Vehicle : TakeCover {
    ai::BBPTakeCover* generator = new ai::BBPTakeCover(3);
    ai::BBTakeCover behaviour{3, 0, generator, {}, nullptr, nullptr};
};

TEST_F(Vehicle, NothingAroundStandsDownAndTheShortUpdateKeepsOnlyAnInitiatedRating) {
    Soldier& b = bot();
    generator->init(&b, Pos3(1, 0, 1), Pos3(2, 0, 2), ai::kNoInformation);
    EXPECT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    EXPECT_EQ(behaviour.calculateUrgency(&b, false, 1.0f), 0.0f);
}

// One shot of strength 0.5 from the north-west behind one cover object: the urgency is the
// curve of the shot's value times the one cover's 1.3, less 0.19, times the weight (the distance
// term is 1 at every distance); a shot not aimed at the bot counts 0.8, a decayed one less.
TEST_F(Vehicle, AShotRatesByItsDecayedValueAndTheCoverMultiplier) {
    struct Case {
        bool direct;
        float age, decay, value;
    } cases[] = {{true, 0, 0, 0.5f}, {false, 0, 0, 0.4f}, {true, 2, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Soldier& b = bot();
        environment.covers.clear();
        const unsigned int hut = cover(Pos3(3, 0, -3), 1.0f);
        b.shoot(Pos3(-20, 0, 20), 0.5f, clock.now - c.age, c.direct, c.decay);
        const float u = behaviour.calculateUrgency(&b, true, 2.0f);
        EXPECT_FLOAT_EQ(u, (dc(c.value * 1.3f) - 0.19f) * 2.0f);
        EXPECT_EQ(behaviour.getUrgency(&b), u);
        EXPECT_TRUE(generator->isInitiated(&b));
        EXPECT_EQ(behaviour.getObject(int(b.getBotId())), hut);
        EXPECT_TRUE(behaviour.hasChangedTarget(&b));
        auto* danger = behaviour.getDanger(int(b.getBotId()));
        ASSERT_NE(danger, nullptr);
        EXPECT_TRUE(danger->isFireObject());
        // The cover point lies beyond the hut from the shot; the danger is where it came from.
        const Pos3 point = generator->targets().getCoverPoint(int(b.getBotId()));
        EXPECT_GT(point.x, 3.0f + 1.0f);
        EXPECT_LT(point.z, -3.0f - 1.0f);
        EXPECT_FLOAT_EQ(generator->targets().getDangerPosition(int(b.getBotId())).x, -20.0f);
        // The same danger again is no new target.
        behaviour.calculateUrgency(&b, true, 2.0f);
        EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    }
}

TEST_F(Vehicle, EqualSectorsGiveTheLowerOnesSourceAndALowTotalIsStoredNegative) {
    Soldier& b = bot();
    cover(Pos3(0, 0, -5), 1.0f);
    b.shoot(Pos3(10, 0, -10), 0.005f, clock.now);  // sectors 2 and 5
    ai::FireObject* first = b.shoot(Pos3(-10, 0, 10), 0.005f, clock.now);  // sectors 0 and 4
    const float u = behaviour.calculateUrgency(&b, true, 1.0f);
    auto* danger = static_cast<ai::FireDanger*>(behaviour.getDanger(int(b.getBotId())));
    ASSERT_NE(danger, nullptr);
    EXPECT_EQ(danger->getFireObject(), first);
    EXPECT_LT(u, 0.0f);
    EXPECT_FLOAT_EQ(u, dc(0.01f * 1.3f) - 0.19f);
    EXPECT_EQ(behaviour.getUrgency(&b), u);
}

// An enemy counts by its strength over its distance, at least 5, halved inside the bot's own
// building; its seat adds its own strength over the same distance.
TEST_F(Vehicle, SpottedEnemiesCountByStrengthOverDistance) {
    struct Case {
        float distance;
        bool sameBuilding;
        float value;
    } cases[] = {{3, false, 2.0f / 5}, {20, false, 2.0f / 20}, {20, true, 2.0f / 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance + (c.sameBuilding ? 1000 : 0));
        Soldier& b = bot();
        environment.covers.clear();
        cover(Pos3(0, 0, -6), 1.0f);
        const unsigned int h = enemy(Pos3(0, 0, c.distance), 2.0f);
        b.see(h);
        if (c.sameBuilding) {
            Traits house;
            house.strength = -1.0f;
            zarn::world::IObject* building = thingOf(handle(make(0, Pos3(0, 0, 10), house)));
            thingOf(h)->passing.sector = building;
            thingOf(b.getCurrentEquipment())->passing.sector = building;
            refreshMobile(h);  // the side learns the enemy's sector at its record's refresh
        }
        EXPECT_FLOAT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), dc(c.value * 1.3f) - 0.19f);
        auto* danger = static_cast<ai::InfoDanger*>(behaviour.getDanger(int(b.getBotId())));
        ASSERT_NE(danger, nullptr);
        EXPECT_EQ(danger->getHandle(), h);
        EXPECT_EQ(generator->targets().getDangerHandle(int(b.getBotId())), h);
    }
}

// Covers are rated by value over distance times size; one with portals as if ten times nearer.
// The enemy's own building is never the cover, and without any usable cover the bot stands down
// keeping the new danger.
TEST_F(Vehicle, TheCoverSearch) {
    struct Case {
        float plainAt, doorAt;
        int chosen;  // 0 the plain cover, 1 the one with a door
    } cases[] = {{2, 19, 1}, {2, 21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doorAt);
        Soldier& b = bot();
        environment.covers.clear();
        const unsigned int plain = cover(Pos3(c.plainAt, 0, 0), 1.0f);
        Traits withDoor;
        withDoor.door = true;
        const unsigned int door = cover(Pos3(c.doorAt, 0, 0), 1.0f, withDoor);
        b.see(enemy(Pos3(-30, 0, 0), 1.0f));
        behaviour.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(behaviour.getObject(int(b.getBotId())), c.chosen == 0 ? plain : door);
    }

    Soldier& b = bot();
    environment.covers.clear();
    const unsigned int h = enemy(Pos3(-30, 0, 0), 1.0f);
    b.see(h);
    const unsigned int building = cover(Pos3(-32, 0, 0), 1.0f);
    thingOf(h)->passing.sector = thingOf(building);
    refreshMobile(h);
    EXPECT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    ASSERT_NE(behaviour.getDanger(int(b.getBotId())), nullptr);  // the new danger stays
    const unsigned int other = cover(Pos3(5, 0, 0), 1.0f);
    EXPECT_GT(behaviour.calculateUrgency(&b, true, 1.0f), -0.19f);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), other);
    behaviour.reset(&b);
    EXPECT_EQ(behaviour.getDanger(int(b.getBotId())), nullptr);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), ai::kNoInformation);
}

TEST_F(Vehicle, AGeneralOrderDoublesTheTotal) {
    Soldier& b = bot();
    cover(Pos3(0, 0, -5), 1.0f);
    b.shoot(Pos3(-10, 0, 10), 0.1f, clock.now);
    const float plain = behaviour.calculateUrgency(&b, true, 1.0f);
    b.ordered = true;
    b.getMemory()->setUrgencyFactor(2.0f);
    EXPECT_FLOAT_EQ(plain, dc(0.1f * 1.3f) - 0.19f);
    EXPECT_FLOAT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), dc(0.2f * 1.3f) - 0.19f);
}

TEST_F(Vehicle, AircraftSumTheirThreatByHowFarAheadTheEnemyIs) {
    auto* air = new ai::BBPTakeCover3d(4);
    ai::BBTakeCover3d aircraft(4, 0, air, {}, nullptr, nullptr);
    Traits plane;
    plane.types = 1 << ai::ITUnit | 1 << ai::ITAir;
    struct Case {
        Pos3 at;
        int types;
        float sum;
    } cases[] = {{Pos3(0, 0, 40), plane.types, 6.0f},  // straight ahead (the bot faces +z)
                 {Pos3(40, 0, 0), plane.types, 3.0f},
                 {Pos3(0, 0, -40), plane.types, 0.0f},
                 {Pos3(0, 0, 40), 1 << ai::ITUnit | 1 << ai::ITGround, 0.0f}};
    radio.heard = vosk::qv::menu::RMLocalCheckYourSix;
    radio.strength = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        Soldier& b = bot();
        Traits enemySpec;
        enemySpec.types = c.types;
        b.see(enemy(c.at, 3.0f, enemySpec));
        EXPECT_FLOAT_EQ(aircraft.calculateUrgency(&b, true, 2.0f), c.sum * 2.0f * 1.5f);
        EXPECT_EQ(air->isInitiated(&b), c.sum > 0.0f);
    }
    Soldier& quiet = bot();
    air->init(&quiet);
    EXPECT_EQ(aircraft.calculateUrgency(&quiet, true, 1.0f), 0.0f);
    EXPECT_FALSE(air->isInitiated(&quiet));
    EXPECT_EQ(capture.expressions(), "");
}

// ---- soldiers -----------------------------------------------------------------------------------

struct Infantry : TakeCover {
    ai::BBPTakeCoverInfantry* generator = new ai::BBPTakeCoverInfantry(5);
    ai::BBTakeCoverInfantry behaviour{5, 0, generator, {}, nullptr, nullptr};
    Main main;
    float rate(Soldier& b, float weight = 1.0f) { return behaviour.calculateUrgency(&b, true, weight); }
};

// The three sources, one at a time, 10 units east of the bot (the urgency's distance term is
// the curve of a tenth): fire of the last three seconds doubled when aimed at the bot; heard
// enemies by their strength over distance, within their last weapon's reach; spotted ones by
// their strength squared over distance, less while out of sight.
TEST_F(Infantry, TheSourcesAndTheirWeights) {
    const float s = ai::SCurve::calculate(0.5f);
    struct Case {
        const char* name;
        int kind;  // 0 fire, 1 heard, 2 spotted
        float age;
        bool direct;
        float weaponRange;
        float lostFor;  // spotted and out of sight this long, or seen (below 0)
        float total;
    } cases[] = {
        {"fresh fire", 0, 0, false, -1, -1, 0.4f},
        {"aimed fire", 0, 0, true, -1, -1, 0.8f},
        {"fire 1.5 s old", 0, 1.5f, false, -1, -1, 0.2f},
        {"fire 3 s old", 0, 3, true, -1, -1, 0.0f},
        {"heard", 1, 0, false, -1, -1, 0.4f},
        {"heard at half the reach", 1, 0, false, 20, -1, 0.4f * (1 - s)},
        {"heard beyond the reach", 1, 0, false, 10, -1, 0.0f},
        {"spotted", 2, 0, false, -1, -1, 1.6f},
        {"out of sight 15 s", 2, 0, false, -1, 15, 1.6f * 0.75f},
        {"out of sight 30 s", 2, 0, false, -1, 40, 1.6f * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier& b = bot();
        Traits traits;
        traits.weaponRange = c.weaponRange;
        const Pos3 at(10, 0, 0);
        if (c.kind == 0) b.shoot(at, 0.4f, clock.now - c.age, c.direct);
        if (c.kind == 1) b.heard.push_back(new ai::Bot::SoundEmittingObject(enemy(at, 4.0f, traits), at, true, clock.now));
        if (c.kind == 2) {
            ai::Bot::SpottedObject* seen = b.see(enemy(at, 4.0f, traits));
            seen->lost = c.lostFor >= 0.0f;
            seen->lostTime = clock.now - c.lostFor;
        }
        const float u = rate(b);
        EXPECT_NEAR(u, c.total > 0 ? dc(c.total) * dc(0.1f) : 0.0f, 1e-6f);
        EXPECT_EQ(generator->isInitiated(&b), c.total > 0);
    }
}

TEST_F(Infantry, AnEnemyThatCannotSeeTheBotOrTheSameDangerAndCoverKeepTheRating) {
    Soldier& b = bot();
    const unsigned int h = enemy(Pos3(0, 0, 30), 1.0f);
    b.see(h);
    cover(Pos3(0, 0, -5), 1.0f);
    const float u = rate(b, 1.0f);
    EXPECT_GT(u, 0.0f);
    EXPECT_EQ(environment.ignored, 2u);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), environment.covers.back());
    // Unchanged: the rating stays although the weight differs.
    EXPECT_EQ(rate(b, 0.5f), u);
    EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    environment.blocked = true;
    EXPECT_EQ(rate(b, 1.0f), 0.0f);
    EXPECT_TRUE(generator->isInitiated(&b));  // the generator keeps what it had
}

TEST_F(Infantry, InsideABuildingHalfTheUrgency) {
    Soldier& b = bot();
    b.see(enemy(Pos3(0, 0, 30), 1.0f));
    const float outside = rate(b);
    Soldier& in = bot();
    in.see(enemy(Pos3(0, 0, 30), 1.0f));
    Traits house;
    house.strength = -1.0f;
    thingOf(in.getCurrentEquipment())->passing.sector = thingOf(handle(make(0, Pos3(0, 0, 2), house)));
    EXPECT_FLOAT_EQ(rate(in), outside * 0.5f);
}

// Through a portal: the point a step inside the door; behind an object: beyond it from the
// danger; nothing on the danger's side within 60 degrees.
TEST_F(Infantry, TheCoverSearchGoesThroughADoorOrBehindTheObject) {
    Soldier& b = bot();
    Traits withDoor;
    withDoor.door = true;
    const unsigned int hut = cover(Pos3(0, 0, -10), 1.0f, withDoor);
    unsigned int found = ai::kNoInformation;
    Pos3 point(0, 0, 0);
    float dot = 0, multiplier = 0;
    ASSERT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_EQ(found, hut);
    // The door faces +z at z = -9: inside it is at z = -9.5.
    EXPECT_NEAR(point.x, 0.0f, 1e-5f);
    EXPECT_NEAR(point.z, -9.5f, 1e-5f);
    EXPECT_FLOAT_EQ(multiplier, 1.3f);

    environment.covers.clear();
    const unsigned int rock = cover(Pos3(4, 0, -4), 1.0f);
    ASSERT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_EQ(found, rock);
    EXPECT_LT(point.z, -5.0f);
    environment.covers = {cover(Pos3(0, 0, 10), 1.0f)};
    EXPECT_FALSE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, true, found, point, dot, multiplier, false));
}

TEST_F(Infantry, WithNoDangerAHostileAreaSendsTheBotToCoverAtAFifth) {
    Soldier& b = bot();
    main.enabled = true;
    auto area = std::make_unique<ai::AIStrategicArea>(7, Pos3(50, 0, 50), 100.0f);
    area->setStatus(kSide, ai::StatusMap::Hostile);
    areas.addStrategicArea(std::move(area));
    main.commander->setBotPositions(int(b.getBotId()), 7, 7);
    cover(Pos3(-5, 0, -5), 1.0f);
    EXPECT_FLOAT_EQ(rate(b, 0.3f), 0.2f);
    EXPECT_TRUE(generator->isInitiated(&b));
    EXPECT_FALSE(generator->targets().isDangerObject(int(b.getBotId())));
    areas.getStrategicArea(7)->setStatus(kSide, ai::StatusMap::Unknown);
    EXPECT_EQ(rate(b, 0.3f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    // A bot its commander has not placed is told once.
    main.commander->setBotPositions(int(b.getBotId()), 7, 3);
    rate(b);
    rate(b);
    const std::string out = capture.output();
    EXPECT_EQ(out.find("Bot not assigned to any strategicobject 3"), out.rfind("Bot not assigned"));
    EXPECT_NE(out.find("Bot not assigned to any strategicobject 3"), std::string::npos);
}

TEST(Quadrants, DirectionsAndLookDirections) {
    namespace compass = ai::compass;
    korrin_test::AssertCapture capture;
    struct Case {
        Vec3 v;
        bool normalise;
        int quadrant;
    } cases[] = {{Vec3(0.25881904f, 0, 0.9659258f), false, 0}, {Vec3(0.5f, 0, 0.8660254f), false, 4},
                 {Vec3(0, 0, -1), false, 1},  {Vec3(-0.5f, 0, -0.8660254f), false, 5},
                 {Vec3(3, 7, 0), true, 2},   {Vec3(0, 0, 0), true, 0}};
    for (const Case& c : cases) EXPECT_EQ(compass::closestQuadFromDirection(c.v, c.normalise), c.quadrant);
    EXPECT_EQ(compass::closestQuadFromDirection(Vec3(0, 1, 0), false), -1);
    EXPECT_NE(capture.output().find("Found no matching quad for direction 0/0/0"),
              std::string::npos);
    int a = 0, b = 0;
    compass::computeQuadrants(a, b, Vec3(1, 0, 1), Vec3(11, 0, 1));
    EXPECT_EQ(a * 10 + b, 24);
    compass::computeQuadrants(a, b, Vec3(0, 0, 0), Vec3(-3, 0, -10));
    EXPECT_EQ(a * 10 + b, 15);
    const Vec3 east = compass::getQuadRecommendedLookDirection(nullptr, 2);
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.z, 0.0f, 1e-6f);
    const Vec3 turned = compass::rotateVec3in2d(Vec3(1, 0, 0), 1.5707964f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-6f);
    const unsigned int sensing[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int q = 0; q < 8; ++q) EXPECT_EQ(compass::sensingQuadrant(q), sensing[q]);
}

// ---- looking around -----------------------------------------------------------------------------

struct Scouting : TakeCover {
    ai::BBPScoutInfantery* generator = new ai::BBPScoutInfantery(6);
    std::unique_ptr<ai::BBScout> behaviour = std::make_unique<ai::BBScout>(6, 0, generator, std::list<unsigned char>{},
                                                                           nullptr, nullptr);
    // The bot faces north (its camera's third axis): it looks east at what it rates.
    float rate(Soldier& b, float weight = 1.0f) { return behaviour->calculateUrgency(&b, true, weight); }
};

// One source due east (quadrants 2 and 4, so twice in the total), the need cleared by the first
// rating: the urgency is the curve of 0.1 of the total times 0.75.
TEST_F(Scouting, EachSourceCountsAsItsKindSays) {
    struct Case {
        const char* name;
        int kind;  // 0 shot, 1 heard, 2 out of sight, 3 attacker
        float since;
        float value;
    } cases[] = {
        {"decayed shot", 0, 0, 0.1f},
        {"heard now", 1, -1, 2.0f},
        {"quiet for 15 s", 1, 15, 1.0f},
        {"quiet for 60 s", 1, 60, 4.0f},
        {"out of sight 10 s at 100", 2, 10, 2.0f / 2 * 10},
        {"attacker", 3, 0, 0.05f * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier& b = bot();
        const Pos3 at(c.kind == 2 ? 100.0f : 10.0f, 0, 0);
        if (c.kind == 0) b.shoot(at, 0.05f, clock.now - 10, true, 1.0f);
        if (c.kind == 1)
            b.heard.push_back(new ai::Bot::SoundEmittingObject(enemy(at, 2.0f), at, c.since < 0, clock.now - c.since));
        if (c.kind == 2) {
            ai::Bot::SpottedObject* seen = b.see(enemy(at, 2.0f));
            seen->lost = true;
            seen->lostTime = clock.now - c.since;
        }
        if (c.kind == 3) {
            const float strengths[6] = {0.05f};
            b.attackers[enemy(at, 1.0f)] = new ai::FireObject(at, Pos3(0, 0, 0), strengths, true, clock.now, 0.0f);
        }
        const float weight = c.kind == 3 ? 1.0f : 0.75f;
        EXPECT_FLOAT_EQ(rate(b, 5.0f), dc(2 * c.value * 0.1f * weight));
        EXPECT_EQ(behaviour->getScoutNeed(int(b.getBotId())), 0.0f);
        EXPECT_EQ(b.getInvAttention(), 1.0f);
        const Vec3 looked = generator->getDirection(&b);
        EXPECT_NEAR(looked.x, 1.0f, 1e-6f);
        EXPECT_TRUE(generator->isInitiated(&b));
        // The marker stands at the source.
        EXPECT_FLOAT_EQ(behaviour->getMarker(int(b.getBotId()))->getPosition().x, at.x);
    }
}

TEST_F(Scouting, TheQuadrantKeepsTheLastOnATieAndLookingThereAlreadyGivesNothing) {
    Soldier& b = bot();
    b.shoot(Pos3(-10, 0, -1), 0.5f, clock.now);  // quadrants 3 and 5
    b.shoot(Pos3(-10, 0, 1), 0.5f, clock.now);   // quadrants 3 and 7
    EXPECT_GT(rate(b), 0.0f);
    EXPECT_EQ(behaviour->getLastQuadrant(int(b.getBotId())), 3);

    // The cheap path: not initiated, a rating falls to 0 with the target changed, then stays.
    generator->unInit(&b);
    EXPECT_EQ(behaviour->calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_TRUE(behaviour->hasChangedTarget(&b));
    EXPECT_EQ(behaviour->calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_FALSE(behaviour->hasChangedTarget(&b));

    // Every sum 0: the last quadrant stays, looked at within 22.5 degrees of its centre.
    for (auto& [shot, shooter] : b.fire) delete shot;
    b.fire.clear();
    rate(b);
    EXPECT_EQ(behaviour->getLastQuadrant(int(b.getBotId())), 3);
    EXPECT_FALSE(behaviour->hasChangedTarget(&b));
    EXPECT_TRUE(generator->isInitiated(&b));
    EXPECT_LT(generator->getDirection(&b).x, -0.92f);

    for (const float z : {30.0f, -30.0f}) {
        Soldier& ahead = bot();
        ahead.shoot(Pos3(0, 0, z), 0.5f, clock.now);
        EXPECT_EQ(rate(ahead), 0.0f);
        EXPECT_EQ(behaviour->getLastQuadrant(int(ahead.getBotId())), -1);
        EXPECT_TRUE(behaviour->hasChangedTarget(&ahead));
        EXPECT_FALSE(generator->isInitiated(&ahead));
    }
}

TEST_F(Scouting, MarkersAreRegisteredPerBotAndOnlyTheirOwnSlotsAreFreed) {
    const unsigned int first = behaviour->getObject(0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(table.getInformation(first), behaviour->getMarker(0));
    Soldier& b = bot();
    behaviour->reset(&b);
    EXPECT_EQ(behaviour->getObject(0), first);
    // A table made anew hands the marker's handle to another record: that one stays.
    ai::InformationManager fresh;
    ai::informationManager = &fresh;
    ai::InformationDummy other(Pos3(0.0f, 0.0f, 0.0f), 0, 0);
    const unsigned int reissued = fresh.registerInformation(&other);
    ASSERT_EQ(reissued, first);
    behaviour.reset();
    EXPECT_EQ(fresh.getInformation(reissued), &other);
    fresh.unregisterInformation(reissued);
    ai::informationManager = &table;
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the generators' preparation and plans ------------------------------------------------------

// ---- the soldier's plans of taking cover ---------------------------------------------------------

// The plan as a listing: each statement with what tells it apart, each condition under its owner.
std::string listCondition(ai::BAPCondition* c);
std::string listStatement(ai::BAPStatement* s, int depth);

std::string listConditions(const std::list<ai::BAPCondition*>& list) {
    std::string out;
    for (ai::BAPCondition* c : list) out += (out.empty() ? "" : ",") + listCondition(c);
    return out;
}

std::string listCondition(ai::BAPCondition* c) {
    std::ostringstream out;
    if (c == nullptr) return "null";
    if (dynamic_cast<ai::BAPConTrue*>(c)) return "True";
    if (dynamic_cast<ai::BAPConFalse*>(c)) return "False";
    if (dynamic_cast<ai::BAPConEndOfPath*>(c)) return "EndOfPath";
    if (auto* n = dynamic_cast<ai::BAPConNot*>(c)) return "Not(" + listConditions(n->getConditions()) + ")";
    if (auto* a = dynamic_cast<ai::BAPConAnd*>(c)) return "And(" + listConditions(a->getConditions()) + ")";
    if (auto* o = dynamic_cast<ai::BAPConOr*>(c)) return "Or(" + listConditions(o->getConditions()) + ")";
    if (auto* p = dynamic_cast<ai::BAPConPosition*>(c)) {
        if (p->isThreeDimensional())
            out << "Position3(" << p->getPoint().x << "/" << p->getPoint().y << "/" << p->getPoint().z << ","
                << p->getRadiusSquared() << ")";
        else
            out << "Position(" << p->getPoint().x << "/" << p->getPoint().z << "," << p->getRadiusSquared() << ")";
        return out.str();
    }
    if (auto* y = dynamic_cast<ai::BAPConObjectValidYawAiming*>(c)) {
        out << "ValidYaw(" << std::hex << y->getShooter() << std::dec << ",";
        if (y->getAimValid() != nullptr && y->getAimDirection() != nullptr)
            out << y->getAimValid()->value << "," << y->getAimDirection()->value.x << "/" << y->getAimDirection()->value.z;
        return out.str() + ")";
    }
    if (auto* d = dynamic_cast<ai::BAPCConLookDeviation*>(c)) {
        out << "LookDeviation(" << d->getCosine() << "," << d->isHorizontal() << ")";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPConLineOfFire*>(c)) {
        out << "LineOfFire(" << (l->hasPose() ? int(l->getPose()) : 0) << ")";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPConObjectLineOfFire*>(c)) {
        out << "ObjectLineOfFire(" << (l->hasPose() ? int(l->getPose()) : 0) << ")";
        return out.str();
    }
    return "?";
}

std::string listStatement(ai::BAPStatement* s, int depth) {
    std::ostringstream out;
    out << std::string(size_t(depth) * 2, ' ');
    if (s == nullptr) return out.str() + "null\n";
    const auto children = [&](const std::list<ai::BAPStatement*>& list) {
        std::string all;
        for (ai::BAPStatement* child : list) all += listStatement(child, depth + 1);
        return all;
    };
    if (auto* w = dynamic_cast<ai::BAPIWTakeCover*>(s)) {
        out << "TakeCover(" << (w->hasInfoHandle() ? "object" : "place") << ")\n";
        return out.str() + listStatement(w->getStatement(), depth + 1);
    }
    if (auto* w = dynamic_cast<ai::BAPIWScout*>(s)) {
        out << "Scout(" << w->getTargetDir().x << "/" << w->getTargetDir().y << "/" << w->getTargetDir().z << ")\n";
        return out.str() + listStatement(w->getStatement(), depth + 1);
    }
    if (dynamic_cast<ai::BAPICScout*>(s)) return out.str() + "Scouting\n";
    if (auto* a = dynamic_cast<ai::BAPASense*>(s)) {
        out << "Sense " << listCondition(a->getStartCondition()) << " " << listCondition(a->getAbortCondition()) << "\n";
        return out.str();
    }
    if (auto* t = dynamic_cast<ai::BAPATurnTowardsDirection*>(s)) {
        bool valid = false;
        const Vec3 d = t->getDirection(valid);
        out << "TurnTowards(" << d.x << "/" << d.z << "," << t->getAllowedDeviation() << ") "
            << listCondition(t->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* r = dynamic_cast<ai::BAPARoll3d*>(s)) {
        out << "Roll3d(" << r->getRollDirection() << "," << r->getRollAngle() << "," << r->getMaxSpeed() << ","
            << r->getMinAltitude() << ") " << listCondition(r->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* m = dynamic_cast<ai::BAPAMoveTo3d*>(s)) {
        const Pos3& p = *m->getFirstPoint();
        out << "MoveTo3d(" << p.x << "/" << p.y << "/" << p.z << "," << m->getMaxSpeed() << "," << m->getMaxArriveSpeed()
            << "," << m->getMinAltitude() << ") " << listCondition(m->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* p = dynamic_cast<ai::BAPCombinerParallel*>(s)) {
        out << (p->getWaitForAll() ? "Parallel\n" : "Parallel(any)\n");
        return out.str() + children(p->getStatements());
    }
    if (auto* c = dynamic_cast<ai::BAPCombiner*>(s)) {
        out << "Serial\n";
        return out.str() + children(c->getStatements());
    }
    if (auto* w = dynamic_cast<ai::BAPFlowCWhile*>(s)) {
        out << "While " << listCondition(w->getCondition()) << "\n";
        return out.str() + listStatement(w->getLoopStatement(), depth + 1);
    }
    if (auto* i = dynamic_cast<ai::BAPFlowCIf*>(s)) {
        out << "If " << listCondition(i->getCondition()) << "\n";
        return out.str() + listStatement(i->getTrueStatement(), depth + 1) + listStatement(i->getFalseStatement(), depth + 1);
    }
    if (auto* l = dynamic_cast<ai::BAPALookInDir*>(s)) {
        bool valid = false;
        const Vec3 d = l->getLookDirection(valid);
        out << "LookInDir(" << d.x << "/" << d.z << "," << l->getAllowedDeviation() << ") "
            << listCondition(l->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* l = dynamic_cast<ai::BAPALookAtObject*>(s)) {
        out << "LookAtObject(" << l->getAllowedDeviation() << ") " << listCondition(l->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* r = dynamic_cast<ai::BAPAResetControls*>(s)) {
        out << "Reset(" << r->resetMove() << r->resetLook() << r->resetTrigger() << ")\n";
        return out.str();
    }
    if (auto* p = dynamic_cast<ai::BAPASoldierPose*>(s)) {
        out << "Pose(" << int(p->getNormalPose()) << int(p->getIncommingFirePose()) << int(p->getDangerPose()) << ") "
            << listCondition(p->getRunCondition()) << " " << listCondition(p->getBreakCondition()) << "\n";
        return out.str();
    }
    if (auto* m = dynamic_cast<ai::BAPAMoveToFinding*>(s)) {
        out << "MoveToFinding(" << m->getCoordinate()->x << "/" << m->getCoordinate()->z << "," << m->getMaxSpeed() << ") "
            << listCondition(m->getBreakCondition()) << "\n";
        return out.str();
    }
    return out.str() + "?\n";
}

struct CoverPlans : Infantry {
    CoverPlans() {
        capture.clear();  // the commander's report: this world names no bot behaviours
        bots.clear();
        soldier = &bot(Pos3(100, 7, 100));
    }
    // A cover of the value with the portals given, each of the corners; none without.
    unsigned int portalCover(const Pos3& at, const std::vector<std::vector<Vec3>>& portals) {
        Traits traits;
        traits.portals = portals;
        return cover(at, 1.0f, traits);
    }
    ai::BotScript* plan() {
        ai::BotScript* made = generator->createPlan(soldier);
        if (made != nullptr) soldier->setPlan(made);
        return made;
    }
    ~CoverPlans() override {
        if (ai::BotScript* held = soldier->getPlan()) held->destroyByOwner(generator);
        soldier->setPlan(nullptr);
    }
    Soldier* soldier = nullptr;
};

// A doorway of width 4 in the wall z = +1 (normal +z) or z = -1 (normal -z), centred at x.
std::vector<Vec3> doorway(float x, float z) {
    if (z > 0) return {Vec3(x - 2, 0, z), Vec3(x - 2, 1.5f, z), Vec3(x + 2, 1.5f, z), Vec3(x + 2, 0, z)};
    return {Vec3(x + 2, 0, z), Vec3(x + 2, 1.5f, z), Vec3(x - 2, 1.5f, z), Vec3(x - 2, 0, z)};
}

// A take-cover plan is kept while its danger is the same and has moved less than 3 (a place) or 1
// (an object).
struct KeptCase {
    const char* name;
    float placeMove;  // a place danger moved by this much, or an object danger (below 0)
    float objectMove;
    bool kept;
};
constexpr KeptCase kKeptCases[] = {{"place moved 2.9", 2.9f, 0, true},
                                   {"place moved 3.0", 3.0f, 0, false},
                                   {"object moved 0.9", -1, 0.9f, true},
                                   {"object moved 1.0", -1, 1.0f, false}};

// The frame: the plan is kept while the danger is the same and has not moved; anything else, or a
// plan of another kind, is built anew; a danger or cover that has gone is handled as it says.
TEST_F(CoverPlans, ThePlanIsKeptOnlyForTheSameDanger) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    for (const KeptCase& c : kKeptCases) {
        SCOPED_TRACE(c.name);
        const unsigned int enemyHandle = enemy(Pos3(100, 7, 140), 1.0f);
        if (c.placeMove >= 0)
            generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
        else
            generator->init(soldier, enemyHandle, Pos3(100, 0, 88), hut);
        ai::BotScript* first = plan();
        ASSERT_NE(first, nullptr) << capture.output();
        if (c.placeMove >= 0) {
            generator->init(soldier, Pos3(100 + c.placeMove, 7, 140), Pos3(100, 0, 88), hut);
        } else {
            thingOf(enemyHandle)->setPosition(100 + c.objectMove, 7, 140);
            ai::informationOf(enemyHandle)->setTime(clock.now + 1.0f);  // the side sees where it went
        }
        // A kept plan stays the bot's; a rebuilt one is dropped from the bot first.
        ai::BotScript* second = generator->createPlan(soldier);
        EXPECT_EQ(soldier->getPlan() == first, c.kept);
        EXPECT_NE(second, nullptr);  // a rebuilt plan may take the old one's pool slot
        soldier->setPlan(second);
    }
    // Another object as the danger, the other kind of danger, a plan of another generator or of
    // another kind: each is dropped and a plan built anew.
    const auto rebuilds = [&] {
        ai::BotScript* made = generator->createPlan(soldier);
        EXPECT_EQ(soldier->getPlan(), nullptr);
        EXPECT_NE(made, nullptr);
        soldier->setPlan(made);
    };
    const unsigned int a = enemy(Pos3(100, 7, 140), 1.0f), b = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, a, Pos3(100, 0, 88), hut);
    rebuilds();
    generator->init(soldier, b, Pos3(100, 0, 88), hut);
    rebuilds();
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    rebuilds();
    const auto drop = [&] {
        soldier->getPlan()->destroyByOwner(generator);
        soldier->setPlan(nullptr);
    };
    drop();
    ai::BBPTakeCoverInfantry other(9);
    other.init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ai::BotScript* foreign = other.createPlan(soldier);
    ASSERT_NE(foreign, nullptr);
    foreign->switchOwner(&other, generator);  // the behaviour lends the bot's plan to its generator
    soldier->setPlan(foreign);
    rebuilds();
    drop();
    auto* moving = new ai::BAPIWMoveTo(Pos3(100, 7, 140), new ai::BAPAResetControls(true, true, true, 5), 5);
    moving->setOwner(generator);
    soldier->setPlan(moving);
    rebuilds();
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(CoverPlans, GoneDangersAndCoversAndMissingPlugIns) {
    // A vanished danger: not initiated, and the next request drops the plan without a word.
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ASSERT_NE(plan(), nullptr);
    generator->init(soldier, 0xFFFFFFFEu, Pos3(100, 0, 88), hut);
    EXPECT_FALSE(generator->isInitiated(soldier));
    EXPECT_EQ(generator->createPlan(soldier), nullptr);
    EXPECT_EQ(soldier->getPlan(), nullptr);
    // A cover record without its cover plug-in.
    Traits noCover;
    noCover.strength = -1.0f;
    noCover.mobile = false;
    const unsigned int box = handle(make(0, Pos3(100, 0, 90), noCover));
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), box);
    EXPECT_EQ(generator->createPlan(soldier), nullptr);
    EXPECT_NE(capture.output().find("No cover plugin"), std::string::npos);
    // A cover handle that does not resolve: the dip plan.
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), 0xFFFFFFFEu);
    ai::BotScript* dip = plan();
    ASSERT_NE(dip, nullptr);
    EXPECT_NE(listStatement(static_cast<ai::BAPStatement*>(dip), 0).find("Pose(333) True null"), std::string::npos);
}

// At a cover object with portals: the portal facing the danger (the lower index of equal ones, a
// danger on a portal's centre scoring 0), behind it and then aside to its extent on the danger's
// side; without portals the hiding point traced towards the object; the arrival radius.
TEST_F(CoverPlans, TheHidingSpotAtACoverObject) {
    const auto goalAt = [&](unsigned int cover, const Pos3& danger, const zarn::Pos2& hiding) {
        ai::Information* record = table.getInformation(cover);
        zarn::Pos2 goal(-1, -1);
        const bool found = ai::BBPTakeCoverInfantry::coverGoal(
            *record, *static_cast<ai::IPICover*>(record->getPlugIn(ai::IPTCover)), danger, hiding, 0, goal);
        EXPECT_TRUE(found);
        return goal;
    };
    // Two doorways in the wall facing +z, at x -4 and +4 of the cover at (100, 0, 100); cells 98 and
    // 99 of row 101 are blocked, so the side trace from doorway 0 stops at 97.
    const unsigned int twin = portalCover(Pos3(100, 0, 100), {doorway(-4, 1), doorway(4, 1)});
    pathfinding.blocked = {{98, 101}, {99, 101}};
    EXPECT_EQ(goalAt(twin, Pos3(100, 0, 1100), zarn::Pos2(0, 0)).x, 97.0f);  // equal scores: doorway 0
    pathfinding.blocked.clear();
    // A danger on the right of doorway 0's centre (+x of it) takes its right extent: 96 + 2 x 2;
    // one on the line through the centre its left: 96 - 4.
    EXPECT_EQ(goalAt(twin, Pos3(99, 0, 1100), zarn::Pos2(0, 0)).x, 100.0f);
    const unsigned int front = portalCover(Pos3(100, 0, 200), {doorway(-4, 1)});
    EXPECT_EQ(goalAt(front, Pos3(96, 0, 1100), zarn::Pos2(0, 0)).x, 92.0f);
    EXPECT_EQ(goalAt(front, Pos3(96, 0, 1100), zarn::Pos2(0, 0)).y, 201.0f);  // the centre is passable
    // The danger on doorway 1's centre: 0 there beats doorway 0 facing away.
    const unsigned int backAndFront = portalCover(Pos3(300, 0, 300), {doorway(-4, -1), doorway(4, 1)});
    EXPECT_EQ(goalAt(backAndFront, Pos3(304, 0.75f, 301), zarn::Pos2(0, 0)).y, 301.0f);
    // No portals: an impassable hiding point is the goal.
    const unsigned int plain = cover(Pos3(400, 0, 400), 1.0f);
    pathfinding.blocked = {{410, 410}};
    const zarn::Pos2 stuck = goalAt(plain, Pos3(400, 0, 500), zarn::Pos2(410.5f, 410.5f));
    EXPECT_EQ(stuck.x, 410.5f);
    EXPECT_EQ(stuck.y, 410.5f);
    for (const auto& [speed, radius] : {std::pair{3.9f, 4.0f}, std::pair{4.0f, 2.0f}, std::pair{8.0f, 4.0f}})
        EXPECT_EQ(ai::BBPTakeCoverInfantry::arrivalRadius(speed), radius);
}

// The plan at a cover object for a danger place: turn to it, run behind the hut while the pose
// follows fire and danger, take the highest pose it cannot see, watch it.
TEST_F(CoverPlans, ThePlanAtACoverObject) {
    const unsigned int hut = portalCover(Pos3(100, 0, 90), {});
    generator->init(soldier, Pos3(100, 7, 140), Pos3(100, 0, 88), hut);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(made->getCreatorId(), 5);
    const std::string listed = listStatement(static_cast<ai::BAPStatement*>(made), 0);
    // The goal: traced from the hiding point (100, 88) towards the hut's random point, whose cell
    // is passable: the hut's centre (the environment picks an object's place).
    EXPECT_EQ(listed,
              "TakeCover(place)\n"
              "  Serial\n"
              "    While Not(LookDeviation(-1,1))\n"
              "      LookInDir(0/40,12.5) False\n"
              "    Reset(101)\n"
              "    Parallel(any)\n"
              "      Pose(132) True False\n"
              "      MoveToFinding(100/90,6) Or(False,And(EndOfPath,Position(100/90,9)))\n"
              "    Reset(100)\n"
              "    Parallel(any)\n"
              "      If LineOfFire(1)\n"
              "        If LineOfFire(2)\n"
              "          Pose(333) True null\n"
              "          Pose(222) True null\n"
              "        Pose(111) True null\n"
              "    While Not(LineOfFire(0))\n"
              "      LookInDir(0/40,0.01) False\n");
    // The move ends only at the path's end within the radius.
    auto* serial = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* run = static_cast<ai::BAPCombinerParallel*>(*std::next(serial->getStatements().begin(), 2));
    ai::BAPCondition* arrive = static_cast<ai::BAPAMoveTo*>(run->getStatements().back())->getBreakCondition();
    struct Case {
        Pos3 at;
        bool end, ends;
    } cases[] = {{Pos3(100, 7, 100), true, false}, {Pos3(100, 7, 92), false, false}, {Pos3(100, 7, 92), true, true}};
    for (const Case& c : cases) {
        thingOf(soldier->getCurrentEquipment())->setPosition(c.at.x, c.at.y, c.at.z);
        soldier->endOfPath = c.end;
        EXPECT_EQ(arrive->evaluate(soldier), c.ends);
    }
}

// With a danger object both pose tests read the bot's sight of it: the same answer, so the soldier
// stands or lies, never crouches.
TEST_F(CoverPlans, WithADangerObjectThePoseTestsAgree) {
    const unsigned int hut = portalCover(Pos3(100, 0, 90), {});
    const unsigned int h = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, h, Pos3(100, 0, 88), hut);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr);
    const std::string listed = listStatement(static_cast<ai::BAPStatement*>(made), 0);
    EXPECT_NE(listed.find("While Not(LookDeviation(-1,1))\n      LookAtObject(0.218166) False"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("If ObjectLineOfFire(1)\n        If ObjectLineOfFire(2)"), std::string::npos) << listed;
    auto* serial = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* take = static_cast<ai::BAPCombinerParallel*>(*std::next(serial->getStatements().begin(), 4));
    auto* standing = static_cast<ai::BAPFlowCIf*>(take->getStatements().front());
    ai::BAPCondition* crouching = static_cast<ai::BAPFlowCIf*>(standing->getTrueStatement())->getCondition();
    for (const bool seen : {false, true}) {
        if (seen) soldier->see(h);
        EXPECT_EQ(standing->getCondition()->evaluate(soldier), seen);
        EXPECT_EQ(crouching->evaluate(soldier), seen);
    }
}

// The dip: the box on the far side from the danger, clamped to the map, and its lowest passable
// point below the ground under the soldier.
TEST_F(CoverPlans, TheLowestGroundOnTheFarSide) {
    struct Case {
        Pos3 soldier, danger;
        int xmin, xmax, zmin, zmax;
    } cases[] = {
        {Pos3(200.7f, 5, 300.2f), Pos3(260, 5, 300.2f), 100, 200, 250, 350},
        {Pos3(200.7f, 5, 300.2f), Pos3(140, 5, 300.2f), 200, 300, 250, 350},
        {Pos3(30.5f, 5, 10.2f), Pos3(30.5f, 5, 60), 0, 80, 0, 10},
        {Pos3(200, 5, 300), Pos3(210, 5, 310), 150, 250, 200, 300},  // a diagonal counts as along z
        {Pos3(200, 5, 300), Pos3(200, 5, 300), 150, 250, 200, 300},  // no direction: along z, dz 0
        {Pos3(1000, 5, 1000), Pos3(1000, 5, 900), 950, 1024, 1000, 1024},
    };
    for (const Case& c : cases) {
        ai::BBPTakeCoverInfantry::DipBox box;
        ASSERT_TRUE(ai::BBPTakeCoverInfantry::dipBox(c.soldier, c.danger, box));
        EXPECT_EQ(box.xmin, c.xmin);
        EXPECT_EQ(box.xmax, c.xmax);
        EXPECT_EQ(box.zmin, c.zmin);
        EXPECT_EQ(box.zmax, c.zmax);
    }
    ai::BBPTakeCoverInfantry::DipBox box;
    EXPECT_FALSE(ai::BBPTakeCoverInfantry::dipBox(Pos3(std::nanf(""), 5, 300), Pos3(0, 5, 0), box));
    EXPECT_FALSE(ai::BBPTakeCoverInfantry::dipBox(Pos3(3.0e9f, 5, 300), Pos3(0, 5, 0), box));
    const Pos3 nowhere = ai::BBPTakeCoverInfantry::dipGoal(Pos3(std::nanf(""), 5, 300), Pos3(0, 5, 0), 0);
    EXPECT_TRUE(std::isnan(nowhere.x));

    // Flat ground keeps the soldier where he is; of two equal dips the first scanned wins.
    environment.height = [](float, float) { return 10.0f; };
    const Pos3 at(200.7f, 10, 300.2f);
    const Pos3 flat = ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0);
    EXPECT_EQ(flat.x, at.x);
    EXPECT_EQ(flat.z, at.z);
    environment.height = [](float x, float z) { return (x == 148 || x == 152) && z == 262 ? 6.0f : 10.0f; };
    const Pos3 dip = ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0);
    EXPECT_EQ(dip.x, 148.0f);
    EXPECT_EQ(dip.y, 6.0f);
    EXPECT_EQ(dip.z, 262.0f);
    // An impassable dip does not count.
    pathfinding.blocked = {{148, 262}};
    EXPECT_EQ(ai::BBPTakeCoverInfantry::dipGoal(at, Pos3(260, 10, 300.2f), 0).x, 152.0f);
}

TEST_F(CoverPlans, ThePlanInADip) {
    environment.height = [](float x, float z) { return x == 58 && z == 52 ? 3.0f : 7.0f; };
    const unsigned int h = enemy(Pos3(100, 7, 140), 1.0f);
    generator->init(soldier, h, Pos3(100, 0, 88), ai::kNoInformation);
    ai::BotScript* made = plan();
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(listStatement(static_cast<ai::BAPStatement*>(made), 0),
              "TakeCover(object)\n"
              "  Serial\n"
              "    While Not(LookDeviation(-1,1))\n"
              "      LookAtObject(0.218166) False\n"
              "    Pose(333) True null\n"
              "    MoveToFinding(58/52,6) Position3(58/3/52,16)\n"
              "    Reset(100)\n"
              "    Pose(333) True null\n"
              "    While True\n"
              "      LookAtObject(0.01) False\n");
}

// The conditions the plans watch with: the line from the soldier's eye (his own object left out,
// spheres below the full level of detail), the end of the path, the view's deviation from a look.
TEST_F(CoverPlans, TheLineOfFireTheEndOfThePathAndTheLookDeviation) {
    ai::BAPConLineOfFire standing(Pos3(100, 7, 140), false, ai::SPStanding);
    EXPECT_TRUE(standing.evaluate(soldier));
    EXPECT_EQ(environment.ignored, 1u);
    EXPECT_FALSE(environment.spheres);
    EXPECT_EQ(environment.from.z, 100.0f);  // the eye of an object that is no soldier: its origin
    soldier->setLodLevel(ai::BLLMedium);
    environment.blocked = true;
    EXPECT_FALSE(standing.evaluate(soldier));
    EXPECT_TRUE(environment.spheres);
    environment.blocked = false;
    // Without a pose the eye is the player's camera, and a bot without a player has none.
    EXPECT_FALSE(ai::BAPConLineOfFire(Pos3(100, 7, 140), false).evaluate(soldier));
    Soldier& nobody = bot();
    nobody.setCurrentEquipment(0xFFFFFFFEu);
    EXPECT_FALSE(standing.evaluate(&nobody));
    ai::BAPConEndOfPath end;
    EXPECT_FALSE(end.evaluate(soldier));
    soldier->endOfPath = true;
    EXPECT_TRUE(end.evaluate(soldier));
    auto* look = new ai::BAPALookInDir(Vec3(0, 0, 1), 0.1f, nullptr, 0, 5);
    look->setOwner(generator);
    ai::BAPCConLookDeviation deviation(look, 716.1972f, true);
    EXPECT_FLOAT_EQ(deviation.getCosine(), -1.0f);
    EXPECT_FALSE(deviation.evaluate(soldier));  // no player
    EXPECT_FLOAT_EQ(ai::BAPCConLookDeviation(look, 0.5235988f, false).getCosine(), 0.8660254f);
    EXPECT_FLOAT_EQ(ai::BAPCConLookDeviation(look, -0.5f, false).getCosine(), 1.0f) << "a negative angle: exactly on";
    EXPECT_EQ(deviation.getConditionType(), 0);
    EXPECT_NE(dynamic_cast<ai::BAPConnectedCondition*>(&deviation), nullptr);
    look->destroyByOwner(generator);
}

// ---- the vehicles' cover, the aircraft's evasion and scouting ----------------------------------

// Bots in vehicles of their own making: the vehicle's templates are the test's to set, and every
// plan a bot holds at the end is destroyed by the generator that made it.
struct CoverAndScoutPlans : TakeCover {
    ~CoverAndScoutPlans() override {
        for (auto& [b, owner] : holders)
            if (ai::BotScript* held = b->getPlan()) {
                held->destroyByOwner(owner);
                b->setPlan(nullptr);
            }
    }
    // A bot in a vehicle at the place facing the direction (x, z), of the top speed and turn
    // radius, with control information (drive throttle on input 31) unless told otherwise.
    Soldier& driver(const Pos3& at, float maxSpeed, const Vec3& facing = Vec3(0, 0, 1), bool control = true,
                    bool mobile = true) {
        Soldier& b = bot();
        Traits traits;
        traits.control = control;
        traits.mobile = mobile;
        ai::AIObject* vehicle = make(kSide, at, traits, clock.now);
        b.setCurrentEquipment(handle(vehicle));
        zarn::Mat4 m = zarn::Mat4::getIdentity();
        const Vec3 right(facing.z, 0, -facing.x);
        m[0] = right.x, m[2] = right.z, m[8] = facing.x, m[10] = facing.z;
        m[12] = at.x, m[13] = at.y, m[14] = at.z;
        static_cast<Thing*>(vehicle->getObject())->setAbsoluteTransformation(m);
        if (auto* t = mobileOf(b)) t->maxSpeed = maxSpeed;
        if (auto* c = controlOf(b)) c->driveThrottleControl = 31;
        return b;
    }
    ai::AITemplateMobile* mobileOf(Soldier& b) {
        return dynamic_cast<ai::AITemplateMobile*>(objectOf(b)->getTemplate()->getPlugIn(ai::AOKMobile));
    }
    ai::AITemplateControlInfo* controlOf(Soldier& b) {
        return dynamic_cast<ai::AITemplateControlInfo*>(objectOf(b)->getTemplate()->getPlugIn(ai::AOKControlInfo));
    }
    ai::AIObject* objectOf(Soldier& b) { return table.getInformation(b.getCurrentEquipment())->getAIObject(); }
    // The generator's plan for the bot, held by the bot.
    ai::BotScript* plan(ai::PlanGenerator& generator, Soldier& b) {
        ai::BotScript* made = generator.createPlan(&b);
        b.setPlan(made);
        holders.emplace_back(&b, &generator);
        return made;
    }
    static std::string listed(ai::BotScript* made) { return listStatement(static_cast<ai::BAPStatement*>(made), 0); }
    std::vector<std::pair<Soldier*, ai::PlanGenerator*>> holders;
    ai::BBPTakeCover vehicleCover{3};
    ai::BBPTakeCover3d evasion{4};
    ai::BBPScout scout{7};
    ai::BBPScoutInfantery soldierScout{8};
};

// The drive into cover: the last passable point from the hiding point towards the cover object
// (here its place), reached within 4 below a top speed of 4 and half of it above, while the
// vehicle watches the danger.
TEST_F(CoverAndScoutPlans, TheVehicleDrivesToTheLastPassablePointTowardsTheCover) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    struct Case {
        float speed;
        std::set<std::pair<int, int>> blocked;
        const char* move;
    } cases[] = {
        {2, {}, "MoveToFinding(100/90,2) And(EndOfPath,Position(100/90,16))"},
        {3.9f, {}, "MoveToFinding(100/90,3.9) And(EndOfPath,Position(100/90,16))"},
        {4, {}, "MoveToFinding(100/90,4) And(EndOfPath,Position(100/90,4))"},
        {10, {{100, 86}}, "MoveToFinding(100/85,10) And(EndOfPath,Position(100/85,25))"},  // the last before the block
        {10, {{100, 70}}, "MoveToFinding(100.5/70.5,10) And(EndOfPath,Position(100.5/70.5,25))"},  // hiding point blocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        pathfinding.blocked = c.blocked;
        Soldier& b = driver(Pos3(100, 0, 60), c.speed);
        vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100.5f, 0, 70.5f), hut);
        ai::BotScript* made = plan(vehicleCover, b);
        ASSERT_NE(made, nullptr) << capture.output();
        EXPECT_EQ(made->getCreatorId(), 3);
        EXPECT_EQ(listed(made),
                  "TakeCover(place)\n"
                  "  Serial\n"
                  "    Reset(100)\n"
                  "    Parallel(any)\n"
                  "      " + std::string(c.move) + "\n"
                  "      LookInDir(30/-20,0.314) False\n");
    }
    // An object as the danger is watched as it moves; the drive takes the throttle's mask widened
    // with its sign.
    pathfinding.blocked.clear();
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    vehicleCover.init(&b, enemy(Pos3(130, 2, 40), 1.0f), Pos3(100.5f, 0, 70.5f), hut);
    ai::BotScript* made = plan(vehicleCover, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listed(made),
              "TakeCover(object)\n"
              "  Serial\n"
              "    Reset(100)\n"
              "    Parallel(any)\n"
              "      MoveToFinding(100/90,10) And(EndOfPath,Position(100/90,25))\n"
              "      LookAtObject(0.314) False\n");
    auto* serial = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* run = static_cast<ai::BAPCombiner*>(serial->getStatements().back());
    EXPECT_EQ(run->getStatements().front()->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(CoverAndScoutPlans, TheVehiclesCoverPlanIsKeptForTheSameDangerOnly) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    for (const KeptCase& c : kKeptCases) {
        SCOPED_TRACE(c.name);
        Soldier& b = driver(Pos3(100, 0, 60), 10);
        const unsigned int danger = enemy(Pos3(130, 2, 40), 1.0f);
        if (c.placeMove >= 0)
            vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
        else
            vehicleCover.init(&b, danger, Pos3(100, 0, 70), hut);
        ai::BotScript* first = plan(vehicleCover, b);
        ASSERT_NE(first, nullptr);
        if (c.placeMove >= 0)
            vehicleCover.init(&b, Pos3(130 + c.placeMove, 2, 40), Pos3(100, 0, 70), hut);
        else
        {
            thingOf(danger)->setPosition(130 + c.objectMove, 2, 40);
            ai::informationOf(danger)->setTime(clock.now + 1.0f);  // the side sees where it went
        }
        // A kept plan stays the bot's; a rebuilt one is dropped from the bot first (its successor may
        // take the same pool slot, so the pointers alone tell nothing).
        ai::BotScript* second = vehicleCover.createPlan(&b);
        EXPECT_EQ(b.getPlan() == first, c.kept);
        EXPECT_NE(second, nullptr);
        b.setPlan(second);
    }
    // Another generator's plan, lent to this one as the behaviour lends it, is replaced.
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    ai::BBPTakeCover other(9);
    other.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    ai::BotScript* foreign = other.createPlan(&b);
    ASSERT_NE(foreign, nullptr);
    foreign->switchOwner(&other, &vehicleCover);
    b.setPlan(foreign);
    ai::BotScript* own = vehicleCover.createPlan(&b);
    EXPECT_EQ(b.getPlan(), nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getCreatorId(), 3);
    b.setPlan(own);
    EXPECT_EQ(capture.expressions(), "");
}

// What the vehicle needs and may lack; only a cover object without its cover plug-in still gives a
// plan (from its place). A danger gone at `init` leaves the bot not initiated.
TEST_F(CoverAndScoutPlans, WhatTheVehiclesCoverPlanNeeds) {
    const unsigned int hut = cover(Pos3(100, 0, 90), 1.0f);
    Traits bare;
    bare.strength = -1.0f;
    bare.mobile = false;
    const unsigned int box = handle(make(0, Pos3(100, 0, 90), bare));
    struct Case {
        const char* says;
        bool control, mobile, plugInCover;
        bool built;
    } cases[] = {{"No control info in ", false, true, true, false},
                 {"No mobile", true, false, true, false},
                 {"No cover info", true, true, true, false},
                 {"No cover plugin", true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const size_t mark = capture.output().size();
        Soldier& b = driver(Pos3(100, 0, 60), 10, Vec3(0, 0, 1), c.control, c.mobile);
        const unsigned int target = std::string(c.says) == "No cover info" ? ai::kNoInformation : c.plugInCover ? hut : box;
        vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), target);
        EXPECT_EQ(plan(vehicleCover, b) != nullptr, c.built);
        EXPECT_NE(capture.output().find(std::string("\nSTREAM_DEBUG: ") + c.says, mark), std::string::npos) << capture.output();
    }
    // A danger object gone when it is given: not initiated, and the next request says so, drops
    // the bot's plan and gives none.
    Soldier& b = driver(Pos3(100, 0, 60), 10);
    vehicleCover.init(&b, Pos3(130, 2, 40), Pos3(100, 0, 70), hut);
    ASSERT_NE(plan(vehicleCover, b), nullptr);
    vehicleCover.init(&b, 0xFFFFFFFEu, Pos3(100, 0, 70), hut);
    EXPECT_FALSE(vehicleCover.isInitiated(&b));
    const size_t mark = capture.output().size();
    EXPECT_EQ(vehicleCover.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.output().substr(mark), "\nSTREAM_DEBUG: Is not initiated");
}

// The aircraft's evasion: the side of the first draw of the start seed (0.40052795) along the
// normal (fz, -fx) of its facing, two turn radii at its height, arrived within a quarter of its top
// speed; a draw of 0.5 keeps the normal, one above turns it round.
TEST_F(CoverAndScoutPlans, TheAircraftRollsAwayToADrawnSideAndFliesTwoTurnRadiiThatWay) {
    Soldier& b = driver(Pos3(200, 300, 400), 40, Vec3(1, 0, 0));
    mobileOf(b)->turnRadius = 50;
    evasion.init(&b);
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    ai::BotScript* made = plan(evasion, b);
    ASSERT_NE(made, nullptr) << capture.output();
    EXPECT_EQ(listed(made),
              "Serial\n"
              "  Reset(011)\n"
              "  Roll3d(0,4.71239,40,100) False\n"
              "  MoveTo3d(200/300/300,40,40,100) Position3(200/300/300,100)\n");
    auto* serial = static_cast<ai::BAPCombiner*>(made);
    auto* roll = static_cast<ai::BAPARoll3d*>(*std::next(serial->getStatements().begin()));
    EXPECT_EQ(roll->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(serial->getStatements().back()->getControls(), 0xFFFFFFFF80100000ull);
    EXPECT_EQ(roll->getOriginalDof().x, 1.0f);
    EXPECT_EQ(roll->getOriginalRight().z, -1.0f);
    EXPECT_EQ(roll->getOriginalUp().y, 1.0f);
    // Its own plan goes on whatever it holds; a bot not prepared loses it without a word.
    EXPECT_EQ(plan(evasion, b), made);
    evasion.unInit(&b);
    const size_t mark = capture.output().size();
    EXPECT_EQ(evasion.createPlan(&b), nullptr);
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.output().size(), mark);
    struct Side {
        float draw;
        float x, z;
        int direction;
    } sides[] = {{0.40052795f, 0, -1, 0}, {0.5f, 0, -1, 0}, {0.50001f, 0, 1, 1}, {1.0f, 0, 1, 1}};
    for (const Side& c : sides) {
        const auto side = ai::BBPTakeCover3d::evasionSide(Vec3(1, 0, 0), c.draw);
        EXPECT_EQ(side.side.x, c.x);
        EXPECT_EQ(side.side.y, c.z);
        EXPECT_EQ(side.rollDirection, c.direction);
    }
    // A bot that flies nothing known gets no plan.
    Soldier& lost = bot();
    lost.setCurrentEquipment(0xFFFFFFFEu);
    evasion.init(&lost);
    EXPECT_EQ(plan(evasion, lost), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: No info"), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

// The scouting direction is kept normalised, zero as zero; a running scouting plan stays while
// its direction's dot product with the one given is above 0.95; the vehicle's move and trigger are
// released on every request, also when the plan stays.
TEST_F(CoverAndScoutPlans, ScoutingKeepsItsPlanForANearlyEqualDirection) {
    Soldier& b = driver(Pos3(10, 0, 10), 5);
    scout.init(Vec3(0, 0, 5), &b);
    EXPECT_EQ(scout.getDirection(&b), Vec3(0, 0, 1));
    ASSERT_NE(plan(scout, b), nullptr);
    // Whether the bot kept its plan: a rebuild drops it first (the new plan may take the old one's
    // pool slot, so the pointers alone tell nothing).
    const auto kept = [&] {
        ai::BotScript* made = scout.createPlan(&b);
        const bool stayed = b.getPlan() != nullptr;
        EXPECT_NE(made, nullptr);
        b.setPlan(made);
        return stayed;
    };
    struct Case {
        float dot;
        bool kept;
    } cases[] = {{0.96f, true}, {0.95f, false}};
    for (const Case& c : cases) {
        b.resets.clear();
        scout.init(Vec3(std::sqrt(1 - c.dot * c.dot), 0, c.dot), &b);
        EXPECT_EQ(kept(), c.kept) << c.dot;
        EXPECT_EQ(b.resets, (std::vector<std::vector<bool>>{{true, false, true}}));
        scout.init(Vec3(0, 0, 1), &b);
        kept();
    }
    scout.init(Vec3(0, 0, 0), &b);
    EXPECT_EQ(scout.getDirection(&b), Vec3(0, 0, 0));
    kept();
    EXPECT_FALSE(kept());
    EXPECT_EQ(capture.expressions(), "");
}

// The vehicle's scouting plan: released movement beside the scanning (the mark, the look along the
// direction, the sense once the view is within 10 degrees of it); a vehicle that turns on the spot
// turns towards the direction while its camera cannot yaw there, with the two plan variables the
// yaw test reads in the bot's context.
TEST_F(CoverAndScoutPlans, TheVehiclesScoutingPlanTurnsOnlyATurnableVehicle) {
    const std::string scanning =
        "Scouting\n"
        "LookInDir(1/0,0) False\n"
        "Sense LookDeviation(0.984808,1) False\n";
    const auto indented = [](const std::string& lines, int depth) {
        std::string out, line;
        std::istringstream in(lines);
        while (std::getline(in, line)) out += std::string(size_t(depth) * 2, ' ') + line + "\n";
        return out;
    };
    Soldier& fixed = driver(Pos3(10, 0, 10), 5);
    scout.init(Vec3(1, 0, 0), &fixed);
    ai::BotScript* plain = plan(scout, fixed);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(listed(plain), "Scout(1/0/0)\n  Parallel\n    Reset(100)\n    Parallel\n" + indented(scanning, 3));
    EXPECT_TRUE(fixed.getScriptContext()->getVariables().empty());

    Soldier& tank = driver(Pos3(10, 0, 10), 5);
    mobileOf(tank)->turnable = true;
    scout.init(Vec3(1, 0, 0), &tank);
    ai::BotScript* turning = plan(scout, tank);
    ASSERT_NE(turning, nullptr);
    EXPECT_EQ(listed(turning), "Scout(1/0/0)\n  Parallel\n    Reset(100)\n    If ValidYaw(ffffffff,1,1/0)\n"
                               "      Parallel\n" +
                                   indented(scanning, 4) + "      TurnTowards(1/0,0.0872665) False\n");
    EXPECT_EQ(tank.getScriptContext()->getVariables().size(), 2u);
    // The camera's yaw of +-0.5 from the vehicle's facing (+z) does not reach +x; unlimited it does.
    auto* body = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(turning)->getStatement());
    ai::BAPCondition* canLook = static_cast<ai::BAPFlowCIf*>(body->getStatements().back())->getCondition();
    EXPECT_TRUE(canLook->evaluate(&tank));
    controlOf(tank)->cameraRelativeMinRotation.x = -0.5f;
    controlOf(tank)->cameraRelativeMaxRotation.x = 0.5f;
    EXPECT_FALSE(canLook->evaluate(&tank));
    // The turn steers with the drive controls.
    auto* turn = static_cast<ai::BAPFlowCIf*>(body->getStatements().back())->getFalseStatement();
    EXPECT_EQ(turn->getControls(), 0xFFFFFFFF80100000ull);
    // The stand-in vehicle has no camera: its rest pose is its own frame.
    EXPECT_EQ(capture.expressions(), "!cameras.empty()|No camera attached to pco....Thing;");
}

// The soldier scouts standing, lying under the fire of N objects (N = 1 + 9 r of one draw per
// plan: 4 for the start seed's first) and crouching at danger; his move and trigger are released
// by the plan, not at once.
TEST_F(CoverAndScoutPlans, TheSoldierScoutsStandingAndDropsUnderFire) {
    Soldier& b = driver(Pos3(10, 0, 10), 1.5f);
    soldierScout.init(Vec3(0, 0, -2), &b);
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    ai::BotScript* made = plan(soldierScout, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listed(made),
              "Scout(0/0/-1)\n"
              "  Serial\n"
              "    Reset(101)\n"
              "    Parallel\n"
              "      Scouting\n"
              "      LookInDir(0/-1,0) False\n"
              "      Sense LookDeviation(0.984808,1) False\n"
              "      Pose(132) True True\n");
    auto* body = static_cast<ai::BAPCombiner*>(static_cast<ai::BAPInfoWrapper*>(made)->getStatement());
    auto* group = static_cast<ai::BAPCombiner*>(body->getStatements().back());
    // The pose statement spreads its threshold by a draw of its own, the next one: N (1 + 5 r').
    zarn::Random sequence;
    EXPECT_EQ(sequence.getUniform(), 0.40052795f);
    const float spread = sequence.getUniform();
    EXPECT_FLOAT_EQ(static_cast<ai::BAPASoldierPose*>(group->getStatements().back())->getFireObjectsThreshold(),
                    4.0f + 5.0f * 4.0f * spread);
    EXPECT_TRUE(b.resets.empty());
    for (const auto& [draw, n] : {std::pair{0.40052795f, 4}, std::pair{5.9604645e-8f, 1}, std::pair{0.99999994f, 9},
                                  std::pair{1.0f, 10}})
        EXPECT_EQ(ai::BBPScoutInfantery::fireObjectsThreshold(draw), n) << draw;
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace take_cover_test
