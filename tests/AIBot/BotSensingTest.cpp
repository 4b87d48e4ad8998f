// A bot's eyes in a small world: the real object manager's grid with objects that block lines by
// their collision spheres, ground with a ridge, the game's environment service answering the
// frustum, line and sense-point queries, and bots whose sighting operation records its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/BotSensing.h"
#include "AIBot/SensingStandIns.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "support/TestPlayerRecord.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace sensing_test {

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
namespace geom = vosk::zarn::geom;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;
using sensing_standins::kPlaced;

// The AI's clock: the frame's update time moves on by `perLine` with every line of sight.
class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return game; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return update; }
    float game = 0.0f;
    double update = 0.0;
};

// Ground at height 0 with a ridge 3 high across the map between z = 30 and z = 31. A segment
// that reaches into either is blocked.
class Ground final : public standin::Terrain, public geom::IVectorCollider {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == geom::IID_IVectorCollider ? static_cast<geom::IVectorCollider*>(const_cast<Ground*>(this))
                                                : nullptr;
    }
    bool getDistanceToGeometry(bool, const Mat4&, const Vec3& from, const Vec3& d, Vec3&, Vec3&, float&, float&, float&,
                               int*) const override {
        if (std::min(from.y, from.y + d.y) < 0.0f) return true;
        // The part of the segment between the ridge's two faces, and its lowest height there.
        float t0 = 0.0f, t1 = 1.0f;
        if (d.z == 0.0f) {
            if (from.z < 30.0f || from.z > 31.0f) return false;
        } else {
            float a = (30.0f - from.z) / d.z, b = (31.0f - from.z) / d.z;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return std::min(from.y + d.y * t0, from.y + d.y * t1) < 3.0f;
    }
};

// The environment of the game, which also keeps the lines it was asked for and, when told,
// answers every line as blocked (to count the lines a candidate gets).
class Environment final : public ai::QVEnvironment {
public:
    explicit Environment(Clock& clock) : mClock(clock) {}
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override {
        lines.push_back({to, useSpheres, radius, ignoreTransparent, ignore});
        mClock.update += perLine;
        const bool hit = QVEnvironment::collideLineWithWorld(from, to, ignore, useSpheres, radius, ignoreTransparent);
        return blockAll || hit;
    }
    struct Line {
        Pos3 to;
        bool coarse;
        float radius;
        bool seeThrough;
        std::vector<ai::IAIObject*> ignore;
    };
    // The terrain's height, when the test sets one (else the ground's).
    float getHeightAndNormal(float x, float z, Vec3& normal) const override {
        if (std::isnan(terrainHeight)) return QVEnvironment::getHeightAndNormal(x, z, normal);
        normal = Vec3(0, 1, 0);
        return terrainHeight;
    }
    std::vector<Line> lines;
    bool blockAll = false;
    double perLine = 0.0;
    float terrainHeight = std::nanf("");

private:
    Clock& mClock;
};

// The bot manager's map of vehicles (or seats) to the bots in them.
class Bots final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return unsigned(byObject.size()); }
    ai::Bot* getBot(ai::IAIObject* object) const override {
        auto found = byObject.find(object);
        return found != byObject.end() ? found->second : nullptr;
    }
    bool getRenderBotSensing() const override { return false; }
    std::map<ai::IAIObject*, ai::Bot*> byObject;
};

// A bot that records its sightings and remembers the handles the test gives it.
class Watcher final : public ai::BotMain {
public:
    using BotMain::BotMain;
    struct Sighting {
        unsigned int handle;
        Vec3 offset;
        unsigned int index;
        ai::Information* information;
    };
    void event_SpottedEnemyObject(unsigned int handle, const Vec3& offset, unsigned int index,
                                  ai::Information* information) override {
        sightings.push_back({handle, offset, index, information});
    }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        return remembered.count(handle) != 0 ? &memory : nullptr;
    }
    // The objects below the bot as the test lists them, once it does.
    HandleList& getObjectsPotentiallyBelowBot() override {
        return listedBelow ? below : BotMain::getObjectsPotentiallyBelowBot();
    }
    bool listedBelow = false;
    HandleList below;
    std::vector<unsigned int> seen() const {
        std::vector<unsigned int> handles;
        for (const Sighting& s : sightings) handles.push_back(s.handle);
        return handles;
    }
    std::vector<Sighting> sightings;
    std::set<unsigned int> remembered;
    SpottedObject memory{0};
};

using sensing_standins::Eye;
using sensing_standins::Soldier;

// A vehicle that its test occupies or leaves.
class Vehicle final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    explicit Vehicle(world::IObjectManagerForImpl* manager) : standin::Object(manager, nullptr, kPlaced) {}
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == world::IID_IPlayerControlObject)
            return static_cast<world::IPlayerControlObject*>(const_cast<Vehicle*>(this));
        return standin::Object::queryInterface(iid);
    }
    bool isOccupied() const override { return mOccupingObject != nullptr; }
};

struct Seat {
    korrin_test::PlayerRecord player{0};
    Eye eye;
    standin::RenderView view;
    Watcher* bot = nullptr;
    ai::AIObject* equipment = nullptr;
};

// The world: the information table, the object manager's grid, the ground, the clock, the
// environment, the bot manager's map and an animation machine for the soldiers' poses.
struct World {
    World() {
        ai::informationManager = &table;
        manager = new world::ObjectManager();
        manager->initGrid(vosk::zarn::Vec2(-512, -512), vosk::zarn::Vec2(512, 512), 7, Vec3(0, 200, 2000));
        world::objectManager = manager;
        geom::terrainBase = &ground;
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        soldierTemplate.mImplementation = &soldierTemplate;
    }
    ~World() {
        for (auto& seat : seats) delete seat->bot;
        for (ai::AIObject* object : aiObjects) object->release();
        for (standin::Object* o : things) o->release();
        manager->release();
        for (standin::Geometry* g : geometries) g->release();
        world::objectManager = nullptr;
        geom::terrainBase = nullptr;
        ai::informationManager = nullptr;
        vosk::anim::AnimationStateMachine::close();
    }

    static std::shared_ptr<ai::AITemplate> makeTemplate(int type, bool unit, bool exposed = false,
                                                        bool secondary = false) {
        auto t = std::make_shared<ai::AITemplate>("Template");
        t->types = 1 << type;
        t->secondary = secondary;
        if (unit) {
            auto plugIn = std::make_shared<ai::AITemplateUnit>();
            plugIn->hasExposedSoldier = exposed;
            t->addPlugIn(plugIn);
        }
        return t;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    ai::AIObject* giveAI(standin::ObjectStandIn& object, int side, std::shared_ptr<ai::AITemplate> t) {
        auto* aiObject = static_cast<ai::AIObject*>(t->createObject(side, &object));
        object.mAIObjectComp = aiObject;
        aiObjects.push_back(aiObject);
        templates.push_back(std::move(t));
        return aiObject;
    }
    // Places an object in the grid with a collision sphere of the radius.
    template <class T = standin::Object>
    T* place(T* o, const Pos3& at, float radius) {
        geometries.push_back(sensing_standins::placeInGrid(*manager, *o, at, radius));
        things.push_back(o);
        return o;
    }
    standin::Object* thing(const Pos3& at, float radius) {
        return place(new standin::Object(manager, nullptr, kPlaced), at, radius);
    }
    // An enemy (or other) object with an AI component of the type.
    ai::AIObject* target(const Pos3& at, float radius, int side = kEnemy, int type = ai::ITGround, bool unit = true) {
        return giveAI(*thing(at, radius), side, makeTemplate(type, unit));
    }
    // A soldier in the grid, or (not placed) one that rides in a vehicle.
    Soldier* soldier(const Pos3& at, int side, ai::AIObject** aiObject = nullptr, bool placed = true,
                     std::shared_ptr<ai::AITemplate> t = makeTemplate(ai::ITSoldier, true)) {
        auto* s = new Soldier(manager, &soldierTemplate);
        if (placed) {
            place(s, at, 0.5f);
        } else {
            s->setPosition(at.x, at.y, at.z);
            things.push_back(s);
        }
        ai::AIObject* a = giveAI(*s, side, std::move(t));
        if (aiObject != nullptr) *aiObject = a;
        return s;
    }
    // A bot of side 1 whose equipment is the object's side-1 record, its eye 0.7 above the object
    // looking north, seeing 100 units far.
    Seat& bot(ai::AIObject* equipment, world::IObject* controlled) {
        seats.push_back(std::make_unique<Seat>());
        Seat& seat = *seats.back();
        seat.player.setTeam(kSide);
        seat.player.setIsAlive(true);
        seat.player.setCamera(&seat.eye);
        seat.view.mViewDistance = 100.0f;
        seat.player.setRenderView(&seat.view);
        seat.bot = new Watcher(new ai::AIPlayer(&seat.player), unsigned(seats.size() - 1), nullptr, 1.0f, 1.0f, 0, 0.5f,
                               nullptr, nullptr, new ai::BotMemory(), nullptr, kSide, nullptr, nullptr);
        seat.equipment = equipment;
        if (equipment != nullptr) seat.bot->setCurrentEquipment(equipment->getInformation(kSide));
        const Pos3 at = controlled != nullptr ? controlled->getAbsolutePosition() : Pos3(0, 0, 0);
        seat.eye.look(Pos3(at.x, at.y + 0.7f, at.z), 0.0f, 1.0f);
        if (equipment != nullptr) bots.byObject[equipment] = seat.bot;
        return seat;
    }
    // A soldier bot of side 1 standing at the origin.
    Seat& soldierBot(const Pos3& at = Pos3(0, 1, 0)) {
        ai::AIObject* own = nullptr;
        Soldier* body = soldier(at, kSide, &own);
        return bot(own, body);
    }
    void settle() { manager->updateObjectsInGrid(); }
    unsigned int handle(ai::AIObject* object) { return object->getInformation(kSide); }

    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    world::ObjectManager* manager = nullptr;
    standin::CullerClasses classes;
    Ground ground;
    Clock clock;
    Environment environment{clock};
    Bots bots;
    standin::Template soldierTemplate{"Soldier", world::CID_QVSoldierTemplate};
    std::vector<std::unique_ptr<Seat>> seats;
    std::vector<ai::AIObject*> aiObjects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<standin::Object*> things;
    std::vector<standin::Geometry*> geometries;
};

struct Sensing : ::testing::Test, World {};

// ---- the sweep -----------------------------------------------------------------------------------

TEST_F(Sensing, ASoldierInPlainViewIsSeenAndOneBehindAWallOrTheRidgeIsNot) {
    Seat& me = soldierBot();
    ai::AIObject *plain = nullptr, *walled = nullptr, *ridged = nullptr, *friendly = nullptr;
    soldier(Pos3(0, 1, 20), kEnemy, &plain);
    soldier(Pos3(10, 1, 20), kEnemy, &walled);
    thing(Pos3(5, 1.4f, 10), 1.5f);  // a wall without AI on the line to the second
    soldier(Pos3(-4, 1, 40), kEnemy, &ridged);
    soldier(Pos3(-3, 1, 10), kSide, &friendly);
    settle();

    me.bot->sense(1.0);
    EXPECT_EQ(me.bot->getSweepState(), 3u);
    EXPECT_EQ(me.bot->seen(), std::vector<unsigned int>{handle(plain)});
    ASSERT_EQ(me.bot->sightings.size(), 1u);
    // A soldier is looked at in one of its body points, which the sighting names.
    const Watcher::Sighting& s = me.bot->sightings[0];
    EXPECT_LT(s.index, world::SoldierFace::kBoneStates);
    EXPECT_EQ(s.information, table.getInformation(handle(plain)));
    EXPECT_EQ(s.offset.x, 0.0f);
    // Friends are no candidates; the three enemies are, nearest first.
    std::vector<unsigned int> candidates;
    for (const auto& [d, h] : me.bot->getSensingCandidates()) candidates.push_back(h);
    EXPECT_EQ(candidates, (std::vector<unsigned int>{handle(plain), handle(walled), handle(ridged)}));
    // Every line: see-through cover passes, fine lines for bots at full detail, the bot's own
    // soldier and the candidate never block.
    for (const auto& line : environment.lines) {
        EXPECT_TRUE(line.seeThrough);
        EXPECT_FALSE(line.coarse);
        EXPECT_EQ(line.radius, 0.8f);
        ASSERT_EQ(line.ignore.size(), 3u);
        EXPECT_EQ(line.ignore[0], me.equipment);
        EXPECT_NE(line.ignore[1], nullptr);
        EXPECT_EQ(line.ignore[2], nullptr);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Sensing, ARememberedObjectIsNeverTraced) {
    Seat& me = soldierBot();
    ai::AIObject* close = target(Pos3(0, 1, 5), 1.0f);
    settle();
    me.bot->remembered.insert(handle(close));
    me.bot->sense(1.0);
    EXPECT_EQ(me.bot->getSensingCandidates().size(), 1u);
    EXPECT_TRUE(environment.lines.empty());
    EXPECT_TRUE(me.bot->sightings.empty());
}

TEST(SensingLines, TheLinesOfSightFollowTheObjectsSizeOverItsDistance) {
    struct Case {
        Pos3 at;
        float radius;
        size_t lines;
    };
    // 2 x 30 / 10 = 6; at the bot's own place 10; a small far one 1; 10 or more gives 10.
    const Case cases[] = {{Pos3(0, 1, 10), 2.0f, 6},
                          {Pos3(0, 1, 0), 1.0f, 10},
                          {Pos3(0, 1, 40), 0.5f, 1},
                          {Pos3(0, 1, 12), 5.0f, 10},
                          {Pos3(0, 1, 25), 0.2f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        World world;
        Seat& me = world.soldierBot();
        world.target(c.at, c.radius);
        world.settle();
        world.environment.blockAll = true;
        me.bot->sense(1.0);
        ASSERT_EQ(world.environment.lines.size(), c.lines);
        // With several lines the first goes to the object's place; the others (and a single one)
        // to random points of its box.
        const Pos3 first = world.environment.lines[0].to;
        if (c.lines > 1) {
            EXPECT_EQ(first.x, c.at.x);
            EXPECT_EQ(first.z, c.at.z);
        } else {
            EXPECT_NE(first.x, c.at.x);
        }
        for (size_t i = 1; i < c.lines; ++i) EXPECT_LE(std::fabs(world.environment.lines[i].to.z - c.at.z), 1.0f);
        EXPECT_TRUE(me.bot->sightings.empty());
    }
}

TEST_F(Sensing, ASingleLineGoesToARandomPointAndTheSightingCarriesItsOffset) {
    Seat& me = soldierBot();
    ai::AIObject* far = target(Pos3(0, 1, 25), 0.2f);
    settle();
    me.bot->sense(1.0);
    ASSERT_EQ(environment.lines.size(), 1u);
    ASSERT_EQ(me.bot->seen(), std::vector<unsigned int>{handle(far)});
    const Pos3 to = environment.lines[0].to;
    const Vec3& offset = me.bot->sightings[0].offset;
    EXPECT_NE(offset.x, 0.0f);
    EXPECT_FLOAT_EQ(to.x, offset.x);
    EXPECT_FLOAT_EQ(to.z, 25.0f + offset.z);
    EXPECT_EQ(me.bot->sightings[0].index, 0xFFFFFFFFu);
}

TEST_F(Sensing, ABudgetThatRunsOutResumesAtTheSameCandidate) {
    Seat& me = soldierBot();
    const float distances[] = {10.0f, 20.0f, 30.0f};
    for (float z : distances) target(Pos3(0, 1, z), 0.2f);
    settle();
    environment.blockAll = true;
    environment.perLine = 1.0;

    me.bot->sense(1.5);
    EXPECT_EQ(me.bot->getSweepState(), 2u);
    EXPECT_EQ(me.bot->getNextCandidate(), 2u);
    ASSERT_EQ(environment.lines.size(), 2u);
    environment.lines.clear();
    me.bot->sense(1.5);
    ASSERT_EQ(environment.lines.size(), 1u);
    EXPECT_NEAR(environment.lines[0].to.z, 30.0f, 1.0f);
    EXPECT_EQ(me.bot->getSweepState(), 3u);
    EXPECT_EQ(me.bot->getDistanceBand(), 0);
}

TEST_F(Sensing, ASweepFinishedAtTheBudgetAdvancesTheBandAndATurnStartsOverNear) {
    Seat& me = soldierBot();
    target(Pos3(0, 1, 10), 0.2f);
    target(Pos3(0, 1, 20), 0.2f);
    settle();
    environment.blockAll = true;
    environment.perLine = 1.0;
    me.bot->sense(2.0);
    EXPECT_EQ(me.bot->getSweepState(), 3u);
    EXPECT_EQ(me.bot->getDistanceBand(), 0);
    // The next call, even with no time at all, starts the middle band.
    me.bot->sense(0.0);
    EXPECT_EQ(me.bot->getDistanceBand(), 1);
    EXPECT_EQ(me.bot->getSweepState(), 3u);  // nothing is in it
    // A quarter turn is beyond every band's threshold: the near band again instead of the far one.
    me.eye.look(Pos3(0, 1.7f, 0), 1.0f, 0.0f);
    me.bot->sense(0.0);
    EXPECT_EQ(me.bot->getDistanceBand(), 0);
    // A small turn keeps the order of the bands.
    me.eye.look(Pos3(0, 1.7f, 0), 1.0f, 0.1f);
    me.bot->sense(0.0);
    EXPECT_EQ(me.bot->getDistanceBand(), 1);
    me.bot->sense(0.0);
    EXPECT_EQ(me.bot->getDistanceBand(), 2);
    me.bot->sense(0.0);
    EXPECT_EQ(me.bot->getDistanceBand(), 0);
}

TEST_F(Sensing, CandidatesAreOtherSidesNeutralUnitsAndExposedOccupiers) {
    Seat& me = soldierBot();
    ai::AIObject* enemy = target(Pos3(0, 1, 8), 1.0f);
    ai::AIObject* neutralUnit = target(Pos3(2, 1, 6), 1.0f, 0);
    target(Pos3(-2, 1, 6), 1.0f, 0, ai::ITGround, false);  // neutral, no unit: scenery
    target(Pos3(3, 1, 12), 1.0f, kSide);                   // own side
    // An enemy vehicle whose exposed gunner seat holds a soldier; the seat is the vehicle's part.
    auto* vehicle = place(new Vehicle(manager), Pos3(-3, 1, 15), 2.0f);
    ai::AIObject* vehicleAI = giveAI(*vehicle, kEnemy, makeTemplate(ai::ITGround, true));
    auto* seat = new Vehicle(manager);
    things.push_back(seat);
    seat->setPosition(-3, 2, 15);
    vehicle->addChild(seat);
    ai::AIObject* seatAI = giveAI(*seat, kEnemy, makeTemplate(ai::ITGround, true, true, true));
    ai::AIObject* gunner = nullptr;
    Soldier* body = soldier(Pos3(-3, 2.5f, 16), kEnemy, &gunner, false);
    seat->mOccupingObject = body;
    vehicleAI->init();
    settle();
    ASSERT_EQ(seatAI->getPrimaryObject(), vehicleAI);

    environment.blockAll = true;
    me.bot->sense(1.0);
    std::vector<unsigned int> candidates;
    for (const auto& [d, h] : me.bot->getSensingCandidates()) candidates.push_back(h);
    std::vector<unsigned int> expected{handle(neutralUnit), handle(enemy), handle(vehicleAI), handle(gunner)};
    EXPECT_EQ(candidates, expected);
    // Leaving the seat takes the gunner off the list.
    seat->mOccupingObject = nullptr;
    me.bot->reset();
    me.bot->sense(1.0);
    EXPECT_EQ(me.bot->getSensingCandidates().size(), 3u);
}

TEST_F(Sensing, ASightingByAGunnerReachesTheDriversBotAndTheGunners) {
    auto* vehicle = new Vehicle(manager);
    things.push_back(vehicle);
    vehicle->setPosition(0, 1, 0);
    ai::AIObject* vehicleAI = giveAI(*vehicle, kSide, makeTemplate(ai::ITGround, true));
    auto* seat = new Vehicle(manager);
    things.push_back(seat);
    seat->setPosition(0, 2, -1);
    vehicle->addChild(seat);
    ai::AIObject* seatAI = giveAI(*seat, kSide, makeTemplate(ai::ITGround, true, false, true));
    vehicleAI->init();
    Seat& driver = bot(vehicleAI, vehicle);
    Seat& gunner = bot(seatAI, seat);
    ai::AIObject* enemy = nullptr;
    soldier(Pos3(0, 1, 20), kEnemy, &enemy);
    settle();

    gunner.bot->sense(1.0);
    EXPECT_EQ(driver.bot->seen(), std::vector<unsigned int>{handle(enemy)});
    EXPECT_EQ(gunner.bot->seen(), std::vector<unsigned int>{handle(enemy)});
    EXPECT_EQ(capture.expressions(), "");

    // A sighting that reaches no bot of the vehicle is still reported to those it reached.
    bots.byObject.erase(seatAI);
    gunner.bot->reset();
    gunner.bot->sense(1.0);
    EXPECT_EQ(driver.bot->seen().size(), 2u);
    EXPECT_EQ(gunner.bot->seen().size(), 1u);
    EXPECT_EQ(capture.expressions(), "checkFlag|Bot didn't get updated;");
}

TEST_F(Sensing, ABotWithoutEquipmentSeesNothing) {
    Seat& me = bot(nullptr, nullptr);
    me.player.setIsAlive(false);
    target(Pos3(0, 1, 5), 1.0f);
    settle();
    me.bot->sense(1.0);
    EXPECT_EQ(me.bot->getSweepState(), 0u);
    EXPECT_EQ(capture.expressions(), "equipment|Bot has no equipment.. Is dead?1;");
}

// ---- the sensing sectors -------------------------------------------------------------------------

TEST(SensingSectors, DirectionsFallInOneSectorOfEachSetWeightedByTheirFirstEdge) {
    struct Case {
        Vec3 direction;
        int axis, diagonal;
        float axisWeight, diagonalWeight;
    };
    const Case cases[] = {
        {Vec3(0.6f, 0.0f, 0.8f), 0, 4, 0.14142136f, 0.8f},
        {Vec3(0.0f, 5.0f, 2.0f), 0, 4, 0.70710677f, 1.0f},  // the height is not looked at
        {Vec3(1.0f, 0.0f, 0.0f), 1, 4, 0.70710677f, 0.0f},
        {Vec3(0.0f, 0.0f, -1.0f), 2, 5, 0.70710677f, 0.0f},
        {Vec3(-1.0f, 0.0f, -1.0f), 2, 6, 0.0f, 0.70710677f},
        {Vec3(-1.0f, 0.0f, 0.0f), 3, 7, 0.70710677f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction.x * 10 + c.direction.z);
        int axis = -1, diagonal = -1;
        float wa = -1, wd = -1;
        ASSERT_TRUE(ai::sensing::computeQuadrants(axis, diagonal, wa, wd, c.direction));
        EXPECT_EQ(axis, c.axis);
        EXPECT_EQ(diagonal, c.diagonal);
        EXPECT_NEAR(wa, c.axisWeight, 1e-5f);
        EXPECT_NEAR(wd, c.diagonalWeight, 1e-5f);
    }
    int axis = -1, diagonal = -1;
    float wa = -1, wd = -1;
    EXPECT_FALSE(ai::sensing::computeQuadrants(axis, diagonal, wa, wd, Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(axis, -1);
}

TEST_F(Sensing, TheSectorsAgeWithGameTimeAndTheViewConeCutsThem) {
    Seat& me = soldierBot();
    // Straight up: every sector ages by the time since -100, none is cut.
    me.eye.look(Pos3(0, 1.7f, 0), 0.0f, 0.0f);
    clock.game = 5.0f;
    me.bot->updateSensingQuads();
    for (unsigned q = 0; q < 8; ++q) EXPECT_FLOAT_EQ(me.bot->getSensingQuadInertia(q), 105.0f);
    clock.game = 7.0f;
    me.bot->updateSensingQuads();
    EXPECT_FLOAT_EQ(me.bot->getSensingQuadInertia(6), 107.0f);

    // A sweep looking north-west with the near band's 120 degrees: north-west is covered whole,
    // north and west (whose shared edge it looks along) keep a third, the diagonal neighbours
    // (wrapping from north-west to north-east) five sixths.
    for (unsigned q = 0; q < 8; ++q) me.bot->resetSensingQuadInertia(q);
    me.eye.look(Pos3(0, 1.7f, 0), -1.0f, 1.0f);
    clock.game = 107.0f;
    me.bot->sense(1.0);
    const float expected[8] = {100.0f / 3, 100, 100, 100.0f / 3, 500.0f / 6, 100, 500.0f / 6, 0};
    // (Along an edge the cosine is 1 within rounding, whose arc cosine is a few ten-thousandths.)
    for (unsigned q = 0; q < 8; ++q) EXPECT_NEAR(me.bot->getSensingQuadInertia(q), expected[q], 0.05f) << q;
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Sensing, ANinetyDegreeConeOnNorthCoversNorthWhole) {
    // An obstructed view opens the near band 90 degrees.
    auto t = makeTemplate(ai::ITSoldier, true);
    t->types |= 1 << ai::ITObstructedView;
    ai::AIObject* own = nullptr;
    Soldier* body = soldier(Pos3(0, 1, 0), kSide, &own, true, t);
    Seat& me = bot(own, body);
    clock.game = 0.0f;
    me.bot->sense(1.0);
    EXPECT_TRUE(me.bot->getObstructedView());
    EXPECT_EQ(me.bot->getSensingQuadInertia(0), 0.0f);
    EXPECT_NEAR(me.bot->getSensingQuadInertia(1), 100.0f, 1e-3f);
    EXPECT_NEAR(me.bot->getSensingQuadInertia(3), 100.0f, 1e-3f);
    EXPECT_NEAR(me.bot->getSensingQuadInertia(4), 50.0f, 1e-3f);
    EXPECT_NEAR(me.bot->getSensingQuadInertia(7), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(me.bot->getSensingQuadInertia(2), 100.0f);
}

TEST_F(Sensing, SectorIdsBeyondSevenAreRefused) {
    Seat& me = soldierBot();
    EXPECT_EQ(me.bot->getSensingQuadInertia(8), 0.0f);
    me.bot->resetSensingQuadInertia(8);
    EXPECT_EQ(capture.expressions(), "quadId < 8|;quadId < 8|;");
}

// ---- what the environment answers the eyes -----------------------------------------------------------

TEST(SensingLines, CoverThatIsSeenThroughLetsTheLinePass) {
    struct Case {
        float transparency;
        bool ignoreTransparent, blocked;
    };
    const Case cases[] = {{0.5f, false, true}, {0.5f, true, false}, {0.05f, true, true}, {0.1f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparency);
        World world;
        auto t = World::makeTemplate(ai::ITCover, false);
        auto cover = std::make_shared<ai::AITemplateCover>();
        cover->transparency = c.transparency;
        t->addPlugIn(cover);
        world.giveAI(*world.thing(Pos3(0, 1, 10), 1.5f), 0, t);
        world.settle();
        EXPECT_EQ(
            world.environment.collideLineWithWorld(Pos3(0, 1, 0), Pos3(0, 1, 20), {}, false, 0.0f, c.ignoreTransparent),
            c.blocked);
    }
}

TEST_F(Sensing, LinesIgnoreListedObjectsAndTheSphereTestTheirPrimaries) {
    auto* vehicle = thing(Pos3(0, 1, 10), 1.5f);
    ai::AIObject* vehicleAI = giveAI(*vehicle, kEnemy, makeTemplate(ai::ITGround, true));
    auto* part = new standin::Object(manager, nullptr, kPlaced);
    things.push_back(part);
    vehicle->addChild(part);
    ai::AIObject* partAI = giveAI(*part, kEnemy, makeTemplate(ai::ITGround, true, false, true));
    vehicleAI->init();
    settle();
    const Pos3 from(0, 1, 0), to(0, 1, 20);
    EXPECT_TRUE(environment.collideLineWithWorld(from, to, {}, false, 0.0f, true));
    EXPECT_FALSE(environment.collideLineWithWorld(from, to, {vehicleAI}, false, 0.0f, true));
    // A chance of 0 always hits a sphere the line passes through, unless the object is left out.
    EXPECT_TRUE(environment.collideLineWithWorld(from, to, {}, true, 0.0f, true));
    EXPECT_FALSE(environment.collideLineWithWorld(from, to, {partAI}, true, 0.0f, true));
    // The terrain comes first: under the ground nothing else is asked.
    EXPECT_TRUE(environment.collideLineWithWorld(Pos3(30, 1, 0), Pos3(30, -1, 0), {vehicleAI}, false, 0.0f, true));
    // Without a line test of the terrain the objects still decide.
    geom::terrainBase = nullptr;
    EXPECT_FALSE(environment.collideLineWithWorld(from, to, {vehicleAI}, false, 0.0f, true));
    // (the stand-in units are no player-control objects: that report is not this test's)
    EXPECT_EQ(capture.expressionsBut({"getPlayerControlObject(mpObject->getObject()) != __null"}),
              "terrainCollider|Terrain doesn't implement IVectorCollider;");
}

TEST_F(Sensing, SoldiersAreLookedAtInTheirBonesAndOtherObjectsOnTheirCollisionMeshes) {
    ai::AIObject* standing = nullptr;
    Soldier* body = soldier(Pos3(4, 1, 4), kEnemy, &standing);
    Pos3 world(0, 0, 0);
    Vec3 local(0, 0, 0);
    std::set<unsigned int> indexes;
    for (int i = 0; i < 200; ++i) {
        unsigned int index = 99;
        ASSERT_TRUE(environment.pickSoldierRandomSensePosition(world, local, standing, index));
        indexes.insert(index);
        EXPECT_FLOAT_EQ(world.y, 1.0f + local.y);
    }
    // The last point only for a draw of exactly 1.
    EXPECT_EQ(indexes, (std::set<unsigned int>{0, 1, 2}));
    EXPECT_TRUE(environment.getSoldierSensePosition(world, local, standing, 3));
    EXPECT_FALSE(environment.getSoldierSensePosition(world, local, standing, 4));
    // Lying, every point is near the ground.
    body->getLowerBody().reset(2);
    for (unsigned int i = 0; i < 4; ++i) {
        ASSERT_TRUE(environment.getSoldierSensePosition(world, local, standing, i));
        EXPECT_LT(world.y, 0.5f);
    }
    // Anything else has no body points, and is looked at in its geometry's box.
    ai::AIObject* jeep = target(Pos3(10, 1, 10), 1.0f);
    unsigned int index = 7;
    EXPECT_FALSE(environment.pickSoldierRandomSensePosition(world, local, jeep, index));
    EXPECT_EQ(index, 7u);
    environment.pickRandomSensePosition(world, local, Pos3(0, 0, 0), jeep);
    EXPECT_LE(std::fabs(local.x), 1.0f);
    EXPECT_FLOAT_EQ(world.x, 10.0f + local.x);
    auto* bare = new standin::Object(manager, nullptr, kPlaced);
    things.push_back(bare);
    bare->setPosition(3, 2, 1);
    ai::AIObject* bareAI = giveAI(*bare, kEnemy, makeTemplate(ai::ITGround, true));
    environment.pickRandomSensePosition(world, local, Pos3(0, 0, 0), bareAI);
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(world.z, 1.0f);
}

TEST_F(Sensing, ASoldiersCentreFollowsItsPose) {
    ai::AIObject* a = nullptr;
    Soldier* body = soldier(Pos3(2, 1, 3), kEnemy, &a);
    Pos3 world(0, 0, 0);
    Vec3 local(5, 5, 5);
    ai::sensing::soldierHack_getSoldierCentre(world, local, a);
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_EQ(world.y, 1.0f);
    body->getLowerBody().reset(2);
    ai::sensing::soldierHack_getSoldierCentre(world, local, a);
    EXPECT_FLOAT_EQ(local.y, -0.7f);
    EXPECT_FLOAT_EQ(world.y, 0.3f);
    EXPECT_EQ(world.x, 2.0f);
    // A jeep has no pose: its centre stays the offset it was given.
    ai::AIObject* jeep = target(Pos3(10, 1, 10), 1.0f);
    local = Vec3(0, 2, 0);
    ai::sensing::soldierHack_getSoldierCentre(world, local, jeep);
    EXPECT_EQ(local.y, 2.0f);
    EXPECT_EQ(world.y, 3.0f);
    EXPECT_NE(capture.output().find("Unknown pose"), std::string::npos);
}

// ---- where the senses look, the ground under a bot and the geometry of an object -----------------

// A soldier whose skeleton has 20 bones, bone i at height i.
class TallSoldier final : public standin::Object, public world::SoldierFace {
public:
    TallSoldier(world::IObjectManagerForImpl* manager, standin::Template* t) : standin::Object(manager, t, kPlaced) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
    unsigned int getBoneStateCount() const override { return 20; }
    Vec3 getBoneStatePosition(unsigned int index) const override { return Vec3(0, float(index), 0); }
};

// A point of the coarsest collision mesh of one of the object's parts, chosen by a rounded index:
// two parts about half each, three a quarter, a half and a quarter; `local` is relative to the
// object asked about, and the mesh's level of detail is given back.
TEST_F(Sensing, ASensePointLiesOnAPartsCoarsestMeshRelativeToTheObject) {
    for (const size_t parts : {size_t(2), size_t(3)}) {
        SCOPED_TRACE(parts);
        auto* root = new standin::Object(manager, nullptr, kPlaced);
        things.push_back(root);
        root->setPosition(100, 0, 100);
        std::vector<standin::Geometry*> meshes;
        for (size_t i = 0; i < parts; ++i) {
            auto* part = new standin::Object(manager, nullptr, kPlaced);
            things.push_back(part);
            root->addChild(part);
            part->setPosition(100.0f + 10.0f * float(i + 1), 0, 100);
            auto* geometry = new standin::Geometry(1.0f);
            geometry->makeBoxMesh(1.0f);
            geometry->mLodCount = 3;
            geometry->mLod = 1;
            geometries.push_back(geometry);
            part->mGeometryComp = geometry;
            meshes.push_back(geometry);
        }
        ai::AIObject* object = giveAI(*root, kEnemy, makeTemplate(ai::ITGround, true));
        std::vector<int> chosen(parts, 0);
        const int draws = 4000;
        for (int d = 0; d < draws; ++d) {
            Pos3 at(0, 0, 0);
            Vec3 local(0, 0, 0);
            environment.pickRandomSensePosition(at, local, Pos3(0, 0, 0), object);
            const int part = int(std::lround(local.x / 10.0f)) - 1;
            ASSERT_TRUE(part >= 0 && part < int(parts)) << local.x;
            ++chosen[size_t(part)];
            EXPECT_FLOAT_EQ(at.x, 100.0f + local.x);
            EXPECT_LE(std::fabs(local.x - 10.0f * float(part + 1)), 1.0f);
        }
        const std::vector<double> shares =
            parts == 2 ? std::vector<double>{0.5, 0.5} : std::vector<double>{0.25, 0.5, 0.25};
        for (size_t i = 0; i < parts; ++i) EXPECT_NEAR(chosen[i] / double(draws), shares[i], 0.04) << i;
        for (standin::Geometry* mesh : meshes) {
            EXPECT_EQ(mesh->mLod, 1u);
            ASSERT_GE(mesh->mLodHistory.size(), 2u);
            EXPECT_EQ(mesh->mLodHistory[0], 2u) << "the coarsest level";
        }
    }
}

// The random bone index is truncated: of 20 bones the last comes only for a draw of exactly 1;
// the indexed form refuses an index at the bone count.
TEST_F(Sensing, ASoldiersBoneIndexIsTruncated) {
    auto* body = new TallSoldier(manager, &soldierTemplate);
    place(body, Pos3(4, 1, 4), 0.5f);
    ai::AIObject* tall = giveAI(*body, kEnemy, makeTemplate(ai::ITSoldier, true));
    std::set<unsigned int> indexes;
    Pos3 at(0, 0, 0);
    Vec3 local(0, 0, 0);
    for (int d = 0; d < 3000; ++d) {
        unsigned int index = 99;
        ASSERT_TRUE(environment.pickSoldierRandomSensePosition(at, local, tall, index));
        indexes.insert(index);
        EXPECT_EQ(local.y, float(index));
    }
    EXPECT_EQ(*indexes.begin(), 0u);
    EXPECT_EQ(*indexes.rbegin(), 18u);
    EXPECT_EQ(indexes.size(), 19u);
    EXPECT_TRUE(environment.getSoldierSensePosition(at, local, tall, 19));
    EXPECT_EQ(at.y, 20.0f);
    EXPECT_FALSE(environment.getSoldierSensePosition(at, local, tall, 20));
}

// The ground under a bot: an object's surface below it counts unless the terrain is higher (the
// surface wins at equal height); a vehicle passes through material 110, a soldier stands on it.
TEST_F(Sensing, ThePathfindingGroundIsTheObjectBelowUnlessTheTerrainIsHigher) {
    struct Case {
        float terrain;
        int material;
        bool soldier;
        float height;
        bool onObject;
    };
    const Case cases[] = {{8, -1, false, 10, true},
                          {12, -1, false, 12, false},
                          {10, -1, false, 10, true},
                          {8, 110, false, 8, false},
                          {8, 110, true, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terrain);
        World world;
        // A platform whose top is at 10 (a sphere of radius 1 about height 9) below the bot.
        standin::Object* platform = world.thing(Pos3(50, 9, 50), 1.0f);
        world.geometries.back()->mMaterial = c.material;
        ai::AIObject* below = world.giveAI(*platform, 0, World::makeTemplate(ai::ITStructure, false));
        auto own = World::makeTemplate(c.soldier ? ai::ITSoldier : ai::ITGround, true);
        own->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        ai::AIObject* rider = world.giveAI(*world.thing(Pos3(50, 10, 50), 0.5f), kSide, own);
        rider->init();
        Seat& seat = world.bot(rider, rider->getObject());
        seat.bot->listedBelow = true;
        seat.bot->below = {below->getInformation(kSide)};
        world.environment.terrainHeight = c.terrain;
        float height = -1.0f, offset = -1.0f;
        Vec3 normal(0, 0, 0);
        EXPECT_EQ(world.environment.getPathfindingHeightAndNormal(seat.bot, 50, 50, height, normal, offset),
                  c.onObject);
        EXPECT_NEAR(height, c.height, 1e-4f);
        EXPECT_GT(offset, 0.0f) << "the bot's smallest radius";
    }
}

// The geometry that stands for an object: its own, else the first below it, but never one below a
// player-control object mounted on it.
TEST_F(Sensing, TheFirstGeometryPassesOverMountedVehicles) {
    standin::Template vehicleTemplate{"Jeep", world::CID_PlayerControlObjectTemplate};
    auto* jeep = new standin::Object(manager, &vehicleTemplate, kPlaced);
    auto* mounted = new standin::Object(manager, &vehicleTemplate, kPlaced);
    auto* turret = new standin::Object(manager, nullptr, kPlaced);
    auto* body = new standin::Object(manager, nullptr, kPlaced);
    for (standin::Object* o : {jeep, mounted, turret, body}) things.push_back(o);
    jeep->addChild(mounted);
    mounted->addChild(turret);
    jeep->addChild(body);
    auto* turretGeometry = new standin::Geometry(1.0f);
    auto* bodyGeometry = new standin::Geometry(1.0f);
    geometries.push_back(turretGeometry);
    geometries.push_back(bodyGeometry);
    turret->mGeometryComp = turretGeometry;
    body->mGeometryComp = bodyGeometry;
    EXPECT_EQ(environment.getFirstGeometry(jeep), bodyGeometry);
    EXPECT_EQ(environment.getFirstGeometry(mounted), turretGeometry) << "the object asked about is searched";
    EXPECT_EQ(environment.getFirstGeometry(nullptr), nullptr);
    EXPECT_EQ(capture.expressions(), "obj|;");
}

}  // namespace sensing_test
